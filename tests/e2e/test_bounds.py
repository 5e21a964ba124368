"""End to end: the limits that keep a hostile server from growing the client
hold against the real client, and the settings it saves lose nothing."""
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import Client, ScriptedServer, connect, wait_for_screen, wait_until  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
MAX_NEW_PROFILES = 16
MAX_FLASHES = 32


def tag(name, args=b""):
    return b";s" + name + b";" + args + b";e" + name + b";"


def config_dir(client):
    return os.path.join(client.home, "Library", "Varnholm")


class ProfileBoundTest(unittest.TestCase):
    KEEPER = (b"<single_config>\n    <name>Keeper</name>\n"
              b"    <automap_size>33</automap_size>\n</single_config>\n")

    def test_a_thousand_new_names_and_a_hundred_identifiers(self):
        # A player who played here before: the storm must not touch the file.
        home = tempfile.mkdtemp(prefix="varnholm-home-")
        os.makedirs(os.path.join(home, "Library", "Varnholm"), mode=0o700)
        keeper_path = os.path.join(home, "Library", "Varnholm", "Keeper.cfg")
        with open(keeper_path, "wb") as f:
            f.write(self.KEEPER)
        server, client = connect(self, BINARY, home=home)

        names = [b"Intruder%04d" % i for i in range(1000)]
        server.send(b"".join(tag(b"login", n + b"\n") for n in names))
        uuids = [b"%032x" % (0xabc000 + i) for i in range(100)]
        server.send(b"".join(tag(b"uuid", u) for u in uuids))
        server.send(tag(b"login", b"Keeper\n") + b"storm over\r\n")
        self.assertTrue(client.wait_for_text("storm over"))
        self.assertEqual(client.title(), "Varnholm - Player Keeper")
        self.assertEqual(client.text().count("new players in this connection"), 1,
                         "the player is told once")

        client.type_line("//quit")
        self.assertEqual(client.wait_exit(), 0)
        files = sorted(os.listdir(config_dir(client)))
        new = [f for f in files if f.startswith("Intruder")]
        self.assertEqual(new, ["Intruder%04d.cfg" % i for i in range(MAX_NEW_PROFILES)])
        others = set(files) - set(new)
        self.assertLessEqual({"Keeper.cfg", "varnholm.cfg"}, others)
        self.assertLessEqual(others, {"Keeper.cfg", "varnholm.cfg", "sound_version.cfg",
                                      "soundpack", "updates"}, "no temporary file left")
        with open(os.path.join(config_dir(client), "varnholm.cfg"), "rb") as f:
            system = f.read()
        self.assertIn(b"<uuid>" + uuids[-1] + b"</uuid>", system)
        self.assertIn(b"<curr_config>Keeper</curr_config>", system)
        with open(keeper_path, "rb") as f:
            keeper = f.read()
        self.assertIn(b"<automap_size>33</automap_size>", keeper, "the player's own setting stays")


class ColorFlashBoundTest(unittest.TestCase):
    RED, BLUE, BOTH = (128, 0, 0), (0, 0, 128), (128, 0, 128)

    def flash(self, colour):
        # Holds the colour for about half an hour of ticks.
        return tag(b"event", b"colorflash %s %s 100000" % (colour, colour))

    def test_a_new_flash_beyond_the_limit_replaces_the_oldest(self):
        server, client = connect(self, BINARY)
        server.send(tag(b"login", b"Arden\n") + b"logged in\r\n")
        self.assertTrue(client.wait_for_text("logged in"))
        # The oldest flash is the only red one; the background shows the
        # largest channel of all flashes running.
        server.send(self.flash(b"800000") + self.flash(b"000080") * (MAX_FLASHES - 1))

        def area(rgb):
            return lambda shot: len(shot.pixels(rgb)) > 20000
        shot = wait_for_screen(client, area(self.BOTH))
        self.assertGreater(len(shot.pixels(self.BOTH)), 20000, "all 32 flashes run")
        self.assertNotIn("colour flashes at once", client.text())

        server.send(self.flash(b"000080"))
        shot = wait_for_screen(client, area(self.BLUE))
        self.assertGreater(len(shot.pixels(self.BLUE)), 20000, "the red flash gave way")
        self.assertEqual(shot.pixels(self.BOTH), [])

        server.send(self.flash(b"000080") * 500 + b"flashed\r\n")
        self.assertTrue(client.wait_for_text("flashed"))
        self.assertEqual(client.text().count("colour flashes at once"), 1)


class StatusReportBoundTest(unittest.TestCase):
    """A server that stops reading while it changes the client's settings
    again and again: one report waits in the send queue, not one a change."""

    # Enough typed lines (about 4.9 MB) to fill what the system buffers for
    # a peer that reads nothing (at most 4 MiB of send buffer on Linux, plus
    # the small receive buffer), so that later lines wait in the client's
    # own queue.
    FILL_LINES = 1000

    def setUp(self):
        self.server = ScriptedServer()
        self.addCleanup(self.server.close)
        self.server.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        self.client = Client(BINARY, self.server.port)
        self.addCleanup(self.client.stop)
        self.server.accept()
        self.server.read_line()

    def paste_lines(self, line, count):
        """Pastes `line` and presses Return `count` times, fifty at a time,
        each fifty once the client has echoed the ones before."""
        # In the foreground, so that it ends with the test and holds no
        # output of the test runner open.
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "primary"], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(owner.wait)
        self.addCleanup(owner.kill)
        owner.stdin.write(line.encode())
        owner.stdin.close()
        selected = lambda: subprocess.run(["xclip", "-o", "-selection", "primary"],  # noqa: E731
                                          capture_output=True).stdout == line.encode()
        self.assertTrue(wait_until(selected), "the line is ready to paste")
        echo = ">" + line + "<"
        for done in range(0, count, 50):
            self.client.focus()
            subprocess.run(["xdotool", "key", "--delay", "2"] + ["ctrl+v", "Return"] * 50,
                           check=True)
            self.assertTrue(self.client.wait_for_text(echo, count=done + 50),
                            "%d lines echoed" % self.client.text().count(echo))

    def test_one_report_waits_while_the_server_reads_nothing(self):
        server, client = self.server, self.client
        server.send(tag(b"login", b"Arden\n"))
        self.assertTrue(server.next_line().startswith(b"vylstatus "))
        fill = "say " + "x" * 4900
        self.paste_lines(fill, self.FILL_LINES)

        # One change every 50 ms, the pace of a server at work: each lands in
        # a tick of its own. The last turns the hint buttons on.
        for i in range(40):
            server.send(tag(b"config", b"hint_buttons " + (b"disable" if i % 2 == 0 else b"enable")))
            time.sleep(0.05)
        server.send(b"changes sent\r\n")
        self.assertTrue(client.wait_for_text("changes sent"))
        self.assertTrue(client.wait_for_text("not reading what the client sends"))
        client.type_line("marker")

        waiting = [line for line in server.lines_before(b"marker", timeout=120)
                   if line.startswith(b"vylstatus")]
        self.assertEqual(len(waiting), 1, "one report waited in the queue")
        newest = server.next_line()
        self.assertTrue(newest.startswith(b"vylstatus "), newest)
        self.assertEqual(newest[10 + 3:10 + 4], b"1", "the report that follows has the newest settings")
        self.assertEqual(client.text().count("not reading what the client sends"), 1)


if __name__ == "__main__":
    unittest.main()
