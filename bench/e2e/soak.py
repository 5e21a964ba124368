"""A hostile session: the real client, every pane on, against a server that
sends text and every tag at random, with random names and sizes, for a given
time. Once a minute it prints the client's memory beyond its retained
scrollback, the files in its folder, and how long a typed line takes to
reach the server.

The player clears the main display and the channel window ("//clear",
"//cclear") just before each figure, so the memory printed is what the
client keeps beyond the scrollback it was asked to keep; the text then
still in popup windows is small and bounded by their number. A file the
client writes anywhere but its own folder (or the transcript and output
files the script asked for) is reported and ends the run with status 1, as
does a crash.

usage: xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/e2e/soak.py [build dir] [minutes]
"""
import os
import random
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from line_clock import start_session, type_and_time  # noqa: E402
from client_harness import free_port  # noqa: E402

# A profile with every pane on: bars, buttons, map, group, channel window.
EVERY_PANE = {
    "hint_button_enable": 1, "direction_button_enable": 1, "fkey_button_display": 1,
    "status_bar": 1, "sky_bar": 1, "exp_display": 1, "hpbar_enable": 1,
    "enemy_hpbar_enable": 1, "group_status_display": 1, "popup_display": 1,
    "automap_docked": 1, "automap_display": 1, "channel_window_enable": 1,
    "colorflash_enable": 1,
}
PLAYER = "Soaker"


def write_profile(home):
    folder = os.path.join(home, "Library", "Varnholm")
    os.makedirs(folder, mode=0o700)
    keys = "".join("    <%s>%d</%s>\n" % (k, v, k) for k, v in EVERY_PANE.items())
    with open(os.path.join(folder, PLAYER + ".cfg"), "w") as f:
        f.write("<single_config>\n    <name>%s</name>\n%s</single_config>\n" % (PLAYER, keys))
    return folder


class Hostile:
    """Random server bytes: text with colours, and every tag the client
    knows with random names, numbers and sizes."""

    WORDS = [b"the", b"goblin", b"hits", b"you", b"hard", b"\x1b[31m", b"\x1b[1m", b"\x1b[0m",
             b"\x1b[36m", b"http://varnholm.example/x", b"\t", b"\x07", b"\xe9t\xe9", b"\x1b[7m"]

    def __init__(self, seed):
        self.rng = random.Random(seed)

    def name(self, longest=40):
        r = self.rng
        alphabet = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-. /\\"
        return bytes(r.choice(alphabet) for _ in range(r.randint(0, longest)))

    def blob(self, longest):
        r = self.rng
        size = r.choice([0, 1, 10, 100, r.randint(0, longest)])
        return bytes(r.randrange(1, 256) for _ in range(size)).replace(b";", b":")

    def numbers(self, count):
        return b" ".join(b"%d" % self.rng.randint(-5, 100000) for _ in range(count))

    def text(self):
        r = self.rng
        lines = []
        for _ in range(r.randint(1, 20)):
            lines.append(b" ".join(r.choice(self.WORDS) for _ in range(r.randint(0, 30))))
        return b"\r\n".join(lines) + b"\r\n"

    def payload(self, tag):
        r = self.rng
        makers = {
            b"login": lambda: self.name() + b"\n",
            b"map": lambda: self.blob(14000),
            b"walkfail": lambda: self.blob(200),
            b"dirs": lambda: r.choice([b"on ", b"off ", b""]) + self.name(2),
            b"areaname": lambda: self.name(80),
            b"combat": lambda: self.name(20),
            b"ncombat": lambda: b"",
            b"uuid": lambda: b"%032x" % r.getrandbits(128),
            b"enemyhp": lambda: self.numbers(2),
            b"group": lambda: b"".join(self.numbers(6) + b" " + self.name(20) + b"\n"
                                       for _ in range(r.randint(0, 12))),
            b"xpp": lambda: self.numbers(3),
            b"event": lambda: r.choice([
                b"colorflash %06x %06x %d" % (r.getrandbits(24), r.getrandbits(24), r.randint(-5, 400)),
                b"vypong", b"newcreate", self.name(20)]),
            b"hp": lambda: self.numbers(6),
            b"sound": lambda: self.name(30) + b" " + self.numbers(2),
            b"bclear": lambda: b"",
            b"window_create": lambda: self.name(30) + b" " + self.numbers(4) + b" " + self.name(30),
            b"append": lambda: self.name(30),
            b"unappend": lambda: b"",
            b"chdiv": lambda: self.name(20),
            b"chudiv": lambda: b"",
            b"divert": lambda: self.name(30),
            b"undivert": lambda: b"",
            b"config": lambda: r.choice([b"automap", b"hint_buttons", b"status_bar", b"popup_buttons",
                                         b"exp_bar", b"main_window", b"fkey_buttons", b"x"])
            + b" " + r.choice([b"enable", b"disable", b"flash", b"x"]),
            b"autoupdate": lambda: self.name(60),
            b"skystate": lambda: self.numbers(3),
            b"icons": lambda: self.name(60),
        }
        if tag in makers:
            return makers[tag]()
        return self.name(15) + b" " + self.name(40)  # the button tags

    TAGS = [b"login", b"map", b"walkfail", b"dirs", b"areaname", b"combat", b"ncombat", b"uuid",
            b"enemyhp", b"group", b"xpp", b"event", b"hp", b"sound", b"bclear", b"window_create",
            b"append", b"unappend", b"chdiv", b"chudiv", b"divert", b"undivert", b"config",
            b"autoupdate", b"skystate", b"icons"]

    def chunk(self):
        r = self.rng
        names = self.TAGS + [b"b%d" % r.randint(0, 40), b"bf%d" % r.randint(0, 15)]
        out = [self.text()]
        for _ in range(r.randint(0, 6)):
            t = r.choice(names)
            out.append(b";s" + t + b";" + self.payload(t) + b";e" + t + b";")
            if r.random() < 0.3:
                out.append(self.text())
        return b"".join(out)


