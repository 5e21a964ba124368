"""Prints how long a typed line takes to reach the server while the server
sends 1,000 "login" tags with new names and then 100 "uuid" tags, each of
which saves the settings.

Lines are typed one after another for the whole storm; each figure runs
from the Return key to the line's arrival at the server (xdotool's own
start-up included; the quiet figures show that part).

usage: xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/e2e/login_storm.py [build dir]
"""
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from line_clock import start_session, type_and_time  # noqa: E402


def tag(name, args):
    return b";s" + name + b";" + args + b";e" + name + b";"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    server, client, clock = start_session(build)
    try:
        quiet = sorted(type_and_time(client, clock, "quiet%d" % i) for i in range(5))
        logins = [tag(b"login", b"Storm%04d\n" % i) for i in range(1000)]
        uuids = [tag(b"uuid", b"%032x" % i) for i in range(100)]

        def storm():
            # Twenty tags every 50 ms: the storm lasts long enough for many
            # typed lines, and each read holds many tags.
            tags = logins + uuids
            for at in range(0, len(tags), 20):
                server.conn.sendall(b"".join(tags[at:at + 20]))
                time.sleep(0.05)
            server.conn.sendall(b"storm over\r\n")

        start = time.monotonic()
        threading.Thread(target=storm, daemon=True).start()
        delays = []
        while not client.text().count("storm over"):
            delays.append(type_and_time(client, clock, "storm%d" % len(delays)))
            if time.monotonic() - start > 600:
                print("the storm did not end within 10 minutes")
                return 1
        elapsed = time.monotonic() - start
        files = os.listdir(os.path.join(client.home, "Library", "Varnholm"))
        print("quiet: typed line %.0f ms (median of 5, xdotool included)" % quiet[2])
        print("storm: %d lines typed during %.1f s; delay median %.0f ms, worst %.0f ms" % (
            len(delays), elapsed, sorted(delays)[len(delays) // 2], max(delays)))
        print("files in the client's folder after the storm: %d" % len(files))
        return 0
    finally:
        client.stop()
        server.close()


if __name__ == "__main__":
    sys.exit(main())
