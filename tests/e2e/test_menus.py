"""End to end: the menu bar, the confirmation dialogs and saving the log,
driven with the keyboard through the toolkit's own menus and dialogs."""
import ctypes
import ctypes.util
import os
import stat
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import connect, sent_before_marker, wait_until  # noqa: E402
from test_commands import DEFAULT_REPORT, home_without_sound  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
FORCED_LOGOFF = [b"", b"recall", b"quit -f", b"recall", b"quit -f"]


def find_visible(name):
    # Each test has its own client on the X server; the toolkit's file dialog
    # carries no process id, so windows are found by their title alone.
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                          capture_output=True, text=True).stdout.split()


def visible_window(name, pid=None):
    """The X window of one of the client's visible windows titled `name`."""
    return wait_until(lambda: (find_visible(name) or [None])[0], interval=0.05)


def gone(name, pid=None):
    return wait_until(lambda: not find_visible(name))


def save_in_dialog(title, path):
    """Types path into the file dialog titled `title` and presses Return
    until the dialog goes; False if it never came or never went."""
    dialog = visible_window(title)
    if not dialog:
        return False
    subprocess.run(["xdotool", "windowfocus", "--sync", dialog], capture_output=True)
    subprocess.run(["xdotool", "type", "--delay", "15", path], check=True)

    # The dialog ignores Return while it is still looking through the
    # folder typed: press it until the dialog goes.
    def accepted():
        if find_visible(title):
            subprocess.run(["xdotool", "key", "--window", dialog, "Return"], check=True)
            return False
        return True
    return wait_until(accepted, interval=0.5)


def keys_to(window, *keys):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True)
    subprocess.run(["xdotool", "key", "--window", window] + list(keys), check=True)


def close_box(window):
    """What a window manager sends for the title bar's close box: the
    WM_DELETE_WINDOW message of the window's WM_PROTOCOLS."""
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = x.XOpenDisplay(None)
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x.XFlush(display)
    x.XCloseDisplay(display)


