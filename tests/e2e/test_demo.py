"""End to end: the client against the demo game server, as a player would
use ./scripts/play."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import Client, DemoServer, wait_until  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
SERVER = os.environ.get("VARNHOLM_DEMO_SERVER", "build/varnholm-demo-server")


class DemoServerTest(unittest.TestCase):
    def setUp(self):
        self.server = DemoServer(SERVER)
        self.addCleanup(self.server.stop)
        self.client = Client(BINARY, self.server.port)
        self.addCleanup(self.client.stop)

    def test_login_walk_and_talk(self):
        c = self.client
        self.assertTrue(c.log_in_to_demo("arden", "sekrit-word"))
        self.assertNotIn("sekrit-word", c.text(), "the password must not be echoed")
        self.assertTrue(c.wait_for_text("Town Square"))
        c.type_line("look")
        self.assertTrue(c.wait_for_text("Town Square", count=2))
        c.type_line("n")
        self.assertTrue(c.wait_for_text("North Gate"))
        c.type_line("say well met")
        self.assertTrue(c.wait_for_text("You say, 'well met'"))
        # Each reply starts a line of its own after the echo of what was typed.
        text = c.text()
        for reply in ["Password", "Town Square", "North Gate", "You say, 'well met'"]:
            self.assertRegex(text, r"(?m)^" + re.escape(reply), "%r runs on from the echo" % reply)
        # The status report reaches the server, which logs it rather than
        # showing it to the player.
        self.assertTrue(wait_until(lambda: "status report from Arden: vylstatus " in self.server.log()))
        self.assertNotIn("status report", c.text())
        c.type_line("quit")
        self.assertTrue(c.wait_for_text("Connection closed by server."))
        c.type_line("quit")
        self.assertEqual(c.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
