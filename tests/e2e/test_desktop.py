"""End to end: desktop habits of the real client. It starts without toolkit
warnings on its terminal, and its window opens again at the size and place
the player left it."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import Client, DemoServer, wait_until  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
SERVER = os.environ.get("VARNHOLM_DEMO_SERVER", "build/varnholm-demo-server")


def geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True,
                         text=True).stdout
    x, y = re.search(r"Position: (-?\d+),(-?\d+)", out).groups()
    w, h = re.search(r"Geometry: (\d+)x(\d+)", out).groups()
    return int(x), int(y), int(w), int(h)


class DesktopTest(unittest.TestCase):
    def setUp(self):
        self.server = DemoServer(SERVER)
        self.addCleanup(self.server.stop)
        self.home = tempfile.mkdtemp(prefix="varnholm-home-")
        self.addCleanup(shutil.rmtree, self.home, True)

    def start(self):
        # A toolkit critical ends the program at once instead of scrolling by.
        client = Client(BINARY, self.server.port, home=self.home,
                        extra_env={"G_DEBUG": "fatal-criticals"})
        self.addCleanup(client.stderr.close)
        self.addCleanup(client.proc.wait)
        self.addCleanup(client.proc.kill)
        return client

    def terminal(self):
        with open(os.path.join(self.home, "stderr.txt"), "rb") as f:
            return f.read().decode("latin-1")

    def test_the_window_opens_where_it_was_left_and_the_toolkit_stays_quiet(self):
        first = self.start()
        self.assertTrue(first.log_in_to_demo("Arden"))
        window = first.window()
        subprocess.run(["xdotool", "windowsize", window, "1010", "690"], check=True)
        subprocess.run(["xdotool", "windowmove", window, "130", "70"], check=True)
        self.assertTrue(wait_until(lambda: geometry(window) == (130, 70, 1010, 690)))
        first.type_line("//quit")
        self.assertEqual(first.wait_exit(), 0)
        self.assertNotIn("Gtk-CRITICAL", self.terminal())
        self.assertNotIn("Gtk-WARNING", self.terminal())

        again = self.start()
        window = again.window()
        # Seen once under heavy load: no window within the deadline. Say what
        # the program did, so the next time tells why.
        self.assertIsNotNone(window, "no window; exit status %r; terminal:\n%s"
                             % (again.proc.poll(), self.terminal()))
        self.assertEqual(geometry(window), (130, 70, 1010, 690))
        self.assertTrue(again.log_in_to_demo("Arden"))
        again.type_line("//quit")
        self.assertEqual(again.wait_exit(), 0)
        self.assertNotIn("Gtk-CRITICAL", self.terminal())


if __name__ == "__main__":
    unittest.main(verbosity=2)
