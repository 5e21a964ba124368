"""End to end: the demo server's popup windows and chat channels in the real
client. Control-digits open the server's windows as frames of their own, the
who-list fills through its refresh command, channel talk reaches the player,
and the windows' places are kept in the profile at exit."""
import glob
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import Client, DemoServer, wait_until  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
SERVER = os.environ.get("VARNHOLM_DEMO_SERVER", "build/varnholm-demo-server")


def visible_window(pid, title):
    def search():
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                              "--name", "^%s$" % title], capture_output=True, text=True).stdout
        return out.split()[0] if out.split() else None
    return wait_until(search, interval=0.1)


class TextWindowsTest(unittest.TestCase):
    def setUp(self):
        self.server = DemoServer(SERVER)
        self.addCleanup(self.server.stop)
        self.client = Client(BINARY, self.server.port)
        self.addCleanup(self.client.stop)

    def test_popups_open_fill_and_are_remembered(self):
        c = self.client
        self.assertTrue(c.log_in_to_demo("arden"))
        # The row is newest first: score, who, news (the newbie channel's tip
        # names what Control-1 opens).
        c.press("ctrl+1")
        self.assertTrue(visible_window(c.proc.pid, "Character Sheet"))
        c.press("ctrl+2")
        self.assertTrue(visible_window(c.proc.pid, "Who is Playing"))
        # The refresh commands went to the server and their answers into the
        # windows, not into the main display.
        c.type_line("look")
        self.assertTrue(c.wait_for_text("Town Square", count=2))
        self.assertNotIn("Players in Varnholm", c.text())
        self.assertNotIn("wanderer of Varnholm", c.text())

        # Channel talk: with the channel window off it shows in the main text.
        c.type_line("chat well met, all")
        self.assertTrue(c.wait_for_text("[chat] Arden: well met, all"))

        c.type_line("quit")
        self.assertTrue(c.wait_for_text("Connection closed by server."))
        c.type_line("quit")
        self.assertEqual(c.wait_exit(), 0)
        saved = ""
        for name in glob.glob(os.path.join(c.home, "**", "*"), recursive=True):
            if os.path.isfile(name):
                with open(name, "rb") as f:
                    saved += f.read().decode("latin-1")
        self.assertIn("single_popup_window", saved)
        for window in ("score", "who", "news"):
            self.assertIn(window, saved)


if __name__ == "__main__":
    unittest.main(verbosity=2)
