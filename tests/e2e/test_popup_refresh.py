"""End to end: a popup's refresh command is the server's own text. Opening
the window sends it to the server as it stands (an empty one as an empty
line); a refresh command that looks like one of the client's own commands
("//quit") is never run by the client. A server that keeps making windows
gets at most a hundred, the newest always among them."""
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


BOUND = "more popup windows than the client keeps"
MISSING = "Sorry, no popup window by that name has been defined."


def window_create(name, refresh=b"r"):
    return b";swindow_create;%s\nTitle %s\n20 4\n%s\n;ewindow_create;" % (name, name, refresh)


def game_lines(lines):
    return [line for line in lines if not line.startswith((b"vylstatus ", b"vyping"))]


class PopupRefreshEmptyTest(unittest.TestCase):
    def test_an_empty_refresh_command_is_an_empty_line(self):
        server, client = connect(self, BINARY)
        server.send(b";slogin;Arden;elogin;" + window_create(b"plain", b"") + b"Ready.\r\n")
        self.assertTrue(client.wait_for_text("Ready."))
        self.assertTrue(wait_until(lambda: "Player Arden" in client.title()))
        client.press("ctrl+1")
        self.assertEqual(game_lines(sent_before_marker(client, server)),
                         [b"vylwindow open plain", b""])


class PopupBoundTest(unittest.TestCase):
    def log_in(self, server, client):
        server.send(b";slogin;Arden;elogin;")
        self.assertTrue(wait_until(lambda: "Player Arden" in client.title()))

    def flood(self, server, client, names, done):
        server.send(b"".join(window_create(b"w%d" % i) for i in names) + done + b"\r\n")
        self.assertTrue(client.wait_for_text(done.decode()))

    def missing(self, server, client, names, done):
        """How many of the windows named cannot take text."""
        before = client.text().count(MISSING)
        server.send(b"".join(b";sdivert;w%d;edivert;text;tundivert;" % i for i in names)
                    + done + b"\r\n")
        self.assertTrue(client.wait_for_text(done.decode()))
        return client.text().count(MISSING) - before

    def test_past_a_hundred_the_newest_replaces_the_oldest_closed_window(self):
        server, client = connect(self, BINARY)
        self.log_in(server, client)
        self.flood(server, client, [0], b"First.")
        client.press("ctrl+1")  # w0 is open: it stays
        self.assertEqual(game_lines(sent_before_marker(client, server)),
                         [b"vylwindow open w0", b"r"])
        self.flood(server, client, range(1, 130), b"Flooded.")
        # A hundred windows: w0 and the 99 newest; the 30 oldest closed
        # ones made room.
        self.assertEqual(self.missing(server, client, range(130), b"Counted."), 30)
        self.assertEqual(self.missing(server, client, [0] + list(range(31, 130)), b"Kept."), 0)
        client.press("ctrl+1")
        self.assertEqual(game_lines(sent_before_marker(client, server)),
                         [b"vylwindow open w129", b"r"])
        self.assertEqual(client.text().count(BOUND), 1)
        # Told once per connection.
        self.flood(server, client, range(130, 140), b"More.")
        self.assertEqual(client.text().count(BOUND), 1)
        server.close_client()
        self.assertTrue(client.wait_for_text("Connection closed by server."))
        client.type_line("connect")
        server.accept()
        server.read_line()  # the identification line
        self.log_in(server, client)
        self.flood(server, client, range(200, 301), b"Again.")
        self.assertEqual(client.text().count(BOUND), 2)
        self.assertEqual(self.missing(server, client, range(200, 301), b"Recounted."), 1)
        self.assertTrue(client.alive())


if __name__ == "__main__":
    unittest.main(verbosity=2)
