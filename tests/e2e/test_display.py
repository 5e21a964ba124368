"""End to end: coloured server text appears in its colours, in order, at the
bottom of the main window."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import connect, sent_before_marker, wait_for_screen, wait_until  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")


def full_ink(rgb):
    """A pixel of full glyph ink over black: the blend keeps 255/256 of it."""
    return tuple(v * 255 // 256 for v in rgb)


# The default palette's normal red, green, blue and bright yellow.
RED, GREEN, BLUE = full_ink((0xAA, 0, 0)), full_ink((0, 0xAA, 0)), full_ink((0, 0, 0xCC))
BRIGHT_YELLOW = full_ink((0xFF, 0xFF, 0x55))
# The main text's frame: red outside while the view is held back, grey inside.
HELD_FRAME, INNER_FRAME = (255, 0, 0), (128, 128, 128)


def text_frame(shot):
    """Left and right columns of the main text's grey inner frame, or None:
    where the text is depends on the panes around it."""
    columns = shot.columns(INNER_FRAME, shot.height // 3)
    return (min(columns), max(columns)) if columns else None


class DisplayTest(unittest.TestCase):
    def setUp(self):
        self.server, self.client = connect(self, BINARY)

    def test_colours_in_rows_in_order(self):
        self.server.send(b"\x1b[31mMMMMMMMMMMMMMMMMMMMM red\r\n"
                         b"\x1b[32mMMMMMMMMMMMMMMMMMMMM green\r\n"
                         b"\x1b[1m\x1b[33mMMMMMMMMMMMMMMMMMMMM bold;; yellow\r\n"
                         b"\x1b[0m\x1b[34mMMMMMMMMMMMMMMMMMMMM blue\x1b[0m\r\n")
        self.assertTrue(self.client.wait_for_text("blue"))
        colours = [RED, GREEN, BRIGHT_YELLOW, BLUE]
        shot = wait_for_screen(self.client, lambda shot: all(shot.rows(c) for c in colours))
        red, green, yellow, blue = [shot.rows(c) for c in colours]
        for name, rows in [("red", red), ("green", green), ("yellow", yellow), ("blue", blue)]:
            self.assertTrue(rows, name + " text not on screen")
        # One text line each, top to bottom in the order sent.
        self.assertLess(max(red), min(green))
        self.assertLess(max(green), min(yellow))
        self.assertLess(max(yellow), min(blue))
        # The view follows new text: the last line sits near the bottom of the
        # text area, above the command line.
        self.assertGreater(min(blue), shot.height // 2)
        self.assertIn("bold; yellow", self.client.text())

    def screen_until(self, condition):
        return wait_for_screen(self.client, condition)

    def test_break_and_abort_bring_a_held_view_back_to_the_newest_text(self):
        self.server.send(b"".join(b"line %d\r\n" % i for i in range(200)))
        self.assertTrue(self.client.wait_for_text("line 199"))
        for keys, sent in [("ctrl+d", b"\x03"), ("ctrl+backslash", b"\x1a")]:
            self.client.press("Prior")
            self.assertTrue(self.screen_until(lambda shot: shot.rows(HELD_FRAME)).rows(HELD_FRAME),
                            "Page Up holds the view")
            self.client.press(keys)
            self.assertFalse(self.screen_until(lambda shot: not shot.rows(HELD_FRAME)).rows(HELD_FRAME),
                             keys + " still held")
            self.assertEqual(sent_before_marker(self.client, self.server), [sent], keys)

    def test_scroll_bar_switch_takes_effect_at_once(self):
        self.server.send(b"".join(b"line %d\r\n" % i for i in range(200)))
        self.assertTrue(self.client.wait_for_text("line 199"))

        def frame_right_edge(shot):
            frame = text_frame(shot)
            return frame[1] if frame else None

        def edge_when(condition):
            return frame_right_edge(self.screen_until(lambda shot: condition(frame_right_edge(shot))))

        with_bar = edge_when(lambda edge: edge is not None)
        self.assertIsNotNone(with_bar, "no frame on screen")
        # Control-Shift-9 hides the main scroll bar: the text and its frame
        # reach to the window's right edge.
        self.client.press("ctrl+shift+9")
        self.assertGreater(edge_when(lambda edge: edge and edge > with_bar + 5), with_bar + 5)
        self.client.press("ctrl+shift+9")
        self.assertEqual(edge_when(lambda edge: edge == with_bar), with_bar)

    def test_clicks_into_text_and_scroll_bar_keep_typing_in_the_command_line(self):
        self.server.send(b"".join(b"line %d\r\n" % i for i in range(200)))
        self.assertTrue(self.client.wait_for_text("line 199"))
        self.client.type_line("first")
        self.assertEqual(self.server.next_line(), b"first")
        frame = text_frame(self.screen_until(text_frame))
        self.assertIsNotNone(frame, "no text on screen")
        left, right = frame
        # Into the text, then onto the scroll bar beside it: the next keys,
        # which the X server delivers after the click, still reach the
        # command line.
        self.client.click((left + right) // 2, 200)
        self.client.type_line("second", refocus=False)
        self.assertEqual(self.server.next_line(), b"second")
        self.client.click(right + 8, 300)
        self.client.type_line("third", refocus=False)
        self.assertEqual(self.server.next_line(), b"third")


class ProfileFontTest(unittest.TestCase):
    """The font size kept in a player's profile applies when that player logs in."""

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="varnholm-home-")
        folder = os.path.join(self.home, "Library", "Varnholm")
        os.makedirs(folder)
        with open(os.path.join(folder, "Arden.cfg"), "w") as f:
            f.write("<single_config>\n    <name>Arden</name>\n"
                    "    <font_size>24</font_size>\n</single_config>\n")
        self.server, self.client = connect(self, BINARY, home=self.home)

    @staticmethod
    def red_line_tops(shot):
        rows = shot.rows(RED)
        return [y for i, y in enumerate(rows) if i == 0 or rows[i - 1] != y - 1]

    def red_line_pitch(self, condition=lambda pitch: True):
        """Distance in pixels between the tops of the two red lines, once the
        screen shows two of them that far apart that condition holds."""
        def pitch_of(shot):
            tops = self.red_line_tops(shot)
            return tops[1] - tops[0] if len(tops) == 2 else None

        shot = wait_for_screen(self.client, lambda shot: pitch_of(shot) and condition(pitch_of(shot)))
        tops = self.red_line_tops(shot)
        self.assertEqual(len(tops), 2, "two separate red lines expected, rows %s" % shot.rows(RED))
        return pitch_of(shot)

    def test_login_applies_the_profile_font(self):
        self.server.send(b"\x1b[31mMMMMMMMM\r\nMMMMMMMM\x1b[0m\r\n")
        self.assertTrue(self.client.wait_for_text("MMMMMMMM"))
        default_pitch = self.red_line_pitch()
        # Glyphs and line height both grow: the lines stay apart.
        self.server.send(b";slogin;Arden;elogin;")
        self.assertGreater(self.red_line_pitch(lambda pitch: pitch > default_pitch * 3 // 2),
                           default_pitch * 3 // 2)
        self.assertTrue(self.client.alive())


class LinkTest(unittest.TestCase):
    """A clicked link goes to the desktop's URL opener as one argument."""

    def start(self, opener_script):
        self.bin = tempfile.mkdtemp(prefix="varnholm-bin-")
        self.addCleanup(shutil.rmtree, self.bin, True)
        self.record = os.path.join(self.bin, "opened.txt")
        if opener_script:
            path = os.path.join(self.bin, "xdg-open")
            with open(path, "w") as f:
                f.write(opener_script.replace("RECORD", self.record))
            os.chmod(path, 0o755)
        env = {"PATH": self.bin + ":/usr/bin:/bin" if opener_script else self.bin}
        self.server, self.client = connect(self, BINARY, extra_env=env)
        self.server.send(b"\r\nwww.varnholm.example/help?a=1&b=$(touch x)\r\n")
        self.assertTrue(self.client.wait_for_text("varnholm.example"))
        link = full_ink((0xA0, 0xA0, 0xA0))
        shot = wait_for_screen(self.client, lambda shot: shot.rows(link))
        rows = shot.rows(link)
        self.assertTrue(rows, "the link is not on screen")
        # Into the first letters of the last grey line, the link.
        y = max(rows) - 3
        x = min(px for px, py in shot.pixels(link) if y - 8 <= py <= y + 3) + 10
        self.client.click(x, y)

    def test_link_reaches_the_opener_as_one_argument(self):
        self.start('#!/bin/sh\nfor a in "$@"; do printf "%s\\n" "$a"; done > RECORD\n')
        # The opener writes its record in one go: a complete line means done.
        def record():
            try:
                with open(self.record) as f:
                    return f.read()
            except FileNotFoundError:
                return ""
        wait_until(lambda: record().endswith("\n"))
        # '(' ends a link; '&' and '$' reach the opener untouched, as no shell
        # is involved.
        self.assertEqual(record(), "http://www.varnholm.example/help?a=1&b=$\n")

    def test_missing_opener_is_explained(self):
        self.start(None)
        self.assertTrue(self.client.wait_for_text("Sorry, but I can't seem open your browser."))
        self.assertTrue(self.client.alive())


if __name__ == "__main__":
    unittest.main(verbosity=2)
