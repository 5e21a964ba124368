"""Starts the real client against a scripted server on loopback and drives
it like a player: keys through xdotool, screen through screenshots, text
through the session transcript."""
import os
import shutil
import socket
import subprocess
import tempfile
import time


class ScriptedServer:
    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.conn = None

    def accept(self, timeout=15):
        self.listener.settimeout(timeout)
        self.conn, _ = self.listener.accept()
        self.conn.settimeout(timeout)
        return self.conn

    def read_line(self, timeout=10):
        data = b""
        deadline = time.time() + timeout
        while not data.endswith(b"\n") and time.time() < deadline:
            chunk = self.conn.recv(1)
            if not chunk:
                break
            data += chunk
        return data

    def read_available(self, wait=0.5):
        """Everything the client sends within `wait` seconds."""
        deadline = time.time() + wait
        data = b""
        while True:
            left = deadline - time.time()
            if left <= 0:
                break
            self.conn.settimeout(left)
            try:
                chunk = self.conn.recv(65536)
            except socket.timeout:
                break
            if not chunk:
                break
            data += chunk
        return data

    def send(self, data):
        self.conn.sendall(data)

    def close_client(self):
        if self.conn:
            self.conn.close()
            self.conn = None

    def close(self):
        self.close_client()
        self.listener.close()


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

    def text(self):
        try:
            with open(self.transcript, "rb") as f:
                return f.read().decode("latin-1")
        except FileNotFoundError:
            return ""

    def wait_for_text(self, needle, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if needle in self.text():
                return True
            if self.proc.poll() is not None:
                return needle in self.text()
            time.sleep(0.05)
        return False

    def window(self, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid), "--name", "^Varnholm"],
                                 capture_output=True, text=True).stdout.split()
            if out:
                return out[0]
            time.sleep(0.1)
        return None

    def type_line(self, text, refocus=True):
        wid = self.window()
        if wid and refocus:
            subprocess.run(["xdotool", "windowactivate", "--sync", wid], capture_output=True)
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], capture_output=True)
        subprocess.run(["xdotool", "type", "--delay", "15", text], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)

    def click(self, x, y, button=1):
        wid = self.window()
        subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y)], check=True)
        subprocess.run(["xdotool", "click", str(button)], check=True)

    def alive(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=10):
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


def screenshot_rgb(window_id, path):
    """Grabs a window from the X server; returns (width, height, rgb bytes)."""
    subprocess.run(["import", "-window", window_id, path], check=True, capture_output=True)
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return int(size[0]), int(size[1]), raw


def rows_with_colour(shot, rgb, minimum=3):
    """Rows of the screenshot holding at least `minimum` pixels of exactly rgb."""
    width, height, raw = shot
    want = bytes(rgb)
    rows = []
    for y in range(height):
        line = raw[y * width * 3:(y + 1) * width * 3]
        count = sum(1 for x in range(0, len(line), 3) if line[x:x + 3] == want)
        if count >= minimum:
            rows.append(y)
    return rows
