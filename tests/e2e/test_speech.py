"""End to end: the real client speaking through a private speech-dispatcher.

The dispatcher runs with a configuration of its own whose only voice is a
shell command: it writes each message to `started` when it begins and to
`spoken` when it is done, and takes its time over any message that says
"slowly", so that a stop has something to interrupt. No sound card is used
(ALSA's null device stands in). The client finds the dispatcher through
SPEECHD_ADDRESS and talks to a scripted server on loopback."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from client_harness import connect, sent_before_marker, wait_until  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")

IAC, WILL, WONT, DO, DONT, ECHO = 255, 251, 252, 253, 254, 1

# The voice. speech-dispatcher puts the message in place of the first $DATA
# only, so the command keeps it in a variable.
VOICE = ("T=\\'$DATA\\'; printf '%s\\\\n' \\\"$T\\\" >> {dir}/started; "
         "case \\\"$T\\\" in *slowly*) sleep 60;; esac; "
         "printf '%s\\\\n' \\\"$T\\\" >> {dir}/spoken")


class PrivateSpeechDispatcher:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="varnholm-speech-")
        conf = os.path.join(self.dir, "conf")
        os.makedirs(os.path.join(conf, "modules"))
        os.makedirs(os.path.join(self.dir, "log"))
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "alsa"\n'
                    'AddModule "recorder" "sd_generic" "recorder.conf"\n'
                    "DefaultModule recorder\n")
        with open(os.path.join(conf, "modules", "recorder.conf"), "w") as f:
            f.write('GenericExecuteSynth "%s"\n' % VOICE.format(dir=self.dir))
            f.write('AddVoice "en" "MALE1" "x"\n')
        asound = os.path.join(self.dir, "asound.conf")
        with open(asound, "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type null }\n")
        self.socket = os.path.join(self.dir, "sock")
        env = dict(os.environ, ALSA_CONFIG_PATH=asound)
        self.log = open(os.path.join(self.dir, "daemon.log"), "wb")
        # -s: stay in the foreground; -t 0: never exit for lack of clients.
        self.proc = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-c", "unix_socket",
             "-S", self.socket, "-L", os.path.join(self.dir, "log")],
            env=env, stdout=self.log, stderr=self.log, start_new_session=True)
        if not wait_until(lambda: os.path.exists(self.socket)):
            self.stop()
            raise AssertionError("speech-dispatcher did not start")
        self.address = "unix_socket:" + self.socket

    def _read(self, name):
        try:
            with open(os.path.join(self.dir, name), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def spoken(self):
        return self._read("spoken")

    def started(self):
        return self._read("started")

    def stop(self):
        # The whole session: the daemon, its output module and a voice that
        # may still be taking its time.
        try:
            os.killpg(self.proc.pid, 9)
        except ProcessLookupError:
            pass
        self.proc.wait()
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


@unittest.skipUnless(shutil.which("speech-dispatcher"), "speech-dispatcher is not installed")
class SpeechTest(unittest.TestCase):
    def setUp(self):
        self.speech = PrivateSpeechDispatcher()
        self.addCleanup(self.speech.stop)
        self.server, self.client = connect(
            self, BINARY, extra_env={"SPEECHD_ADDRESS": self.speech.address})
        # Control-T switches speaking on; the marker line shows the key was
        # taken before anything the server sends next.
        self.client.press("ctrl+t")
        self.assertEqual(sent_before_marker(self.client, self.server), [])

    def wait_spoken(self, needle):
        self.assertTrue(wait_until(lambda: needle in self.speech.spoken()),
                        "%r never spoken; heard %r" % (needle, self.speech.spoken()))

    def test_server_lines_are_spoken_in_order_and_nothing_of_the_clients_own(self):
        c = self.client
        # The client's own message and the echo of a typed command go to the
        # main display, but not to the voice.
        c.type_line("//echo only for the eyes")
        self.assertTrue(c.wait_for_text("only for the eyes"))
        self.server.send(b"\x1b[1;31mThe goblin\x1b[0m;shp;80 100 30 50 90 90;ehp; hits you.\r\n"
                         b"\x1b[32mYou feel weaker.\x1b[0m\r\n")
        self.wait_spoken("You feel weaker.")
        self.assertEqual(self.speech.spoken(), "The goblin hits you.\nYou feel weaker.\n")
        # The reading cursor starts at the newest line.
        c.press("ctrl+u")
        self.assertTrue(wait_until(lambda: self.speech.spoken().count("\n") == 3))
        self.assertEqual(self.speech.spoken().splitlines()[-1], "The goblin hits you.")

    def test_the_stop_key_interrupts_and_empties_the_queue(self):
        self.server.send(b"Read this slowly\r\nqueued one\r\nqueued two\r\n")
        self.assertTrue(wait_until(lambda: "Read this slowly" in self.speech.started()))
        self.client.press("ctrl+o")
        self.assertEqual(sent_before_marker(self.client, self.server), [])
        self.server.send(b"after the stop\r\n")
        self.wait_spoken("after the stop")
        self.assertEqual(self.speech.spoken(), "after the stop\n")
        self.assertNotIn("queued", self.speech.started())

    def test_a_password_typed_while_echo_is_off_is_never_spoken(self):
        # Servers offer to echo (WILL ECHO); this client hides typing on
        # DONT ECHO and shows it again on DO ECHO.
        self.server.send(b"Password: " + bytes([IAC, WILL, ECHO, IAC, DONT, ECHO]))
        self.wait_spoken("Password:")
        self.client.type_line("hunter2secret")
        self.assertEqual(self.server.next_line(), b"hunter2secret")
        self.server.send(bytes([IAC, WONT, ECHO, IAC, DO, ECHO]) + b"Welcome back.\r\n")
        self.wait_spoken("Welcome back.")
        self.assertNotIn("hunter2", self.client.text())  # really typed unseen
        self.assertNotIn("hunter2", self.speech.started())
        self.assertEqual(self.speech.spoken(), "Password:\nWelcome back.\n")



class NoSpeechServiceTest(unittest.TestCase):
    def test_the_client_says_so_once_and_plays_on(self):
        nowhere = tempfile.mkdtemp(prefix="varnholm-nospeech-")
        self.addCleanup(shutil.rmtree, nowhere, True)
        server, client = connect(self, BINARY, extra_env={
            "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(nowhere, "sock")})
        client.press("ctrl+t")
        client.press("ctrl+t")
        client.press("ctrl+l")
        self.assertEqual(sent_before_marker(client, server), [])
        server.send(b"Still here.\r\n")
        self.assertTrue(client.wait_for_text("Still here."))
        self.assertEqual(client.text().count("Speech output is not available"), 1)
        self.assertTrue(client.alive())

if __name__ == "__main__":
    unittest.main(verbosity=2)
