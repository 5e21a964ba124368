"""Starts the real client against a scripted server on loopback and drives
it like a player: keys through xdotool, screen through screenshots, text
through the session transcript.

Nothing here waits for a fixed time. Every wait is for a condition (a line
on the wire, a transcript line, a pixel, a file) with a deadline generous
enough for a busy machine; the deadline only costs time when a test fails.
To show that nothing else was sent, a test types a marker line and looks at
what arrived before it."""
import itertools
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time

# Seconds to wait for something that should happen; long, because a loaded
# machine may be slow, and a passing test never waits it out.
DEADLINE = 30


def wait_until(condition, timeout=DEADLINE, interval=0.02):
    """Polls condition() until it returns something true; returns that, or
    the last false value once the deadline has passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def receive_until(conn, data, done, timeout=DEADLINE):
    """Reads from the socket conn onto the bytes data until done(data)
    holds. Returns the bytes and None, or "deadline" or "closed" when it
    stopped without done(data) holding."""
    deadline = time.monotonic() + timeout
    while not done(data):
        left = deadline - time.monotonic()
        if left <= 0:
            return data, "deadline"
        conn.settimeout(left)
        try:
            chunk = conn.recv(65536)
        except socket.timeout:
            return data, "deadline"
        if not chunk:
            return data, "closed"
        data += chunk
    return data, None


class ScriptedServer:
    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.conn = None
        self.received = b""  # read from the client, not yet taken as lines

    def accept(self, timeout=DEADLINE):
        self.listener.settimeout(timeout)
        self.conn, _ = self.listener.accept()
        self.conn.settimeout(timeout)
        self.received = b""
        return self.conn

    def next_line(self, timeout=DEADLINE):
        """The next line the client sends, without its line feed; None when
        none is complete by the deadline or the client closed."""
        self.received, stopped = receive_until(self.conn, self.received, lambda d: b"\n" in d,
                                               timeout)
        if stopped:
            return None
        line, self.received = self.received.split(b"\n", 1)
        return line

    def read_line(self, timeout=DEADLINE):
        """The next line with its line feed (b"" when none came)."""
        line = self.next_line(timeout)
        return b"" if line is None else line + b"\n"

    def lines_before(self, marker, timeout=DEADLINE):
        """Every line the client sends before the line `marker`. Fails when
        the marker does not come, showing what did."""
        lines = []
        while True:
            line = self.next_line(timeout)
            if line is None:
                raise AssertionError("marker %r never arrived; got %r" % (marker, lines))
            if line == marker:
                return lines
            lines.append(line)

    def send(self, data):
        self.conn.sendall(data)

    def close_client(self):
        if self.conn:
            self.conn.close()
            self.conn = None

    def close(self):
        self.close_client()
        self.listener.close()


def free_port():
    """A loopback port nothing listens on just now."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class DemoServer:
    """The demo game server on a free loopback port, given the further
    arguments after the port; what it writes to standard error (who
    connected, the status reports) goes to a log file."""

    def __init__(self, binary, *args):
        self.port = free_port()
        self.log_path = os.path.join(tempfile.mkdtemp(prefix="varnholm-demo-"), "server.log")
        self.log_file = open(self.log_path, "wb")
        self.proc = subprocess.Popen([binary, str(self.port)] + list(args), stderr=self.log_file)
        if not wait_until(lambda: "listening" in self.log()):
            self.stop()
            raise AssertionError("the demo server did not start: %r" % self.log())

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("latin-1")

    def stop(self):
        self.proc.kill()
        self.proc.wait()
        self.log_file.close()
        shutil.rmtree(os.path.dirname(self.log_path), ignore_errors=True)


def connect(test, binary, **client_args):
    """Starts the client against a new scripted server and returns both once
    the client has sent its identification line (kept as server.ident). Both
    are stopped when the test ends."""
    server = ScriptedServer()
    test.addCleanup(server.close)
    client = Client(binary, server.port, **client_args)
    test.addCleanup(client.stop)
    server.accept()
    server.ident = server.read_line()
    return server, client


_markers = itertools.count(1)


def sent_before_marker(client, server):
    """Types a marker line into the client and returns the lines the server
    received before it: what the client sent up to now, and nothing later."""
    marker = "marker-%d" % next(_markers)
    client.type_line(marker)
    return server.lines_before(marker.encode())


