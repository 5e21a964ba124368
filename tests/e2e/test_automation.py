"""End to end: the player's aliases, triggers, highlights and gags, history
search and word completion, and desktop notifications, in the real client
against a scripted server."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import connect, sent_before_marker, wait_for_screen, wait_until  # noqa: E402
from test_commands import home_without_sound  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
HERE = os.path.dirname(os.path.abspath(__file__))


def is_magenta(r, g, b):
    return r > 100 and b > 100 and g < 60 and abs(r - b) < 24


def is_green(r, g, b):
    return g > 100 and r < 60 and b < 60


def tinted(shot, hue):
    """(x, y) of every pixel of the hue."""
    raw, w = shot.raw, shot.width
    return [(i // 3 % w, i // 3 // w) for i in range(0, len(raw) - 2, 3)
            if hue(raw[i], raw[i + 1], raw[i + 2])]


class AutomationTest(unittest.TestCase):
    def setUp(self):
        self.server, self.client = connect(self, BINARY, home=home_without_sound())
        self.client.window()

    def sent(self):
        return sent_before_marker(self.client, self.server)

    def define(self, command, answer):
        self.client.type_line(command)
        self.assertTrue(self.client.wait_for_text(answer), self.client.text()[-500:])

    def test_an_alias_sends_its_lines_with_the_arguments(self):
        self.define("//alias {k} {kill $1;say $* done}", "k")
        self.assertEqual(self.sent(), [])
        self.client.type_line("k orc now")
        self.assertEqual(self.sent(), [b"kill orc", b"say orc now done"])

    def test_a_password_passes_no_alias(self):
        self.define("//alias {k} {kill $1}", "k")
        self.server.send(b"Password: " + bytes([255, 251, 1, 255, 254, 1]))  # IAC WILL/DONT ECHO
        self.assertTrue(self.client.wait_for_text("Password: "))
        self.client.type_line("k secret")
        self.assertEqual(self.server.next_line(), b"k secret")

    def test_a_trigger_answers_with_its_captures_and_a_group_off_stops_it(self):
        self.define("//trigger {/(\\w+) attacks you/} {kill $1} {fight}", "attacks you")
        self.server.send(b"\x1b[31mAn orc attacks you!\x1b[0m\r\n")
        self.assertEqual(self.server.next_line(), b"kill orc")
        self.client.type_line("//group {fight} off")
        self.server.send(b"A rat attacks you!\r\n")
        self.assertTrue(self.client.wait_for_text("A rat attacks you!"))
        self.assertEqual(self.sent(), [])

    def test_a_gagged_line_is_neither_shown_nor_written(self):
        self.define("//gag {secret}", "secret")
        self.server.send(b"a secret line\r\nvisible after\r\n")
        self.assertTrue(self.client.wait_for_text("visible after"))
        self.assertNotIn("a secret line", self.client.text())

    def test_a_runaway_trigger_is_paused_with_a_message(self):
        self.define("//trigger {echo} {say echo}", "echo")
        self.server.send(b"echo\r\n" * 30)
        self.assertTrue(self.client.wait_for_text("is paused"))
        self.assertEqual(self.sent(), [b"say echo"] * 20)

    def test_a_highlight_colours_exactly_the_matched_characters(self):
        self.define("//highlight {Bob} {#ff00ff}", "Bob")
        self.server.send(b"\x1b[32mxxxx Bob xxxx\x1b[0m\r\n")
        self.assertTrue(self.client.wait_for_text("xxxx Bob xxxx"))
        # The glyphs' edges are smoothed into the background: a pixel counts
        # by its hue, magenta or green.
        shot = wait_for_screen(self.client, lambda s: tinted(s, is_magenta))
        lit = tinted(shot, is_magenta)
        self.assertTrue(lit)
        top, bottom = min(y for _, y in lit), max(y for _, y in lit)
        left, right = min(x for x, _ in lit), max(x for x, _ in lit)
        # The line's own green is on both sides of the name, on its rows,
        # and nowhere between.
        greens = [(x, y) for x, y in tinted(shot, is_green) if top <= y <= bottom]
        self.assertTrue(any(x < left for x, _ in greens))
        self.assertTrue(any(x > right for x, _ in greens))
        self.assertFalse([p for p in greens if left <= p[0] <= right])

    def test_control_r_finds_an_old_command_and_tab_completes_a_name(self):
        self.client.type_line("look at fountain")
        self.client.type_line("north")
        self.assertEqual(self.sent(), [b"look at fountain", b"north"])
        self.client.press("ctrl+r")
        subprocess.run(["xdotool", "type", "--delay", "15", "foun"], check=True)
        self.client.press("Return")
        self.assertEqual(self.sent(), [b"look at fountain"])

        self.server.send(b"Galadriel waves to you.\r\n")
        self.assertTrue(self.client.wait_for_text("Galadriel waves"))
        self.client.focus()
        subprocess.run(["xdotool", "type", "--delay", "15", "greet ga"], check=True)
        self.client.press("Tab")
        self.client.press("Return")
        self.assertEqual(self.sent(), [b"greet Galadriel"])


def python_with_dbus():
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import dbus, gi"], capture_output=True).returncode == 0:
            return python
    return None


class NotificationTest(unittest.TestCase):
    """A private session bus, with a notification service on it unless the
    test wants none; the client is started on that bus with notifications
    of tells switched on, and logged in."""
    with_service = True

    def setUp(self):
        python = python_with_dbus()
        if not python:
            self.skipTest("python3-dbus and python3-gi are not installed")
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE)
        self.addCleanup(self.stop, self.bus)
        self.addCleanup(self.bus.stdout.close)
        address = self.bus.stdout.readline().decode().strip()
        self.folder = tempfile.mkdtemp(prefix="varnholm-notify-")
        self.seen = os.path.join(self.folder, "seen.txt")
        if self.with_service:
            env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address)
            service = subprocess.Popen([python, os.path.join(HERE, "notification_server.py"),
                                        self.seen], env=env)
            self.addCleanup(self.stop, service)
            self.assertTrue(wait_until(lambda: os.path.exists(self.seen + ".ready")))
        home = home_without_sound()
        with open(os.path.join(home, "Library", "Varnholm", "Arden.cfg"), "w") as f:
            f.write("<single_config>\n    <name>Arden</name>\n"
                    "    <notify_background>1</notify_background>\n</single_config>\n")
        self.server, self.client = connect(self, BINARY, home=home,
                                           extra_env={"DBUS_SESSION_BUS_ADDRESS": address})
        self.client.window()
        self.server.send(b";slogin;Arden\n;elogin;")
        self.assertTrue(self.server.next_line())  # the status report after the login

    @staticmethod
    def stop(proc):
        proc.kill()
        proc.wait()

    def notes(self):
        try:
            with open(self.seen, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def to_background(self):
        """Another window takes the focus."""
        if not hasattr(self, "other"):
            self.other = subprocess.Popen(["xmessage", "-geometry", "+600+600", "elsewhere"])
            self.addCleanup(self.stop, self.other)
        found = wait_until(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--class", "Xmessage"],
            capture_output=True, text=True).stdout.split())
        self.assertTrue(found)
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], capture_output=True)

    def test_a_tell_is_notified_only_while_the_window_is_in_the_background(self):
        self.to_background()
        self.server.send(b"Bob tells you 'psst'\r\n")
        self.assertTrue(wait_until(lambda: self.notes()))
        self.assertEqual(self.notes(), ["Varnholm|Bob tells you 'psst'"])

        self.client.focus()
        self.server.send(b"Bob tells you 'seen already'\r\n")
        self.assertTrue(self.client.wait_for_text("seen already"))
        self.to_background()
        self.server.send(b"Bob tells you 'again'\r\n")
        self.assertTrue(wait_until(lambda: len(self.notes()) > 1))
        self.assertEqual(self.notes(), ["Varnholm|Bob tells you 'psst'",
                                        "Varnholm|Bob tells you 'again'"])


class NoNotificationServiceTest(NotificationTest):
    with_service = False

    def test_the_client_says_once_that_there_is_no_service(self):
        self.to_background()
        self.server.send(b"Bob tells you 'one'\r\nBob tells you 'two'\r\n")
        self.assertTrue(self.client.wait_for_text("Bob tells you 'two'"))
        self.assertTrue(self.client.wait_for_text("no notification service"))
        self.server.send(b"Bob tells you 'three'\r\n")
        self.assertTrue(self.client.wait_for_text("Bob tells you 'three'"))
        self.assertEqual(self.client.text().count("no notification service"), 1)
        self.assertTrue(self.client.alive())

    test_a_tell_is_notified_only_while_the_window_is_in_the_background = None


if __name__ == "__main__":
    unittest.main(verbosity=2)
