"""Prints how fast the real client takes in a flood of server text and how
long a typed line takes to reach the server meanwhile.

A reader thread takes the client's lines off the socket as they come, so the
arrival of the typed line is timed to the millisecond whatever the sender is
doing. The keys are typed by xdotool; its own start-up is part of every figure,
so the same line is first typed into the quiet client: the difference between
the two is what the flood adds.

usage: xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/e2e/flood.py [build dir] [MB]
"""
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from line_clock import start_session  # noqa: E402


def stream(megabytes):
    words = [b"the", b"goblin", b"swings", b"at", b"you", b"and", b"misses", b"\x1b[31m",
             b"\x1b[0m", b"cold", b"wind", b"\x1b[1m\x1b[33m", b"howls"]
    line = b" ".join(words[i % len(words)] for i in range(14)) + b"\r\n"
    block = line * (65536 // len(line))
    return block, max(1, megabytes * 1024 * 1024 // len(block))


def type_and_time_from_start(clock, text):
    """Milliseconds from starting xdotool to the line's arrival (None if it
    never came)."""
    start = time.monotonic()
    subprocess.Popen(["xdotool", "type", "--delay", "0", text + "\n"])
    arrived = clock.wait(text.encode())
    return None if arrived is None else (arrived - start) * 1000


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    server, client, clock = start_session(build)
    try:
        block, count = stream(megabytes)
        client.focus()
        quiet = [type_and_time_from_start(clock, "quiet%d" % i) for i in range(3)]
        if None in quiet:
            print("the client did not send the typed line")
            return 1
        start = time.monotonic()
        latency = None
        typer = None
        for i in range(count):
            server.conn.sendall(block)
            if i == count // 2:
                # Typed from another thread while this one keeps sending.
                result = []
                typer = threading.Thread(
                    target=lambda: result.append(type_and_time_from_start(clock, "hello")))
                typer.start()
        server.send(b"\r\nEND-OF-FLOOD\r\n")
        if not client.wait_for_text("END-OF-FLOOD", timeout=300):
            print("the client did not finish the flood")
            return 1
        elapsed = time.monotonic() - start
        if typer:
            typer.join(30)
            latency = result[0] if result else None
        size = len(block) * count / 1e6
        print("flood: %.1f MB in %.2f s = %.1f MB/s end to end" % (size, elapsed, size / elapsed))
        quiet.sort()
        print("typed line reached the server %.0f ms after xdotool started, with the client quiet "
              "(median of 3: xdotool's own start-up and the keys)" % quiet[1])
        if latency is not None:
            print("typed line reached the server %.0f ms after xdotool started, mid-flood: "
                  "%.0f ms more than quiet" % (latency, latency - quiet[1]))
        else:
            print("the line typed mid-flood never reached the server")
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
