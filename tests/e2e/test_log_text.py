"""End to end: saving the scrollback as a plain-text log through the real
file dialog. The name typed chooses the format: ".txt" gives plain text
even while the dialog's filter still says HTML."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import connect  # noqa: E402
from test_commands import home_without_sound  # noqa: E402
from test_menus import save_in_dialog  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")


class PlainTextLogTest(unittest.TestCase):
    def save_as(self, client, path):
        """File / Save Logfile, the name typed into the dialog."""
        client.press("alt+f s")
        self.assertTrue(save_in_dialog("Save Logfile", path))

    def test_a_txt_name_saves_plain_text(self):
        server, client = connect(self, BINARY, home=home_without_sound())
        client.window()
        server.send(b"\x1b[1;31ma < b & c\x1b[0m and the rest\r\nsecond line\r\n")
        self.assertTrue(client.wait_for_text("second line"))
        folder = tempfile.mkdtemp(prefix="varnholm-log-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", folder]))
        path = os.path.join(folder, "session.txt")
        self.save_as(client, path)
        self.assertTrue(client.wait_for_text("Plain text log saved to file '%s'." % path))
        with open(path, "rb") as f:
            text = f.read()
        self.assertNotIn(b"<", text.replace(b"a < b", b""))  # no markup
        self.assertIn(b"\na < b & c and the rest\nsecond line\n", text)
        self.assertEqual(os.listdir(folder), ["session.txt"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
