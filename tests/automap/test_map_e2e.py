"""End to end: the real client against the demo server, walking by clicks
on the docked map, as a player would in ./scripts/play."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from client_harness import (Client, DemoServer, screenshot, wait_for_screen,  # noqa: E402
                            wait_until)

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
SERVER = os.environ.get("VARNHOLM_DEMO_SERVER", "build/varnholm-demo-server")

# The default (blue) theme's first colour: the map's border and strip line.
BORDER = (48, 48, 192)
# Cell size 11 (the default): the display is 203 x 224, the map 201 square.
WIDTH, MAP = 203, 201


def find_map(shot):
    """Top left corner of the map display: the strip's separator is a run
    of exactly WIDTH border pixels, 21 rows below a top line of WIDTH - 2
    (its corner pixels are black)."""
    want = bytes(BORDER)
    for y in range(21, shot.height):
        row = shot.raw[y * shot.width * 3:(y + 1) * shot.width * 3]
        x = 0
        while x < shot.width:
            if row[x * 3:x * 3 + 3] != want:
                x += 1
                continue
            start = x
            while x < shot.width and row[x * 3:x * 3 + 3] == want:
                x += 1
            if x - start == WIDTH:
                top = y - 21
                above = shot.raw[(top * shot.width + start + 1) * 3:
                                 (top * shot.width + start + WIDTH - 1) * 3]
                if above == want * (WIDTH - 2):
                    return start, top
    return None


class MapWalkTest(unittest.TestCase):
    def setUp(self):
        self.server = DemoServer(SERVER)
        self.client = Client(BINARY, self.server.port)

    def tearDown(self):
        self.client.stop()
        self.server.stop()

    def test_clicks_on_the_map_walk(self):
        c = self.client
        self.assertTrue(c.wait_for_text("By what name are you known?"))
        c.type_line("mapper")
        self.assertTrue(c.wait_for_text("Password"))
        c.type_line("secret")
        self.assertTrue(c.wait_for_text("Town Square"))
        shot = wait_for_screen(c, find_map)
        corner = find_map(shot)
        self.assertIsNotNone(corner, "no map display on screen")
        # The renderer starts one pixel in and 22 down; the window's centre
        # is the player's room.
        left, top = corner[0] + 1, corner[1] + 22
        centre = MAP // 2
        c.click(left + centre, top + 10)  # north
        self.assertTrue(c.wait_for_text("North Gate"))
        c.click(left + MAP - 8, top + centre)  # east
        self.assertTrue(c.wait_for_text("Cobbled Street"))
        c.click(left + centre, top + 10)  # north: the town wall
        self.assertTrue(c.wait_for_text("Alas, you cannot go that way."))
        c.click(left + centre, top + centre)  # the player's own room: nothing
        # The clicks left the keyboard with the command line.
        c.type_line("look", refocus=False)
        self.assertTrue(c.wait_for_text("Cobbled Street", count=2))
        self.assertEqual(c.text().count("Alas"), 1)

    def test_the_server_flashes_the_map(self):
        c = self.client
        self.assertTrue(c.wait_for_text("By what name are you known?"))
        c.type_line("flasher")
        self.assertTrue(c.wait_for_text("Password"))
        c.type_line("secret")
        self.assertTrue(c.wait_for_text("Town Square"))
        x, y = find_map(wait_for_screen(c, find_map))

        def border(rgb):
            return lambda shot: shot.raw[(y * shot.width + x + 5) * 3:
                                         (y * shot.width + x + 5) * 3 + 3] == bytes(rgb)
        c.type_line("config automap flash")  # the demo server sends it back as a tag
        self.assertTrue(border((255, 255, 255))(wait_for_screen(c, border((255, 255, 255)))))
        self.assertTrue(border((0, 0, 0))(wait_for_screen(c, border((0, 0, 0)))))
        self.assertTrue(border(BORDER)(wait_for_screen(c, border(BORDER))))


if __name__ == "__main__":
    unittest.main(verbosity=2)
