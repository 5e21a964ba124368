"""End to end: what happens around connecting and logging in: lines typed
before the connection is made, the view at login, the server's flashes."""
import os
import socket
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import (Client, ScriptedServer, sent_before_marker, wait_for_screen,  # noqa: E402
                            wait_until)

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
HELD_FRAME, INNER_FRAME = (255, 0, 0), (128, 128, 128)


class HeldLinesTest(unittest.TestCase):
    """A server whose accept queue is full: the kernel drops the client's
    connection request and the client waits for its retry, so the player can
    type while the connection is still being made."""

    def test_lines_typed_while_connecting_follow_the_identification(self):
        server = ScriptedServer()
        server.listener.listen(0)
        blocker = socket.create_connection(("127.0.0.1", server.port))
        client = Client(BINARY, server.port)
        try:
            self.assertTrue(client.wait_for_text("Connecting..."))
            client.type_line("look")
            client.type_line("c")  # not a second connect: a line for the game
            client.type_line("say hello")
            self.assertTrue(client.wait_for_text(">say hello<"))
            # Free the queue: the client's retried request gets through.
            server.accept()
            server.close_client()
            blocker.close()
            server.accept()
            first = server.next_line()
            self.assertTrue(first.startswith(b"_vyClient "), first)
            self.assertEqual(sent_before_marker(client, server), [b"look", b"c", b"say hello"])
        finally:
            client.stop()
            server.close()


class LoginTest(unittest.TestCase):
    def setUp(self):
        self.server = ScriptedServer()
        self.client = Client(BINARY, self.server.port)
        self.server.accept()
        self.server.read_line()

    def tearDown(self):
        self.client.stop()
        self.server.close()

    def test_login_returns_a_held_view_to_the_newest_text(self):
        self.server.send(b"".join(b"line %d\r\n" % i for i in range(200)))
        self.assertTrue(self.client.wait_for_text("line 199"))
        self.client.press("Prior")
        held = wait_for_screen(self.client, lambda shot: shot.rows(HELD_FRAME))
        self.assertTrue(held.rows(HELD_FRAME), "Page Up holds the view")
        self.server.send(b";slogin;Arden\n;elogin;\r\nWelcome to Varnholm, Arden.\r\n")
        self.assertTrue(self.client.wait_for_text("Welcome to Varnholm"))
        shot = wait_for_screen(self.client, lambda shot: not shot.rows(HELD_FRAME))
        self.assertFalse(shot.rows(HELD_FRAME), "the welcome is shown")
        self.assertEqual(self.client.title(), "Varnholm - Player Arden")

    def test_config_flashes_the_main_window_frame(self):
        # The grey inner frame of the main text turns white and black while
        # it flashes, and comes back when the flash is over.
        def grey(shot):
            return len(shot.pixels(INNER_FRAME))
        self.assertTrue(self.client.wait_for_text("Connecting..."))
        calm = grey(wait_for_screen(self.client, lambda shot: grey(shot) > 400))
        self.assertGreater(calm, 400)
        self.server.send(b";sconfig;main_window flash;econfig;")
        shot = wait_for_screen(self.client, lambda shot: grey(shot) < calm - 400)
        self.assertLess(grey(shot), calm - 400, "the main display flashes")
        shot = wait_for_screen(self.client, lambda shot: grey(shot) >= calm)
        self.assertGreaterEqual(grey(shot), calm, "the flash ends")


if __name__ == "__main__":
    unittest.main()
