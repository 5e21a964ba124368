"""End to end: Control-F finds a line far back in the scrollback, holds the
view on it, and Escape lets the view follow new text again with the command
line still taking the keys, even those typed at once behind the Escape."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import connect, wait_for_screen  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")

RED = tuple(v * 255 // 256 for v in (0xAA, 0, 0))
HELD_FRAME = (255, 0, 0)


class FindTest(unittest.TestCase):
    def setUp(self):
        self.server, self.client = connect(self, BINARY)

    def keys(self, *keys):
        subprocess.run(["xdotool", "key"] + list(keys), check=True)

    def send_scrollback(self):
        self.server.send(b"".join(b"line %d\r\n" % i for i in range(20)) +
                         b"\x1b[31mthe door says speak friend and enter\x1b[0m\r\n" +
                         b"".join(b"line %d\r\n" % i for i in range(20, 220)))
        self.assertTrue(self.client.wait_for_text("line 219"))

    def test_find_from_the_command_line(self):
        self.send_scrollback()
        self.client.type_line("//find speak friend")
        shot = wait_for_screen(self.client, lambda shot: shot.rows(RED) and shot.rows(HELD_FRAME))
        self.assertTrue(shot.rows(RED), "the matched line is not on screen")
        self.assertTrue(shot.rows(HELD_FRAME), "the view does not hold")
        self.keys("Escape")
        self.assertFalse(wait_for_screen(self.client, lambda shot: not shot.rows(RED)).rows(RED))

    def test_find_holds_on_the_match_and_escape_follows_again(self):
        self.send_scrollback()
        # Far back: the red line is not on screen.
        self.assertFalse(wait_for_screen(self.client, lambda shot: True).rows(RED))

        self.client.press("ctrl+f")
        subprocess.run(["xdotool", "type", "--delay", "15", "FRIEND and"], check=True)
        shot = wait_for_screen(self.client, lambda shot: shot.rows(RED) and shot.rows(HELD_FRAME))
        self.assertTrue(shot.rows(RED), "the matched line is not on screen")
        self.assertTrue(shot.rows(HELD_FRAME), "the view does not hold")
        # Return and Shift-Return go round the one match and stay on it.
        self.keys("Return")
        self.keys("shift+Return")
        self.assertTrue(wait_for_screen(self.client, lambda shot: shot.rows(RED)).rows(RED))

        self.keys("Escape")
        shot = wait_for_screen(self.client,
                               lambda shot: not shot.rows(HELD_FRAME) and not shot.rows(RED))
        self.assertFalse(shot.rows(HELD_FRAME), "still held after Escape")
        self.assertFalse(shot.rows(RED), "the view did not go back to the newest text")
        # The keys reach the command line again.
        self.client.type_line("after", refocus=False)
        self.assertEqual(self.server.next_line(), b"after")

    def test_keys_after_escape_from_a_long_query_reach_the_command_line(self):
        self.send_scrollback()
        # A 5,000-character query, put in the bar in one go: every step
        # through it keeps the client busy, so the keys typed behind the
        # Escape are queued when the bar closes.
        clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1"],
                                stdin=subprocess.PIPE)
        self.addCleanup(clip.wait)
        self.addCleanup(clip.kill)
        clip.stdin.write(b"x" * 5000)
        clip.stdin.close()
        self.client.press("ctrl+f")
        self.keys("--delay", "0", "ctrl+v", "Return", "shift+Return", "Return", "Escape",
                  "type", "--delay", "0", "after")
        self.keys("Return")
        self.assertEqual(self.server.next_line(), b"after")


if __name__ == "__main__":
    unittest.main(verbosity=2)
