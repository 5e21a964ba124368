"""End to end: the real client binary against a scripted server."""
import os
import random
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import Client, ScriptedServer  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
DISCONNECT_HINT = "To log in again, type 'connect' or use the File / Connect menu option."


class ConnectionTest(unittest.TestCase):
    def setUp(self):
        self.server = ScriptedServer()
        self.client = Client(BINARY, self.server.port)

    def tearDown(self):
        self.client.stop()
        self.server.close()

    def test_identifies_then_shows_server_close_and_quits(self):
        self.server.accept()
        line = self.server.read_line()
        self.assertRegex(line.decode("latin-1"), r"^_vyClient DFLT\S* 1\.093-mac\n$")
        self.server.send(b"Hello ;;world\r\n")
        self.assertTrue(self.client.wait_for_text("Hello ;world"))
        self.server.close_client()
        self.assertTrue(self.client.wait_for_text("Connection closed by server."))
        self.assertTrue(self.client.wait_for_text(DISCONNECT_HINT))
        self.assertTrue(self.client.alive())
        # Typed while disconnected, "quit" ends the program through the
        # exit countdown.
        self.client.type_line("quit")
        self.assertEqual(self.client.wait_exit(), 0)
        # Settings are saved on the way out, with the identifier just sent.
        uuid = line.decode("latin-1").split()[1]
        with open(os.path.join(self.client.home, "Library", "Varnholm", "varnholm.cfg")) as f:
            self.assertIn(uuid, f.read())

    def test_hostile_stream_never_crashes(self):
        self.server.accept()
        self.server.read_line()
        rnd = random.Random(2026)
        pieces = [
            bytes(rnd.getrandbits(8) for _ in range(200000)),
            b";t" + b"N" * 5000 + b";",
            b";sx;" + b"A" * 40000 + b";ex;",
            b";s" + b"\xff" * 100 + b";" + b"\x00" * 1000 + b";e;",
            b"\xff", b"\xff\xfd", b"\x00" * 5000, b"\x1b[" * 3000,
            b";sdirs;\x00\x01;edirs;", b";t;" * 1000,
        ]
        for _ in range(3):
            for p in pieces:
                self.server.send(p)
        # Whatever state the stream left the parser in, six semicolons bring
        # it back to plain text.
        self.server.send(b";;;;;;\r\n\x1b[0m\r\nMARKER-OK\r\n")
        self.assertTrue(self.client.wait_for_text("MARKER-OK", timeout=60))
        self.assertTrue(self.client.alive())
        self.client.type_line("//quit")
        self.assertEqual(self.client.wait_exit(60), 0)

    def test_connect_on_another_port_while_disconnected(self):
        self.server.accept()
        self.server.read_line()
        self.server.close_client()
        self.assertTrue(self.client.wait_for_text("Connection closed by server."))
        other = ScriptedServer()
        try:
            self.client.type_line("c %d" % other.port)
            other.accept()
            self.assertTrue(other.read_line().startswith(b"_vyClient "))
            # The transcript is written at the end of the tick that sent the
            # identification, so it may trail the line by a moment.
            self.assertTrue(self.client.wait_for_text("Connecting...", count=2))
            self.assertEqual(self.client.text().count("Connecting..."), 2)
        finally:
            other.close()


class UnreachableServerTest(unittest.TestCase):
    def test_refused_connection_reports_and_stays_usable(self):
        server = ScriptedServer()
        port = server.port
        server.close()  # nothing listens there now
        client = Client(BINARY, port)
        try:
            self.assertTrue(client.wait_for_text("Unable to connect to server."))
            text = client.text()
            self.assertLess(text.index("Connecting..."), text.index("Unable to connect to server."))
            self.assertTrue(client.alive())
        finally:
            client.stop()

    def test_port_that_is_not_a_number(self):
        client = Client(BINARY, "telnet")
        try:
            self.assertTrue(client.wait_for_text("Unable to connect to server."))
            self.assertTrue(client.alive())
        finally:
            client.stop()


if __name__ == "__main__":
    unittest.main(verbosity=2)
