"""End to end: tags, client commands, the status report and the ping, seen
on the wire between the real client and a scripted server."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import connect, sent_before_marker, wait_until  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
# Sound switched off in the system file, so that the report does not depend
# on whether the machine has a sound device; then a fresh profile's
# defaults: no direction or function-key buttons, group display vertical,
# layout "Left Bottom", no channel window, colour flashes on.
DEFAULT_REPORT = b"vylstatus 01010111111121101100  1  2  3"


def home_without_sound():
    home = tempfile.mkdtemp(prefix="varnholm-home-")
    folder = os.path.join(home, "Library", "Varnholm")
    os.makedirs(folder)
    with open(os.path.join(folder, "varnholm.cfg"), "w") as f:
        f.write("<system_config_list>\n    <system_audio_enable>0</system_audio_enable>\n"
                "</system_config_list>\n")
    return home


class LoggedInTest(unittest.TestCase):
    def setUp(self):
        self.server, self.client = connect(self, BINARY, home=home_without_sound())

    def login(self, name=b"Arden"):
        """Logs in and waits for the status report that follows every login."""
        self.server.send(b";slogin;" + name + b"\nmore text;elogin;")
        self.assertEqual(self.server.next_line(), DEFAULT_REPORT)

    def sent(self):
        return sent_before_marker(self.client, self.server)

    def test_login_sets_title_and_sends_one_status_report(self):
        self.login()
        self.assertEqual(self.sent(), [])
        # The title may reach the X server a moment after the report left.
        wait_until(lambda: self.client.title() == "Varnholm - Player Arden")
        self.assertEqual(self.client.title(), "Varnholm - Player Arden")

    def test_quit_needs_six_characters(self):
        self.login()
        self.client.type_line("//qui")
        self.assertEqual(self.server.next_line(), b"//qui")
        self.assertTrue(self.client.alive())
        self.client.type_line("//quit")
        self.assertEqual(self.client.wait_exit(), 0)

    def test_ping_only_while_logged_in(self):
        # Before login "//ping" is plain text. The ping timer takes the same
        # path as "//ping" once logged in, so the test need not wait for it.
        self.client.type_line("//ping")
        self.assertEqual(self.sent(), [b"//ping"])
        self.login()
        self.client.type_line("//ping")
        self.assertEqual(self.sent(), [b"vyping"])
        # The pong is timed; the client must stay well.
        self.server.send(b";sevent;vypong;eevent;")
        self.client.type_line("//pi")
        self.assertEqual(self.sent(), [b"vyping"])
        self.assertTrue(self.client.alive())

    def test_local_commands_are_not_sent(self):
        self.login()
        for line in ["//debugfill", "//clear", "//echo hello echo", "//c", "//his", "//cc",
                     "//icons", "//soundtest"]:
            self.client.type_line(line)
        self.assertEqual(self.sent(), [])
        self.assertTrue(self.client.wait_for_text("hello echo"))
        self.assertTrue(self.client.wait_for_text("VyClient Control Commands"))

    def test_server_config_changes_are_reported(self):
        self.login()
        self.server.send(b";sconfig;exp_bar disable;econfig;")
        self.assertEqual(self.server.next_line(), b"vylstatus 01010110111121101100  1  2  3")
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
