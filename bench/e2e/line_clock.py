"""What the end-to-end benchmarks share: the real client against a scripted
server on loopback, and a clock that notes when each line the client sends
reaches the server, whatever else the benchmark is doing meanwhile."""
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from client_harness import Client, ScriptedServer  # noqa: E402


class LineClock:
    """Reads the client's lines in a thread and remembers when each came."""

    def __init__(self, conn):
        self.conn = conn
        self.arrived = {}
        self.cond = threading.Condition()
        threading.Thread(target=self.run, daemon=True).start()

    def run(self):
        pending = b""
        while True:
            try:
                chunk = self.conn.recv(65536)
            except OSError:
                return
            if not chunk:
                return
            now = time.monotonic()
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                with self.cond:
                    self.arrived.setdefault(line, now)
                    self.cond.notify_all()

    def wait(self, line, timeout=30):
        with self.cond:
            self.cond.wait_for(lambda: line in self.arrived, timeout)
            return self.arrived.get(line)


def start_session(build, **client_args):
    """The client of the build folder connected to a new scripted server,
    its identification line read: (server, client, clock), the clock
    reading every line the client sends from then on. The caller stops the
    client and closes the server."""
    server = ScriptedServer()
    client = Client(os.path.join(build, "varnholm"), server.port, **client_args)
    try:
        server.accept()
        server.read_line()
        server.conn.settimeout(None)
        return server, client, LineClock(server.conn)
    except BaseException:
        client.stop()
        server.close()
        raise


def type_and_time(client, clock, text):
    """Milliseconds from the Return key to the line's arrival at the server."""
    client.focus()
    subprocess.run(["xdotool", "type", "--delay", "0", text], check=True)
    start = time.monotonic()
    subprocess.run(["xdotool", "key", "Return"], check=True)
    arrived = clock.wait(text.encode())
    return float("inf") if arrived is None else (arrived - start) * 1000
