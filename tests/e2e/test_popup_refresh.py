"""End to end: a popup's refresh command is the server's own text. Opening
the window sends it to the server as it stands; a refresh command that looks
like one of the client's own commands ("//quit") is never run by the client."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import connect, sent_before_marker, wait_until  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")


class PopupRefreshTest(unittest.TestCase):
    def test_a_refresh_of_quit_goes_to_the_server_and_the_client_plays_on(self):
        server, client = connect(self, BINARY)
        server.send(b";slogin;Arden;elogin;"
                    b";swindow_create;danger\nDanger\n20 4\n//quit\n;ewindow_create;"
                    b"Ready.\r\n")
        self.assertTrue(client.wait_for_text("Ready."))
        self.assertTrue(wait_until(lambda: "Player Arden" in client.title()))
        client.press("ctrl+1")
        sent = [line for line in sent_before_marker(client, server)
                if not line.startswith((b"vylstatus ", b"vyping"))]
        self.assertEqual(sent, [b"vylwindow open danger", b"//quit"])
        # Still playing: the line after the marker reaches the server too.
        self.assertEqual(sent_before_marker(client, server), [])
        self.assertTrue(client.alive())


if __name__ == "__main__":
    unittest.main(verbosity=2)
