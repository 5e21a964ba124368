"""End to end: the client against the demo game server, as a player would
use ./scripts/play."""
import os
import re
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import Client, wait_until  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
SERVER = os.environ.get("VARNHOLM_DEMO_SERVER", "build/varnholm-demo-server")


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class DemoServerTest(unittest.TestCase):
    def setUp(self):
        self.port = free_port()
        self.client = None
        self.log_path = os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                     "varnholm-demo-%d.log" % os.getpid())
        self.log = open(self.log_path, "wb")
        self.server = subprocess.Popen([SERVER, str(self.port)], stderr=self.log)
        self.assertTrue(wait_until(lambda: "listening" in self.server_log()))
        self.client = Client(BINARY, self.port)

    def tearDown(self):
        if self.client:
            self.client.stop()
        self.server.kill()
        self.server.wait()
        self.log.close()
        os.remove(self.log_path)

    def server_log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("latin-1")

    def test_login_walk_and_talk(self):
        c = self.client
        self.assertTrue(c.wait_for_text("By what name are you known?"))
        c.type_line("arden")
        self.assertTrue(c.wait_for_text("Password"))
        c.type_line("sekrit-word")
        self.assertTrue(c.wait_for_text("Welcome to Varnholm, Arden!"))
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
        self.assertTrue(wait_until(lambda: "status report from Arden: vylstatus " in self.server_log()))
        self.assertNotIn("status report", c.text())
        c.type_line("quit")
        self.assertTrue(c.wait_for_text("Connection closed by server."))
        c.type_line("quit")
        self.assertEqual(c.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
