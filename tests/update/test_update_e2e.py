"""End to end: the real client is told by its server to update, downloads a
copy and its signature from a web site on loopback, and runs the copy at its
next start only when the signature verifies against the key it was built
with. The copies are a small script that records its arguments and the
client itself."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from client_harness import Client, DemoServer, ScriptedServer, wait_until  # noqa: E402
from test_menus import close_box  # noqa: E402

SIGNED_BINARY = os.environ.get("VARNHOLM_UPDATE_BINARY", "build/varnholm_signed_updates")
NOKEY_BINARY = os.environ.get("VARNHOLM_NOKEY_BINARY", "build/varnholm_no_update_key")
KEY = os.environ.get("VARNHOLM_UPDATE_KEY", "build/tests/update/test-update.key")
DEMO_SERVER = os.environ.get("VARNHOLM_DEMO_SERVER", "build/varnholm-demo-server")
SIGN = os.environ.get("VARNHOLM_SIGN_TOOL", os.path.join(HERE, "..", "..", "scripts", "sign-update"))
with open(os.path.join(HERE, "..", "..", "client", "update", "RELEASE")) as _f:
    RELEASE = int(_f.read().strip())  # the client's own release number
OTHER_KEY_DIR = tempfile.mkdtemp(prefix="varnholm-other-key-")
OTHER_KEY = os.path.join(OTHER_KEY_DIR, "other.key")


class WebSite:
    """http_test_server.py serving a temporary folder."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="varnholm-site-")
        self.log = os.path.join(self.root, ".requests.log")
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "http_test_server.py"), self.root, self.log],
            stdout=subprocess.PIPE)
        self.port = int(self.proc.stdout.readline())

    def publish(self, name, data, sign_with=KEY, cut=0, release=RELEASE):
        """Puts data on the site as name, signed with sign_with (None: no
        signature) as release `release`; cut bytes are removed from its end
        after signing."""
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        if sign_with:
            subprocess.run([SIGN, sign_with, path, str(release)], check=True)
        if cut:
            with open(path, "wb") as f:
                f.write(data[:-cut])

    def requests(self):
        try:
            with open(self.log) as f:
                return f.read().split()
        except FileNotFoundError:
            return []

    def release(self):
        """Lets the held downloads finish."""
        open(os.path.join(self.root, ".release"), "w").close()

    def close(self):
        self.release()
        self.proc.terminate()
        self.proc.wait()
        self.proc.stdout.close()
        shutil.rmtree(self.root, ignore_errors=True)


def config_dir(home):
    return os.path.join(home, "Library", "Varnholm")


def slot_file(home, slot):
    return os.path.join(config_dir(home), "updates", "VarnholmUpdate%d.exe" % slot)


def slot_state(home, slot):
    try:
        with open(os.path.join(config_dir(home), "varnholm.cfg")) as f:
            text = f.read()
    except FileNotFoundError:
        return None
    key = "<autoupdate_executable%d_state>" % slot
    start = text.find(key)
    return None if start < 0 else int(text[start + len(key):text.index("<", start + len(key))])


def marker_script(marker):
    return ("#!/bin/sh\n"
            "# A stand-in for a downloaded copy of the client: it records the\n"
            "# arguments it was started with.\n"
            "for a in \"$@\"; do printf '%%s\\n' \"$a\"; done > '%s'\n"
            "exit 7\n" % marker).encode()


def autoupdate(payload):
    return b";sautoupdate;" + payload + b";eautoupdate;"


def dialog_window(pid):
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name",
                          "^Software Update$"], capture_output=True, text=True).stdout
    return out.split()[0] if out.split() else None


def dialog_visible(pid):
    return dialog_window(pid) is not None


class UpdateTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        subprocess.run([SIGN, "--keygen", OTHER_KEY], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(OTHER_KEY_DIR, ignore_errors=True)

    def setUp(self):
        self.site = WebSite()
        self.server = ScriptedServer()
        self.home = tempfile.mkdtemp(prefix="varnholm-home-")
        self.marker = os.path.join(self.home, "ran.txt")
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            if client.proc.poll() is None:
                client.proc.kill()
                client.proc.wait()
            client.stderr.close()
        self.server.close()
        self.site.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def start(self, binary=SIGNED_BINARY):
        """Starts the client in the test's home; returns it once it has
        identified itself to the server (None when it did not connect)."""
        client = Client(binary, self.server.port, home=self.home,
                        extra_env={"VARNHOLM_WEB_HOST": "127.0.0.1:%d" % self.site.port})
        self.clients.append(client)
        try:
            self.server.accept(timeout=30)
        except OSError:
            return None
        line = self.server.next_line()
        return client if line and line.startswith(b"_vyClient ") else None

    def halt(self, client):
        client.proc.kill()
        client.proc.wait()
        self.server.close_client()

    def start_copy(self, binary=SIGNED_BINARY):
        """Starts the client where a copy may be run instead: returns the
        exit status when the client process ended by itself, else None
        after it connected as the installed copy."""
        client = Client(binary, self.server.port, home=self.home,
                        extra_env={"VARNHOLM_WEB_HOST": "127.0.0.1:%d" % self.site.port})
        self.clients.append(client)
        ended = wait_until(lambda: client.proc.poll() is not None or self.server_has_client(), 30)
        self.assertTrue(ended)
        return client.proc.poll()

    def server_has_client(self):
        self.server.listener.settimeout(0.05)
        try:
            self.server.conn, _ = self.server.listener.accept()
            return True
        except OSError:
            return False

    def ran(self):
        try:
            with open(self.marker) as f:
                return f.read()
        except FileNotFoundError:
            return None

    def download(self, client, payload, expect_good):
        self.server.send(autoupdate(payload))
        want = 2 if expect_good else 0
        name = payload.split()[0].decode()
        self.assertTrue(wait_until(lambda: "/" + name + ".sig" in self.site.requests()),
                        self.site.requests())
        if expect_good:
            self.assertTrue(wait_until(lambda: slot_state(self.home, 1) == want))

    def test_a_signed_copy_is_downloaded_and_run_at_the_next_start(self):
        self.site.publish("client/v2.exe", marker_script(self.marker))
        client = self.start()
        self.assertIsNotNone(client)
        self.download(client, b"client/v2.exe", expect_good=True)
        self.assertFalse(dialog_visible(client.proc.pid))
        self.halt(client)
        self.assertEqual(self.start_copy(), 7)
        self.assertEqual(self.ran(), "-n\n")
        self.assertEqual(slot_state(self.home, 1), 3)
        # The copy ran once: the following start is the installed client.
        self.assertIsNone(self.start_copy())
        self.assertEqual(slot_state(self.home, 1), 0)

    def test_prefer_shows_the_dialog_and_restarts_into_the_copy(self):
        self.site.publish("client/v2.exe", marker_script(self.marker))
        client = self.start()
        self.assertIsNotNone(client)
        self.server.send(autoupdate(b"client/v2.exe prefer"))
        self.assertTrue(wait_until(lambda: dialog_visible(client.proc.pid)
                                   or client.proc.poll() is not None))
        self.assertEqual(client.wait_exit(), 7)
        self.assertEqual(self.ran(), "-n\n")

    def test_force_runs_the_copy_as_soon_as_it_is_verified(self):
        self.site.publish("client/v2.exe", marker_script(self.marker))
        client = self.start()
        self.assertIsNotNone(client)
        self.server.send(autoupdate(b"client/v2.exe force"))
        self.assertEqual(client.wait_exit(), 7)
        self.assertEqual(self.ran(), "-n\n")
        self.assertEqual(slot_state(self.home, 1), 3)

    def test_closing_the_dialog_of_a_forced_update_saves_and_runs_nothing(self):
        self.site.publish("client/v2.exe", marker_script(self.marker))
        client = self.start()
        self.assertIsNotNone(client)
        self.server.send(b";slogin;Arden\n;elogin;;sconfig;exp_bar disable;econfig;")
        report = self.server.next_line()
        self.assertTrue(report.startswith(b"vylstatus "), report)
        profile = os.path.join(config_dir(self.home), "Arden.cfg")
        self.assertFalse(os.path.exists(profile))  # saved only at the exit
        self.server.send(autoupdate(b"held/client/v2.exe force"))
        dialog = wait_until(lambda: dialog_window(client.proc.pid))
        self.assertTrue(dialog)
        self.assertTrue(wait_until(lambda: "/held/client/v2.exe" in self.site.requests()))
        # Half the copy is in the slot when the player closes the dialog.
        close_box(dialog)
        self.assertEqual(client.wait_exit(), 0)
        with open(profile) as f:
            self.assertIn("<exp_display>0</exp_display>", f.read())
        self.assertEqual(slot_state(self.home, 1), 0)
        self.site.release()
        self.assertIsNone(self.start_copy())
        self.assertIsNone(self.ran())
        self.assertEqual(slot_state(self.home, 1), 0)

    def test_the_client_itself_runs_from_a_slot_and_says_so(self):
        with open(SIGNED_BINARY, "rb") as f:
            self.site.publish("client/varnholm", f.read())
        client = self.start()
        self.assertIsNotNone(client)
        self.download(client, b"client/varnholm", expect_good=True)
        self.halt(client)
        self.assertIsNone(self.start_copy())
        copy = self.clients[-1]
        self.assertTrue(copy.wait_for_text("started from update slot 1"), copy.text())
        self.assertIn("version 1.093-mac", copy.text())
        self.assertEqual(slot_state(self.home, 1), 3)

    def test_bad_copies_never_run(self):
        script = marker_script(self.marker)
        cases = [
            ("unsigned", None, 0),
            ("signed with another key", OTHER_KEY, 0),
            ("truncated after signing", KEY, 20),
        ]
        for what, key, cut in cases:
            with self.subTest(what):
                name = "client/%s.exe" % what.replace(" ", "-")
                self.site.publish(name, script, sign_with=key, cut=cut)
                client = self.start()
                self.assertIsNotNone(client)
                self.server.send(autoupdate(name.encode() + b" prefer"))
                # The dialog comes and goes when the download has failed.
                self.assertTrue(wait_until(lambda: dialog_visible(client.proc.pid)))
                self.assertTrue(wait_until(lambda: not dialog_visible(client.proc.pid)))
                self.assertTrue(client.alive())
                self.assertFalse(os.path.exists(slot_file(self.home, 1)))
                self.assertEqual(slot_state(self.home, 1), 0)
                self.halt(client)
                self.assertIsNone(self.start_copy())
                self.halt(self.clients[-1])
                self.assertIsNone(self.ran())

    def test_only_copies_of_this_release_or_later_run(self):
        script = marker_script(self.marker)
        self.site.publish("client/older.exe", script, release=RELEASE - 1)
        client = self.start()
        self.assertIsNotNone(client)
        self.server.send(autoupdate(b"client/older.exe"))
        self.assertTrue(client.wait_for_text(
            "The update offered is release %d, older than this client's release %d; "
            "it is not installed." % (RELEASE - 1, RELEASE)), client.text())
        self.assertTrue(client.alive())
        self.assertFalse(os.path.exists(slot_file(self.home, 1)))
        self.halt(client)
        self.assertIsNone(self.start_copy())
        self.halt(self.clients[-1])
        self.assertIsNone(self.ran())

        self.site.publish("client/later.exe", script, release=RELEASE + 1)
        client = self.start()
        self.download(client, b"client/later.exe", expect_good=True)
        self.halt(client)
        self.assertEqual(self.start_copy(), 7)
        self.assertEqual(self.ran(), "-n\n")

    def test_a_client_without_a_key_never_downloads_nor_runs(self):
        self.site.publish("client/v2.exe", marker_script(self.marker))
        # A good copy from a client with a key...
        client = self.start()
        self.download(client, b"client/v2.exe", expect_good=True)
        self.halt(client)
        before = len(self.site.requests())
        # ...is not run by one without.
        self.assertIsNone(self.start_copy(NOKEY_BINARY))
        plain = self.clients[-1]
        self.assertIsNone(self.ran())
        self.assertEqual(slot_state(self.home, 1), 0)
        self.server.next_line()
        self.server.send(autoupdate(b"client/v2.exe force"))
        self.assertTrue(plain.wait_for_text("Software updates are turned off"))
        self.assertEqual(len(self.site.requests()), before)
        self.assertTrue(plain.alive())


class DemoWorldUpdateTest(unittest.TestCase):
    """What ./scripts/play sets up: the demo world names the signed client
    on its web site, and the menu's "Check for Updates" fetches it."""

    def setUp(self):
        self.site = WebSite()
        self.addCleanup(self.site.close)
        with open(SIGNED_BINARY, "rb") as f:
            self.site.publish("client/varnholm", f.read())
        # The demo world offers the copy at that path of the web site.
        self.world = DemoServer(DEMO_SERVER, "client/varnholm")
        self.addCleanup(self.world.stop)
        self.home = tempfile.mkdtemp(prefix="varnholm-home-")
        self.addCleanup(shutil.rmtree, self.home, True)

    def start(self, transcript):
        transcript = os.path.join(self.home, transcript)
        client = Client(SIGNED_BINARY, self.world.port, home=self.home,
                        extra_env={"VARNHOLM_WEB_HOST": "127.0.0.1:%d" % self.site.port,
                                   "VARNHOLM_TRANSCRIPT": transcript})
        client.transcript = transcript
        self.addCleanup(self.stop, client)
        return client

    @staticmethod
    def stop(client):
        if client.proc.poll() is None:
            client.proc.kill()
            client.proc.wait()
        client.stderr.close()

    def test_check_for_updates_in_the_demo_world_and_start_the_copy(self):
        client = self.start("installed.txt")
        self.assertTrue(client.log_in_to_demo("Tester"), client.text())
        client.press("alt+f Left c")  # Help / Check for Updates: "update"
        self.assertTrue(client.wait_for_text("A newer client is on its way."), client.text())
        self.assertTrue(wait_until(lambda: slot_state(self.home, 1) == 2, 120))
        self.assertIn("/client/varnholm.sig", self.site.requests())
        self.assertTrue(client.alive())
        self.stop(client)
        copy = self.start("copy.txt")
        self.assertTrue(copy.wait_for_text("started from update slot 1"), copy.text())
        self.assertIn("This is the downloaded copy of the client, version 1.093-mac", copy.text())
        self.assertEqual(slot_state(self.home, 1), 3)
        self.assertTrue(copy.log_in_to_demo("Tester"), copy.text())


if __name__ == "__main__":
    unittest.main()
