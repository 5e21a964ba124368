"""End to end: the real client's button bars and status bar against a
scripted server on loopback. Clicks on a lit direction button, a hint button
and a function key send their words; a click on the padlock releases and
holds the main view. The buttons are found on the screen by their colours
(the default blue theme), so the test does not depend on the layout."""
import os
import sys
import unittest
from collections import Counter

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from client_harness import connect, screenshot, sent_before_marker, wait_for_screen  # noqa: E402
from test_commands import home_without_sound  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
LIT = (0, 0, 80)          # a highlighted button's face (theme slot T3)
PADLOCK = (179, 179, 179)  # the padlock's body as the status bar draws it


def runs(values):
    """Consecutive integers grouped: [3, 4, 5, 9, 10] -> [(3, 5), (9, 10)]."""
    out = []
    for v in sorted(values):
        if out and v == out[-1][1] + 1:
            out[-1] = (out[-1][0], v)
        else:
            out.append((v, v))
    return out


def lit_faces(shot, x_from, x_to, y_from, y_to):
    """Centres of the lit button faces inside the box, top to bottom and
    left to right: runs of well-lit columns, each split into runs of rows
    lit across most of it (stray pixels of the colour elsewhere, such as in
    the background picture, do not count)."""
    pixels = [(x, y) for x, y in shot.pixels(LIT) if x_from <= x < x_to and y_from <= y < y_to]
    per_column = Counter(x for x, _ in pixels)
    faces = []
    for x0, x1 in runs({x for x, n in per_column.items() if n >= 8}):
        if x1 - x0 < 10:
            continue
        per_row = Counter(y for x, y in pixels if x0 <= x <= x1)
        for y0, y1 in runs({y for y, n in per_row.items() if n > (x1 - x0) // 2}):
            if y1 - y0 >= 10:
                faces.append(((x0 + x1) // 2, (y0 + y1) // 2))
    return sorted(faces, key=lambda c: (c[1], c[0]))


class ButtonBarsTest(unittest.TestCase):
    def setUp(self):
        self.server, self.client = connect(self, BINARY, home=home_without_sound())
        self.server.send(b";slogin;Arden\n;elogin;"
                         b";sconfig;direction_buttons enable;econfig;"
                         b";sconfig;fkey_buttons enable;econfig;")
        sent_before_marker(self.client, self.server)  # the status reports

    def click(self, at):
        self.client.click(at[0], at[1])

    def next_line(self):
        """The next line the client sends, passing over the timer's pings."""
        line = self.server.next_line()
        while line == b"vyping":
            line = self.server.next_line()
        return line

    def test_direction_hint_and_function_key_clicks_reach_the_server(self):
        # Exits north and east lit; hint button 3 and function key 2 set.
        self.server.send(b";sdirs;on AF;edirs;;sb3;Score\nscore;eb3;"
                         b";sbf2;\n\nCast fireball;ebf2;")
        shot = screenshot(self.client.window())
        column = shot.width - 101

        def compass(s):
            # N, then Out and E: three lit faces in the compass's rows.
            return len(lit_faces(s, column, s.width, 0, 170)) == 3
        shot = wait_for_screen(self.client, compass)
        north = lit_faces(shot, column, shot.width, 0, 170)[0]
        self.click(north)
        self.assertEqual(self.next_line(), b"north")

        score = lit_faces(shot, column, shot.width, 170, shot.height)
        self.assertEqual(len(score), 1)
        self.click(score[0])
        self.assertEqual(self.next_line(), b"score")

        # The function keys: all eight lit while playing, in a row at the
        # bottom; the second sends "f02" without an echo.
        keys = sorted(lit_faces(shot, 0, column, shot.height - 60, shot.height))
        self.assertEqual(len(keys), 8)
        self.click(keys[1])
        self.assertEqual(self.next_line(), b"f02")
        self.click(keys[6])
        self.assertEqual(self.next_line(), b"f07")
        self.assertEqual([line for line in sent_before_marker(self.client, self.server)
                          if line != b"vyping"], [])

    def test_a_hint_button_sends_the_servers_text_never_a_client_command(self):
        # "//quit" and "//clear" would end the client or wipe its text if
        # the client took them for its own commands.
        self.server.send(b";sb1;Look\n//quit;eb1;;sb2;Clear\n//clear;eb2;Ready.\r\n")
        self.assertTrue(self.client.wait_for_text("Ready."))
        shot = screenshot(self.client.window())
        column = shot.width - 101
        shot = wait_for_screen(
            self.client, lambda s: len(lit_faces(s, column, s.width, 170, s.height)) == 2)
        buttons = lit_faces(shot, column, shot.width, 170, shot.height)
        self.click(buttons[0])
        self.assertEqual(self.next_line(), b"//quit")
        self.click(buttons[1])
        self.assertEqual(self.next_line(), b"//clear")
        self.assertTrue(self.client.alive())
        self.assertEqual([line for line in sent_before_marker(self.client, self.server)
                          if line != b"vyping"], [])

    def test_padlock_shows_the_hold_and_a_click_releases_it(self):
        # The padlock's grey is found elsewhere too (text, the logo): only
        # what appears with the hold counts.
        before = set(screenshot(self.client.window()).pixels(PADLOCK))
        padlock = lambda s: set(s.pixels(PADLOCK)) - before  # noqa: E731
        held = lambda s: len(padlock(s)) >= 20  # noqa: E731
        self.client.press("ctrl+s")  # hold the main view
        shot = wait_for_screen(self.client, held)
        self.assertTrue(held(shot))
        pixels = padlock(shot)
        at = (sum(x for x, _ in pixels) // len(pixels), sum(y for _, y in pixels) // len(pixels))
        self.click(at)
        self.assertFalse(held(wait_for_screen(self.client, lambda s: not held(s))))


if __name__ == "__main__":
    unittest.main()