class Client:
    def __init__(self, binary, port, extra_env=None, home=None):
        self.home = home or tempfile.mkdtemp(prefix="varnholm-home-")
        self.transcript = os.path.join(self.home, "transcript.txt")
        env = dict(os.environ)
        env.update({
            "HOME": self.home,
            "VARNHOLM_HOST": "127.0.0.1",
            "VARNHOLM_PORT": str(port),
            "VARNHOLM_TRANSCRIPT": self.transcript,
        })
        env.update(extra_env or {})
        self.stderr = open(os.path.join(self.home, "stderr.txt"), "wb")
        self.proc = subprocess.Popen([binary], env=env, stdout=self.stderr, stderr=self.stderr)
        self.window_id = None

    def text(self):
        try:
            with open(self.transcript, "rb") as f:
                return f.read().decode("latin-1")
        except FileNotFoundError:
            return ""

    def wait_for_text(self, needle, timeout=DEADLINE, count=1):
        """True once the transcript holds `needle` at least `count` times."""
        def there():
            if self.text().count(needle) >= count:
                return True
            if self.proc.poll() is not None:  # nothing more will come
                return self.text().count(needle) >= count
            return False
        return wait_until(there, timeout)

    def window(self, timeout=DEADLINE):
        """The X window of the main frame, once it is on screen."""
        def search():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid),
                                  "--name", "^Varnholm"], capture_output=True, text=True).stdout
            return out.split()[0] if out.split() else None
        if self.window_id is None:
            self.window_id = wait_until(search, timeout, interval=0.1)
        return self.window_id

    def focus(self):
        wid = self.window()
        if wid:
            # Raises the window under a window manager; Xvfb has none, and
            # there only the input focus matters.
            subprocess.run(["xdotool", "windowactivate", "--sync", wid], capture_output=True)
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], capture_output=True)

    def log_in_to_demo(self, name, password="secret"):
        """The demo server's login conversation; True once welcomed."""
        if not self.wait_for_text("By what name are you known?"):
            return False
        self.type_line(name)
        if not self.wait_for_text("Password"):
            return False
        self.type_line(password)
        return self.wait_for_text("Welcome to Varnholm, " + name.capitalize() + "!")

    def type_line(self, text, refocus=True):
        if refocus:
            self.focus()
        subprocess.run(["xdotool", "type", "--delay", "15", text], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)

    def press(self, keys):
        self.focus()
        subprocess.run(["xdotool", "key"] + keys.split(), check=True)

    def click(self, x, y, button=1):
        wid = self.window()
        subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y)], check=True)
        subprocess.run(["xdotool", "click", str(button)], check=True)

    def title(self):
        return subprocess.run(["xdotool", "getwindowname", self.window()], capture_output=True,
                              text=True).stdout.strip()

    def alive(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=DEADLINE):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.stderr.close()
        shutil.rmtree(self.home, ignore_errors=True)


class Shot:
    """A window's pixels as the X server shows them."""

    def __init__(self, width, height, raw):
        self.width, self.height, self.raw = width, height, raw

    def mask(self, rgb):
        """One byte per pixel, 1 where the pixel is exactly rgb, else 0."""
        # Each colour plane is compared through a translation table and the
        # three results combined as big integers: all in C, fast enough to
        # poll the screen.
        planes = 0
        for channel, value in enumerate(rgb):
            table = bytes(1 if i == value else 0 for i in range(256))
            plane = int.from_bytes(self.raw[channel::3].translate(table), "big")
            planes = plane if channel == 0 else planes & plane
        return planes.to_bytes(self.width * self.height, "big")

    def pixels(self, rgb):
        """(x, y) of every pixel of exactly the colour rgb."""
        mask = self.mask(rgb)
        found = []
        pos = mask.find(1)
        while pos >= 0:
            found.append((pos % self.width, pos // self.width))
            pos = mask.find(1, pos + 1)
        return found

    def rows(self, rgb, minimum=3):
        """Rows holding at least `minimum` pixels of exactly rgb, top to bottom."""
        mask, w = self.mask(rgb), self.width
        return [y for y in range(self.height) if mask.count(1, y * w, (y + 1) * w) >= minimum]

    def columns(self, rgb, minimum):
        """Columns holding at least `minimum` pixels of exactly rgb, left to right."""
        mask = self.mask(rgb)
        return [x for x in range(self.width) if mask[x::self.width].count(1) >= minimum]


def screenshot(window_id):
    """Grabs a window from the X server."""
    ppm = subprocess.run(["import", "-window", window_id, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    # "P6", width, height and the largest value, separated by white space.
    fields = []
    pos = 0
    while len(fields) < 4:
        m = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(ppm, pos)
        fields.append(m.group(2))
        pos = m.end()
    width, height = int(fields[1]), int(fields[2])
    raw = ppm[pos + 1:pos + 1 + width * height * 3]
    return Shot(width, height, raw)


def wait_for_screen(client, condition, timeout=DEADLINE):
    """Takes screenshots of the client's window until condition(shot) holds;
    returns the last shot either way, for the test to assert on."""
    shots = []

    def check():
        shots[:] = [screenshot(client.window())]
        return condition(shots[0])
    wait_until(check, timeout, interval=0.05)
    return shots[0]

