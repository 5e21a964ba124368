#!/usr/bin/env python3
"""A web site for the download tests, on loopback.

Usage: http_test_server.py ROOT LOG

Serves the files below ROOT, plus answers made to order:
  /nolength/N    N bytes without a content-length (the connection ends the body)
  /short/N       announces N bytes, sends half of them and hangs up
  /redirect/P    302 to /P
  /slow          1000 bytes announced, sent as 300, 300 and 400 with pauses
  /held/P        the file P, its first half at once and the rest only once
                 a file ".release" exists in ROOT
  /flaky/N/P     the first N requests of this path get no answer at all (the
                 connection closes), later ones the file P
  /silent/N/P    the first N requests get nothing until the client hangs up
  /drip/N/P      the first N get 10 bytes every 0.2 s of an announced 100000
                 until the client hangs up; later ones the file P
  /endless       a body without length that never ends
  /status/C      an answer with the status C and a small body
  /location/U    302 to U (percent-encoded)
While a file ".hold" exists in ROOT, every request waits before its answer.
Every requested path is appended to LOG, one a line, before it is answered.
The first line on standard output is the port it listens on.
"""
import functools
import http.server
import os
import sys
import threading
import time
import urllib.parse


PATTERN = bytes((i * 7 + 3) & 0xFF for i in range(256))


def body(n):
    """Byte i is (i * 7 + 3) & 0xFF, which repeats every 256 bytes."""
    return (PATTERN * (n // 256 + 1))[:n]


class Handler(http.server.SimpleHTTPRequestHandler):
    counts = {}
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def attempt(self):
        """How many times this path was asked for, this time included."""
        with Handler.lock:
            Handler.counts[self.path] = Handler.counts.get(self.path, 0) + 1
            return Handler.counts[self.path]

    def serve(self, parts):
        self.path = "/" + "/".join(parts)
        super().do_GET()

    def misbehave(self, kind, parts):
        """The answers that fail on purpose; False when it is not one."""
        if kind in ("flaky", "silent", "drip") and self.attempt() > int(parts[2]):
            self.serve(parts[3:])
        elif kind == "flaky":
            self.close_connection = True
        elif kind == "silent":
            self.rfile.read(1)  # until the client hangs up
            self.close_connection = True
        elif kind == "drip":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            try:
                while True:
                    self.wfile.write(body(10))
                    self.wfile.flush()
                    time.sleep(0.2)
            except OSError:
                self.close_connection = True
        elif kind == "endless":
            self.send_response(200)
            self.end_headers()
            try:
                while True:
                    self.wfile.write(body(65536))
            except OSError:
                self.close_connection = True
        elif kind == "status":
            self.send_response(int(parts[2]))
            self.send_header("Content-Length", "5")
            self.end_headers()
            self.wfile.write(b"error")
        elif kind == "location":
            self.send_response(302)
            self.send_header("Location", urllib.parse.unquote("/".join(parts[2:])))
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            return False
        return True

    def do_GET(self):
        with open(self.server.log_path, "a") as log:
            log.write(self.path + "\n")
        while os.path.exists(os.path.join(self.directory, ".hold")):
            time.sleep(0.02)
        parts = self.path.split("/")
        kind = parts[1] if len(parts) > 1 else ""
        if self.misbehave(kind, parts):
            pass
        elif kind == "nolength":
            self.send_response(200)
            self.end_headers()
            self.wfile.write(body(int(parts[2])))
        elif kind == "short":
            n = int(parts[2])
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            self.wfile.write(body(n // 2))
            self.wfile.flush()
            self.close_connection = True
        elif kind == "redirect":
            self.send_response(302)
            self.send_header("Location", "/" + "/".join(parts[2:]))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif kind == "slow":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            data = body(1000)
            for start, end in ((0, 300), (300, 600), (600, 1000)):
                self.wfile.write(data[start:end])
                self.wfile.flush()
                time.sleep(0.3)
        elif kind == "held":
            with open(os.path.join(self.directory, *parts[2:]), "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            while not os.path.exists(os.path.join(self.directory, ".release")):
                time.sleep(0.02)
            self.wfile.write(data[len(data) // 2:])
        else:
            super().do_GET()


def main():
    root, log_path = sys.argv[1], sys.argv[2]
    handler = functools.partial(Handler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.log_path = log_path
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
