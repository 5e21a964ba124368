"""Prints how fast the real client takes in a flood of server text and how
long a typed line takes to reach the server meanwhile.

usage: xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/e2e/flood.py [build dir] [MB]
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from client_harness import Client, ScriptedServer  # noqa: E402


def stream(megabytes):
    words = [b"the", b"goblin", b"swings", b"at", b"you", b"and", b"misses", b"\x1b[31m",
             b"\x1b[0m", b"cold", b"wind", b"\x1b[1m\x1b[33m", b"howls"]
    line = b" ".join(words[i % len(words)] for i in range(14)) + b"\r\n"
    block = line * (65536 // len(line))
    return block, max(1, megabytes * 1024 * 1024 // len(block))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    server = ScriptedServer()
    client = Client(os.path.join(build, "varnholm"), server.port)
    try:
        server.accept()
        server.read_line()
        block, count = stream(megabytes)
        client.type_line("warmup")
        if server.next_line() != b"warmup":
            print("the client did not send the typed line")
            return 1
        start = time.time()
        typed_at = None
        latency = None
        server.conn.settimeout(0.0)
        for i in range(count):
            view = memoryview(block)
            while view:
                try:
                    n = server.conn.send(view)
                    view = view[n:]
                except BlockingIOError:
                    time.sleep(0.001)
                    try:
                        if server.conn.recv(4096) and typed_at and latency is None:
                            latency = time.time() - typed_at
                    except BlockingIOError:
                        pass
            if i == count // 2 and typed_at is None:
                os.spawnlp(os.P_NOWAIT, "xdotool", "xdotool", "type", "--delay", "0", "hello\n")
                typed_at = time.time()
        server.conn.settimeout(30)
        server.send(b"\r\nEND-OF-FLOOD\r\n")
        if not client.wait_for_text("END-OF-FLOOD", timeout=300):
            print("the client did not finish the flood")
            return 1
        elapsed = time.time() - start
        size = len(block) * count / 1e6
        print("flood: %.1f MB in %.2f s = %.1f MB/s end to end" % (size, elapsed, size / elapsed))
        if latency is not None:
            print("typed line reached the server %.0f ms after the keys, mid-flood" % (latency * 1000))
        with open("/proc/%d/status" % client.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS") or line.startswith("VmHWM"):
                    print(line.strip())
        return 0
    finally:
        client.stop()
        server.close()


if __name__ == "__main__":
    sys.exit(main())
