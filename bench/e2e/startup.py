"""Prints how long the client takes to show its first window, beside a bare
wx frame with one text control (bare_frame.cpp) started the same way.

Both start under one Xvfb, each time with a fresh home and no game server
(the client's connection is refused). The clock runs from just before the
process is started to the moment the X server reports the first top-level
window mapped (a MapNotify on the root window, watched through Xlib). The
runs alternate client and bare frame so that the machine's other load falls
on both alike; medians of --reps runs of each.

usage: python3 bench/e2e/startup.py [--build build] [--reps 5] [--panes fresh,on,off]
                                    [--also OTHER_CLIENT ...]

"fresh" starts with an empty home, "on" and "off" with a profile that shows
every pane or none (the same profiles as intake.py). --also adds other
builds of the client (an older one, say) to the same interleaved runs.
"""
import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, HERE)
import intake  # noqa: E402  (the shared Xvfb start, profiles and the bare frame's build)

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XEvent(ctypes.Structure):
    # The union is 24 longs; only the type (its first int) is read.
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class MapWatch:
    """Reports the moment a window is mapped as a child of the root window."""

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        root = self.x.XDefaultRootWindow(self.dpy)
        self.x.XSelectInput(self.dpy, root, SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XPending(self.dpy)  # sends the request
        self.fd = self.x.XConnectionNumber(self.dpy)

    def drain(self):
        ev = XEvent()
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, ctypes.byref(ev))

    def wait_map(self, proc, timeout):
        """Monotonic time of the first MapNotify, or None when the process
        ended or the deadline passed first."""
        import select
        ev = XEvent()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and proc.poll() is None:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, ctypes.byref(ev))
                if ev.type == MAP_NOTIFY:
                    return time.monotonic()
            select.select([self.fd], [], [], 0.05)
        return None

    def close(self):
        self.x.XCloseDisplay(self.dpy)


def refused_port():
    """A loopback port where nothing listens."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def one_start(watch, argv, display, panes):
    home = tempfile.mkdtemp(prefix="vh-startup-")
    try:
        if panes in ("on", "off"):
            intake.write_profile(home, panes)
        env = dict(os.environ, DISPLAY=display, HOME=home, NO_AT_BRIDGE="1",
                   VARNHOLM_HOST="127.0.0.1", VARNHOLM_PORT=str(refused_port()),
                   VARNHOLM_WEB_HOST="127.0.0.1:%d" % refused_port())
        watch.drain()
        t0 = time.monotonic()
        p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        try:
            t1 = watch.wait_map(p, 30)
        finally:
            p.send_signal(signal.SIGKILL)
            p.wait()
        return None if t1 is None else (t1 - t0) * 1000
    finally:
        shutil.rmtree(home, ignore_errors=True)


def bare_binary(build, data):
    built = os.path.join(build, "bench", "e2e", "bare_frame")
    return built if os.path.exists(built) else intake.build_bare_frame(data)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--data", default="/tmp/vh-intake", help="where the bare frame is built "
                    "when the build folder has none")
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--panes", default="fresh")
    ap.add_argument("--also", action="append", default=[],
                    help="another client binary, run with a fresh home beside the others")
    a = ap.parse_args()
    os.makedirs(a.data, exist_ok=True)
    client = os.path.abspath(os.path.join(a.build, "varnholm"))
    bare = bare_binary(os.path.abspath(a.build), a.data)
    kinds = [("bare", None)] + [("client", p) for p in a.panes.split(",")]
    binaries = {"bare": bare, "client": client}
    for i, other in enumerate(a.also):
        binaries["also%d" % (i + 1)] = os.path.abspath(other)
        kinds.append(("also%d" % (i + 1), "fresh"))
    times = {k: [] for k in kinds}
    xv, display = intake.start_xvfb()
    watch = MapWatch(display)
    try:
        one_start(watch, [bare], display, None)  # warms the disk cache for both
        one_start(watch, [client], display, "fresh")
        for rep in range(a.reps):
            order = kinds if rep % 2 == 0 else list(reversed(kinds))
            for k in order:
                name, panes = k
                ms = one_start(watch, [binaries[name]], display, panes)
                label = name if panes is None else "%s (%s)" % (name, panes)
                print("rep %d %-16s %s" % (rep, label, "no window" if ms is None
                                           else "%.0f ms" % ms), flush=True)
                if ms is not None:
                    times[k].append(ms)
    finally:
        watch.close()
        xv.terminate()
        xv.wait(10)

    print("\nfirst window mapped, ms after start: median [min-max] of %d runs" % a.reps)
    base = statistics.median(times[("bare", None)]) if times[("bare", None)] else None
    for i, other in enumerate(a.also):
        print("  also%d: %s" % (i + 1, other))
    for k in kinds:
        name, panes = k
        label = name if panes is None else "%s, panes %s" % (name, panes)
        t = times[k]
        if not t:
            print("  %-24s no window" % label)
            continue
        extra = "" if name == "bare" or base is None else \
            "  (%+.0f ms against the bare frame)" % (statistics.median(t) - base)
        print("  %-24s %6.0f [%.0f-%.0f]%s" % (label, statistics.median(t), min(t), max(t), extra))


if __name__ == "__main__":
    main()
