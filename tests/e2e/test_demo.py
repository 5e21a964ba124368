"""End to end: the client against the demo game server, as a player would
use ./scripts/play."""
import os
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import Client  # noqa: E402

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
        self.server = subprocess.Popen([SERVER, str(self.port)], stderr=subprocess.PIPE)
        self.server.stderr.readline()  # "listening on ..."
        self.client = Client(BINARY, self.port)

    def tearDown(self):
        self.client.stop()
        self.server.kill()
        self.server.wait()
        self.server.stderr.close()

    def test_login_walk_and_talk(self):
        c = self.client
        self.assertTrue(c.wait_for_text("By what name are you known?"))
        c.type_line("arden")
        self.assertTrue(c.wait_for_text("Password"))
        c.type_line("sekrit-word")
        self.assertTrue(c.wait_for_text("Welcome to Varnholm, Arden!"))
        self.assertNotIn("sekrit-word", c.text(), "the password must not be echoed")
        c.type_line("look")
        self.assertTrue(c.wait_for_text("Town Square"))
        c.type_line("n")
        self.assertTrue(c.wait_for_text("North Gate"))
        c.type_line("say well met")
        self.assertTrue(c.wait_for_text("You say, 'well met'"))
        # The status report reaches the server after login.
        self.assertTrue(c.wait_for_text("[status report received: "))
        c.type_line("quit")
        self.assertTrue(c.wait_for_text("Connection closed by server."))
        c.type_line("quit")
        self.assertEqual(c.wait_exit(10), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