def anon_memory_kb(pid):
    fields = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return int(fields.get("RssAnon", "0 kB").split()[0]), int(fields.get("VmRSS", "0 kB").split()[0])


def files_under(folder):
    found = []
    for root, _dirs, files in os.walk(folder):
        found.extend(os.path.join(root, f) for f in files)
    return found


def written_elsewhere(pid, allowed):
    """Files the client holds open for writing outside the allowed folders."""
    bad = []
    fd_dir = "/proc/%d/fd" % pid
    for fd in os.listdir(fd_dir):
        try:
            target = os.readlink(os.path.join(fd_dir, fd))
            with open("/proc/%d/fdinfo/%s" % (pid, fd)) as f:
                flags = next(int(line.split()[1], 8) for line in f if line.startswith("flags:"))
        except (OSError, StopIteration):
            continue
        if not target.startswith("/") or target.startswith(("/dev/", "/proc/")):
            continue
        if flags & 3 and not any(target.startswith(a) for a in allowed):
            bad.append(target)
    return bad


class Sender(threading.Thread):
    def __init__(self, conn, seed, rate):
        super().__init__(daemon=True)
        self.conn, self.hostile, self.rate = conn, Hostile(seed), rate
        self.sent = 0
        self.stop = threading.Event()
        self.failed = None

    def run(self):
        try:
            self.conn.sendall(b";slogin;" + PLAYER.encode() + b"\n;elogin;")
            while not self.stop.is_set():
                data = self.hostile.chunk()
                self.conn.sendall(data)
                self.sent += len(data)
                time.sleep(len(data) / self.rate)
        except OSError as e:
            self.failed = e


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    minutes = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    home = tempfile.mkdtemp(prefix="varnholm-soak-")
    folder = write_profile(home)
    # Downloads go to a closed port on loopback: the soak never leaves the machine.
    server, client, clock = start_session(
        build, home=home, extra_env={"VARNHOLM_WEB_HOST": "127.0.0.1:%d" % free_port()})
    allowed = [folder, client.transcript, os.path.join(home, "stderr.txt")]
    status = 0
    try:
        sender = Sender(server.conn, seed=int(time.time()), rate=40000)
        sender.start()
        print("minute  anon-MB  rss-MB  beyond-first-MB  files  typed-line-ms  sent-MB", flush=True)
        first = None
        end = time.monotonic() + minutes * 60
        minute = 0
        delays = []
        while time.monotonic() < end:
            next_figure = time.monotonic() + 60
            while time.monotonic() < min(next_figure, end):
                if not client.alive():
                    break
                delays.append(type_and_time(client, clock, "soak-%d-%d" % (minute, len(delays))))
                time.sleep(5)
            if not client.alive():
                print("the client ended (status %s)" % client.proc.poll(), flush=True)
                status = 1
                break
            minute += 1
            client.type_line("//clear")
            client.type_line("//cclear")
            type_and_time(client, clock, "soak-cleared-%d" % minute)
            anon, rss = anon_memory_kb(client.proc.pid)
            if first is None:
                first = anon
            outside = [p for p in files_under(home)
                       if not any(p.startswith(a) for a in allowed)]
            outside += written_elsewhere(client.proc.pid, allowed)
            worst = max(delays) if delays else float("nan")
            print("%6d  %7.1f  %6.1f  %15.1f  %5d  %13.0f  %7.1f" % (
                minute, anon / 1024, rss / 1024, (anon - first) / 1024, len(files_under(folder)),
                worst, sender.sent / 1e6), flush=True)
            delays = []
            if outside:
                print("files outside the client's folder: %r" % sorted(set(outside)), flush=True)
                status = 1
        sender.stop.set()
        if sender.failed and client.alive():
            print("the connection failed: %s" % sender.failed)
            status = 1
        return status
    finally:
        client.stop()
        server.close()


if __name__ == "__main__":
    sys.exit(main())