class MenuTest(unittest.TestCase):
    def start(self, extra_env=None):
        self.server, self.client = connect(self, BINARY, home=home_without_sound(),
                                           extra_env=extra_env)
        self.client.window()

    def login(self):
        self.server.send(b";slogin;Arden\n;elogin;")
        self.assertEqual(self.server.next_line(), DEFAULT_REPORT)

    def sent(self):
        return sent_before_marker(self.client, self.server)

    def menu(self, position, item_key):
        """Opens the menu at `position` (0: "&File", -1: "&Help") and picks an item by its
        mnemonic. The arrows walk from "&File" rather than each menu's own
        mnemonic: "&Preferences" and "&Popups" share theirs (and F10 is the
        game's function key)."""
        # Counted from the right past "&Popups": a menu whose only item is
        # disabled stops the arrow keys.
        steps = ["Right"] * position if position >= 0 else ["Left"] * -position
        self.client.press(" ".join(["alt+f"] + steps + [item_key]))

    def test_menu_switch_changes_the_setting_and_tells_the_server(self):
        self.start()
        self.login()
        self.menu(1, "s")  # Preferences / Status Bar
        off = self.server.next_line()
        self.assertTrue(off.startswith(b"vylstatus "), off)
        self.assertNotEqual(off, DEFAULT_REPORT)
        self.menu(1, "s")
        self.assertEqual(self.server.next_line(), DEFAULT_REPORT)
        self.assertEqual(self.sent(), [])

    def test_close_box_while_logged_in_asks_and_logoff_sends_the_logoff(self):
        self.start()
        self.login()
        close_box(self.client.window())
        self.assertEqual(self.server.next_line(), b"quit -check")
        dialog = visible_window("Logoff Warning", self.client.proc.pid)
        self.assertTrue(dialog)
        keys_to(dialog, "alt+l")
        self.assertEqual([self.server.next_line() for _ in FORCED_LOGOFF], FORCED_LOGOFF)
        self.assertTrue(gone("Logoff Warning", self.client.proc.pid))
        self.assertTrue(self.client.alive())
        # Cancel keeps the program running and connected.
        close_box(self.client.window())
        self.assertEqual(self.server.next_line(), b"quit -check")
        keys_to(visible_window("Logoff Warning", self.client.proc.pid), "Escape")
        self.assertTrue(gone("Logoff Warning", self.client.proc.pid))
        self.assertEqual(self.sent(), [])
        # "Exit Program" ends it.
        close_box(self.client.window())
        self.assertEqual(self.server.next_line(), b"quit -check")
        keys_to(visible_window("Logoff Warning", self.client.proc.pid), "alt+e")
        self.assertEqual(self.client.wait_exit(), 0)

    def test_close_box_before_login_ends_the_program_without_asking(self):
        self.start()
        close_box(self.client.window())
        self.assertEqual(self.client.wait_exit(), 0)
        self.assertIsNone(self.server.next_line(timeout=1))

    def test_save_and_quit_while_logged_in_asks_its_own_question(self):
        self.start()
        self.login()
        self.menu(0, "q")
        dialog = visible_window("Save and Leave Varnholm\\?", self.client.proc.pid)
        self.assertTrue(dialog)
        keys_to(dialog, "alt+s")
        self.assertEqual([self.server.next_line() for _ in FORCED_LOGOFF], FORCED_LOGOFF)
        self.assertTrue(self.client.alive())

    def test_disconnect_dialog_logoff_echoes_only_the_last_quit(self):
        self.start()
        self.login()
        self.menu(0, "d")
        dialog = visible_window("Disconnect Warning", self.client.proc.pid)
        keys_to(dialog, "alt+l")
        self.assertEqual([self.server.next_line() for _ in range(5)],
                         [b"", b"recall", b"quit", b"recall", b"quit"])
        self.assertTrue(self.client.wait_for_text(">quit<"))
        self.assertNotIn(">recall<", self.client.text())

    def test_save_logfile_through_the_file_dialog(self):
        self.start()
        self.server.send(b"\x1b[1;31ma < b & c\x1b[0m and the rest\r\n")
        self.assertTrue(self.client.wait_for_text("and the rest"))
        folder = tempfile.mkdtemp(prefix="varnholm-log-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", folder]))
        path = os.path.join(folder, "session.html")
        self.menu(0, "s")
        self.assertTrue(save_in_dialog("Save Logfile", path))
        self.assertTrue(self.client.wait_for_text("HTML log saved to file '%s'." % path))
        with open(path, "rb") as f:
            html = f.read()
        self.assertTrue(html.startswith(b"<!DOCTYPE HTML PUBLIC"), html[:80])
        self.assertIn(b"<span class=\"bred\">a &lt; b &amp; c</span>", html)
        self.assertTrue(html.endswith(b"\n</tt></pre></body>\n</html>\n"))
        self.assertEqual(os.listdir(folder), ["session.html"])

    def start_with_browser(self, help_host):
        """Starts the client with an "xdg-open" that writes down its
        arguments; returns the file it writes them to."""
        bin_dir = tempfile.mkdtemp(prefix="varnholm-bin-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", bin_dir]))
        record = os.path.join(bin_dir, "opened")
        opener = os.path.join(bin_dir, "xdg-open")
        with open(opener, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$#\" \"$@\" > %s.part && mv %s.part %s\n"
                    % (record, record, record))
        os.chmod(opener, stat.S_IRWXU)
        self.start({"PATH": bin_dir + ":" + os.environ["PATH"], "VARNHOLM_HELP_HOST": help_host})
        return record

    def test_help_menu_link_reaches_the_browser_as_one_argument(self):
        record = self.start_with_browser("help.example.org")
        self.menu(-2, "o")  # Online Info / Socials
        self.assertTrue(wait_until(lambda: os.path.exists(record)))
        with open(record) as f:
            self.assertEqual(f.read(), "1\nhttp://help.example.org:8080/socials\n")
        self.assertTrue(self.client.wait_for_text(
            "\n\n\nOpening the Varnholm Social list in your web browser...\n"))

    def test_a_link_without_a_host_says_sorry_and_opens_nothing(self):
        record = self.start_with_browser(":8080")
        self.menu(-2, "o")  # Online Info / Socials
        self.assertTrue(self.client.wait_for_text(
            "\n\nSorry, but I can't seem open your browser.\n\nhttp://:8080/socials\n\n"),
            self.client.text())
        self.assertNotIn("Opening the Varnholm Social list", self.client.text())
        self.assertFalse(os.path.exists(record))

    def test_file_and_help_items_that_explain_themselves(self):
        self.start()
        self.menu(0, "c")  # Connect
        self.assertTrue(self.client.wait_for_text("You are already connected to the server."))
        self.menu(0, "l")  # Clear Scrollback
        self.assertTrue(self.client.wait_for_text("Scrollback cleared."))
        self.menu(-1, "b")  # Help / Basic Commands
        self.assertTrue(self.client.wait_for_text(
            "Sorry, but in-game help isn't available until after you have logged in."))
        # Connected but not logged in: no dialog, the connection just ends.
        self.menu(0, "d")
        self.assertTrue(self.client.wait_for_text("Disconnecting."))
        self.assertIsNone(self.server.next_line())
        self.menu(0, "d")
        self.assertTrue(self.client.wait_for_text("You are not connected to the server."))
        self.menu(-1, "b")
        self.assertTrue(self.client.wait_for_text(
            "You must be connected to the server to view the in-game help."))

    def test_check_for_updates_asks_the_server_or_says_why_not(self):
        self.start()
        rule = "\n" + "=-" * 26 + "="
        # The answer starts a line of its own in default colours.
        self.client.type_line("//echo marker")
        self.menu(-1, "c")  # Help / Check for Updates
        self.assertTrue(self.client.wait_for_text(
            "marker\n\n" + rule + "\n\nSorry, you must be logged in to check for updates.\n"
            + rule + "\n"), repr(self.client.text()[-400:]))
        self.login()
        # Whatever the build, the server is asked: its answer tells.
        self.menu(-1, "c")
        self.assertEqual(self.server.next_line(), b"update")
        self.assertEqual(self.sent(), [])

    def test_help_and_version_commands(self):
        self.start()
        self.client.type_line("//version")
        self.assertTrue(self.client.wait_for_text("Unable to retrieve server version."))
        self.assertIn("Varnholm Client Version: 1.093-mac", self.client.text())
        self.client.type_line("//help")
        self.assertTrue(self.client.wait_for_text("Control M         - toggle automap window"))
        self.assertNotIn("F1-F12", self.client.text())
        self.login()
        self.client.type_line("//version")
        self.assertEqual(self.server.next_line(), b"version")
        self.client.type_line("//help")
        self.assertTrue(self.client.wait_for_text("F1-F12            - trigger aliases"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
