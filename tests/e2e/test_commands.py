"""End to end: tags, client commands, the status report and the ping, seen
on the wire between the real client and a scripted server."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import Client, ScriptedServer  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
# A fresh profile's defaults: no direction or function-key buttons, group
# display vertical, layout "Left Bottom", no channel window, colour flashes on.
DEFAULT_REPORT = b"vylstatus 11010111111121101100  1  2  3\n"


def lines_of(data):
    return [l for l in data.split(b"\n") if l]


class LoggedInTest(unittest.TestCase):
    def setUp(self):
        self.server = ScriptedServer()
        self.client = Client(BINARY, self.server.port)
        self.server.accept()
        self.ident = self.server.read_line()

    def tearDown(self):
        self.client.stop()
        self.server.close()

    def login(self, name=b"Arden"):
        self.server.send(b";slogin;" + name + b"\nmore text;elogin;")

    def test_login_sets_title_and_sends_one_status_report(self):
        self.login()
        got = self.server.read_available(1.0)
        self.assertEqual(lines_of(got).count(DEFAULT_REPORT.rstrip(b"\n")), 1, got)
        wid = self.client.window()
        title = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True,
                               text=True).stdout.strip()
        self.assertEqual(title, "Varnholm - Player Arden")

    def test_quit_needs_six_characters(self):
        self.login()
        self.server.read_available(0.5)
        self.client.type_line("//qui")
        self.assertIn(b"//qui\n", self.server.read_available(1.0))
        self.assertTrue(self.client.alive())
        self.client.type_line("//quit")
        self.assertEqual(self.client.wait_exit(10), 0)

    def test_ping_only_while_logged_in(self):
        # Before login the ping timer stays silent and "//ping" is plain text.
        self.client.type_line("//ping")
        got = self.server.read_available(16.0)
        self.assertEqual(lines_of(got), [b"//ping"])
        self.login()
        got = self.server.read_available(16.0)
        self.assertIn(b"vyping", lines_of(got))
        # The pong is timed; the client must stay well.
        self.server.send(b";sevent;vypong;eevent;")
        self.client.type_line("//ping")
        self.assertIn(b"vyping", lines_of(self.server.read_available(1.0)))
        self.assertTrue(self.client.alive())

    def test_local_commands_are_not_sent(self):
        self.login()
        self.server.read_available(0.5)
        for line in ["//debugfill", "//clear", "//echo hello echo", "//c", "//his", "//cc",
                     "//icons", "//soundtest"]:
            self.client.type_line(line)
        self.assertTrue(self.client.wait_for_text("hello echo"))
        self.assertTrue(self.client.wait_for_text("VyClient Control Commands"))
        self.assertEqual(self.server.read_available(1.0), b"")

    def test_server_config_changes_are_reported(self):
        self.login()
        self.server.read_available(1.0)
        self.server.send(b";sconfig;exp_bar disable;econfig;")
        got = self.server.read_available(1.0)
        self.assertEqual(lines_of(got), [b"vylstatus 11010110111121101100  1  2  3"])
        for junk in [b";sconfig;;econfig;", b";sconfig;exp_bar;econfig;",
                     b";sconfig;nonsense enable;econfig;", b";sconfig;\x01\x02 \xff;econfig;",
                     b";sevent;colorflash;eevent;", b";sevent;vypong extra;eevent;",
                     b";tbclear;;sbf0;x;ebf0;;sb12;x;eb12;;tHP;;slogin;;elogin;"]:
            self.server.send(junk)
        self.server.send(b"still alive\r\n")
        self.assertTrue(self.client.wait_for_text("still alive"))
        self.assertTrue(self.client.alive())


if __name__ == "__main__":
    unittest.main(verbosity=2)
