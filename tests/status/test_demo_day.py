"""The demo world's day, seen on the wire (no client needed): the sky moves a
game minute every two seconds, the companion joins the group, the hint
buttons follow the room and the player's state, the icons show sleep and
fighting, and the function-key words stand for their commands."""
import os
import re
import socket
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from client_harness import DEADLINE, DemoServer, receive_until  # noqa: E402

SERVER = os.environ.get("VARNHOLM_DEMO_SERVER", "build/varnholm-demo-server")
TAG = re.compile(rb";s([a-z0-9]+);(.*?);e\1;|;t([a-z0-9]+);", re.S)


class Player:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=DEADLINE)
        self.data = b""

    def send(self, line):
        self.sock.sendall(line + b"\n")

    def tags(self):
        """Every tag received so far, as (name, args) in order."""
        return [(m.group(1) or m.group(3), m.group(2) or b"") for m in TAG.finditer(self.data)]

    def wait_for(self, condition):
        """Reads until condition(self) holds; fails at the deadline."""
        def holds(data):
            self.data = data
            return condition(self)
        self.data, stopped = receive_until(self.sock, self.data, holds)
        if stopped == "closed":
            raise AssertionError("the server closed")
        if stopped:
            raise AssertionError("condition not met; got %r" % self.data[-600:])

    def last(self, name):
        found = [a for n, a in self.tags() if n == name]
        return found[-1] if found else None


class DemoDayTest(unittest.TestCase):
    def setUp(self):
        self.server = DemoServer(SERVER)
        self.addCleanup(self.server.stop)
        self.p = Player(self.server.port)
        self.addCleanup(self.p.sock.close)
        self.p.send(b"arden")
        self.p.send(b"secret")
        self.p.wait_for(lambda p: p.last(b"bf8") is not None)

    def test_the_sky_turns_and_the_companion_joins(self):
        first = self.p.last(b"skystate")
        flags, _, minute, clock = first.split(b" ", 3)
        self.assertEqual(flags[:2], b"11")  # the town square is outdoors
        self.p.wait_for(lambda p: p.last(b"skystate") != first)
        later = int(self.p.last(b"skystate").split(b" ")[2])
        self.assertEqual(later, (int(minute) + 1) % 1440)
        self.assertRegex(clock, rb"^\d+:\d\d (am|pm)$")
        self.p.wait_for(lambda p: p.last(b"group") is not None)
        rows = self.p.last(b"group").strip().split(b"\n")
        self.assertEqual([r.split(b" ", 6)[6] for r in rows],
                         [b"Arden", b"Bryn", b"-Bryn's hound-"])

    def test_hints_icons_and_function_keys_follow_the_player(self):
        self.assertEqual(self.p.last(b"b5"), b"Sleep\nsleep")
        self.assertEqual(self.p.last(b"icons"), b"00000")
        self.assertEqual(self.p.last(b"dirs")[:3], b"on ")
        self.p.send(b"f04")  # the fourth key: sleep
        self.p.wait_for(lambda p: p.last(b"icons") == b"01000")
        self.assertEqual(self.p.last(b"b5"), b"Wake up\nwake")
        self.p.send(b"wake")
        self.p.wait_for(lambda p: p.last(b"icons") == b"00000")
        self.p.send(b"attack")
        self.p.wait_for(lambda p: p.last(b"icons") == b"10100")
        self.assertEqual(self.p.last(b"b6"), b"Flee\nflee")
        self.p.send(b"flee")
        self.p.wait_for(lambda p: p.last(b"icons") == b"00000")
        # Into the tavern: a room of its own buttons, indoors under a roof.
        count = len(self.p.tags())
        self.p.send(b"south")
        self.p.wait_for(lambda p: any(n == b"b8" for n, _ in p.tags()[count:]))
        self.assertEqual(self.p.last(b"b8"), b"Rest\nrest")
        self.assertEqual(self.p.last(b"skystate")[:2], b"01")


if __name__ == "__main__":
    unittest.main()
