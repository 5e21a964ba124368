"""Sound through the running client: the demo game server sends "sound"
tags, the client fetches our own sound pack from a web site on loopback and
plays it, and walking into a wall bumps. The default ALSA device of the
client's home is a file plugin writing into a FIFO, which this test reads at
the pace of real playback (the null device behind it has no clock)."""
import array
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from client_harness import Client, DemoServer, ScriptedServer, connect, wait_until  # noqa: E402
from test_commands import home_without_sound  # noqa: E402

BINARY = os.environ.get("VARNHOLM_BINARY", "build/varnholm")
SERVER = os.environ.get("VARNHOLM_DEMO_SERVER", "build/varnholm-demo-server")
MAKE_SOUNDPACK = os.path.join(HERE, "..", "..", "scripts", "make_soundpack")
RATE = 44100
BYTES_PER_SECOND = RATE * 4


def soft_saturate(x):
    """The mixer's curve, for comparing what was played with the file."""
    bands = [(262143, None), (131071, (5, 24576)), (65535, (4, 20480)),
             (32767, (3, 16384)), (16383, (2, 12288))]
    for low, rule in bands:
        if x > low:
            return 32767 if rule is None else (x >> rule[0]) + rule[1]
    if x > -16384:
        return x
    for high, rule in [(-32768, (2, -12288)), (-65536, (3, -16384)),
                       (-131072, (4, -20480)), (-262144, (5, -24575))]:
        if x > high:
            return (x >> rule[0]) + rule[1]
    return -32767


class FifoReader(threading.Thread):
    """Reads the FIFO at real-time pace, reopening it whenever the writer
    closed it."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path = path
        self.data = bytearray()
        self.lock = threading.Lock()
        self.done = False

    def run(self):
        start = time.monotonic()
        total = 0
        while not self.done:
            with open(self.path, "rb", buffering=0) as f:
                while not self.done:
                    chunk = f.read(4096)
                    if not chunk:
                        break
                    with self.lock:
                        self.data += chunk
                    total += len(chunk)
                    ahead = start + total / BYTES_PER_SECOND - time.monotonic()
                    if ahead > 0:
                        time.sleep(ahead)

    def stop(self):
        self.done = True
        try:  # unblock an open() that waits for a writer
            os.close(os.open(self.path, os.O_WRONLY | os.O_NONBLOCK))
        except OSError:
            pass
        self.join(5)

    def frames(self):
        with self.lock:
            return len(self.data) // 4

    def left(self, start, end=None):
        """The left channel of frames start..end (and a check that the
        right one is the same)."""
        with self.lock:
            raw = bytes(self.data[start * 4:(end * 4 if end else None)])
        both = array.array("h")
        both.frombytes(raw[:len(raw) // 4 * 4])
        return both[0::2], both[1::2]


def first_sound(samples, threshold=0):
    for i, v in enumerate(samples):
        if abs(v) > threshold:
            return i
    return None


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    requests = []

    def log_message(self, *args):
        pass

    def do_GET(self):
        QuietHandler.requests.append(self.path)
        super().do_GET()


def fifo_output(home):
    """Makes the default ALSA device of a client started in `home` write into
    a FIFO, and returns the started reader of that FIFO."""
    fifo = os.path.join(home, "out.fifo")
    os.mkfifo(fifo)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write('pcm.!default {\n  type file\n  slave.pcm "null"\n'
                '  file "%s"\n  format "raw"\n}\n' % fifo)
    capture = FifoReader(fifo)
    capture.start()
    return capture


class SoundThroughTheClient(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="varnholm-sound-")
        self.config = os.path.join(self.home, "Library", "Varnholm")
        self.capture = fifo_output(self.home)

        self.site = tempfile.mkdtemp(prefix="varnholm-site-")
        subprocess.run([MAKE_SOUNDPACK, os.path.join(self.site, "soundpack")], check=True)
        QuietHandler.requests = []
        self.web = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(QuietHandler, directory=self.site))
        threading.Thread(target=self.web.serve_forever, daemon=True).start()

        self.server = DemoServer(SERVER)
        self.client = Client(BINARY, self.server.port, home=self.home, extra_env={
            "VARNHOLM_WEB_HOST": "127.0.0.1:%d" % self.web.server_address[1]})

    def tearDown(self):
        self.capture.stop()
        self.client.stop()
        self.server.stop()
        self.web.shutdown()
        self.web.server_close()
        shutil.rmtree(self.site, ignore_errors=True)

    def wait_for_sound_after(self, mark):
        def heard():
            left, _ = self.capture.left(mark)
            return first_sound(left) is not None
        self.assertTrue(wait_until(heard), "no sound arrived")
        left, _ = self.capture.left(mark)
        return mark + first_sound(left)

    def wait_for_silence(self, seconds=0.5):
        """Until the last `seconds` captured are all zero."""
        def quiet():
            n = self.capture.frames()
            if n < seconds * RATE:
                return False
            left, _ = self.capture.left(n - int(seconds * RATE))
            return first_sound(left) is None
        self.assertTrue(wait_until(quiet), "the output never fell silent")
        return self.capture.frames()

    def decoded(self, name):
        """What oggdec makes of a file of the pack, through the mixer's curve."""
        wav = os.path.join(self.site, name + ".raw")
        subprocess.run(["oggdec", "-Q", "-R", "-o", wav,
                        os.path.join(self.config, "soundpack", name + ".ogg")], check=True)
        samples = array.array("h")
        with open(wav, "rb") as f:
            samples.frombytes(f.read())
        return [soft_saturate(v) for v in samples]

    def test_effects_download_and_play_and_walls_bump(self):
        c = self.client
        self.assertTrue(wait_until(lambda: self.capture.frames() > RATE // 10),
                        "the client's output never started")
        self.assertTrue(c.log_in_to_demo("arden"))
        self.assertTrue(c.wait_for_text("Town Square"))

        # The first bell is fetched, not heard; the second one rings.
        self.assertTrue(wait_until(lambda: self.wait_for_silence() > 0))
        c.type_line("ring")
        bell = os.path.join(self.config, "soundpack", "bell.ogg")
        self.assertTrue(wait_until(lambda: os.path.exists(bell)), "bell.ogg was not fetched")
        mark = self.wait_for_silence()
        c.type_line("ring")
        start = self.wait_for_sound_after(mark)
        end = self.wait_for_silence()
        want = self.decoded("bell")
        left, right = self.capture.left(start, end)
        self.assertEqual(list(left), list(right), "a mono effect plays on both channels")
        heard = list(left)
        while heard and heard[-1] == 0:
            heard.pop()
        skip = first_sound(want)
        self.assertAlmostEqual(len(heard), len(want) - skip, delta=RATE // 100)
        worst = max(abs(a - b) for a, b in zip(heard, want[skip:]))
        self.assertLessEqual(worst, 16, "the bell did not arrive as the file has it")
        self.assertNotIn(-32768, heard)

        # Into a wall: the map's bump, sample for sample.
        mark = self.wait_for_silence()
        c.type_line("ne")
        start = self.wait_for_sound_after(mark)
        left, _ = self.capture.left(start, start + 700)
        self.assertEqual(list(left[:111]), [74 * (i + 1) for i in range(111)])
        self.assertEqual(left[332], -8214)
        self.assertEqual(list(left[660:700]), [0] * 40)

        # Footsteps were preloaded at login: the first step is heard.
        mark = self.wait_for_silence()
        c.type_line("n")
        self.assertTrue(c.wait_for_text("North Gate"))
        self.wait_for_sound_after(mark)

        self.assertEqual(sorted(set(QuietHandler.requests)),
                         ["/soundpack/bell.ogg", "/soundpack/footstep.ogg"])
        self.assertEqual(len(QuietHandler.requests), 2, "each effect is fetched once")
        c.type_line("quit")
        self.assertTrue(c.wait_for_text("Connection closed by server."))
        c.type_line("quit")
        self.assertEqual(c.wait_exit(), 0)
        with open(os.path.join(self.config, "sound_version.cfg")) as f:
            versions = f.read()
        self.assertIn("<filename>soundpack/bell.ogg</filename>", versions)
        self.assertIn("<filename>soundpack/footstep.ogg</filename>", versions)


class HeldHandler(http.server.BaseHTTPRequestHandler):
    """A web site whose answers wait until `release` is set."""
    requests = []
    release = threading.Event()

    def log_message(self, *args):
        pass

    def do_GET(self):
        HeldHandler.requests.append(self.path)
        HeldHandler.release.wait()
        try:
            self.send_error(404)
        except OSError:  # the client is gone
            pass


class SoundBounds(unittest.TestCase):
    """A server that names sounds without end, against the real client: at
    most 4,096 names in a session and 256 downloads waiting, each bound told
    once in the main display."""
    MISSING = 300   # names without a file: each wants a download
    PRESENT = 4000  # names whose file is there already

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="varnholm-bounds-")
        self.addCleanup(shutil.rmtree, self.home, True)
        self.config = os.path.join(self.home, "Library", "Varnholm")
        have = os.path.join(self.config, "soundpack", "have")
        os.makedirs(have)
        one = os.path.join(self.home, "one.ogg")
        subprocess.run(["sox", "-q", "-n", "-r", "44100", "-c", "1", one,
                        "synth", "0.01", "sine", "440"], check=True)
        for i in range(self.PRESENT):
            os.link(one, os.path.join(have, "h%d.ogg" % i))
        self.capture = fifo_output(self.home)
        HeldHandler.requests = []
        HeldHandler.release.clear()
        self.web = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HeldHandler)
        threading.Thread(target=self.web.serve_forever, daemon=True).start()
        self.addCleanup(self.web.server_close)
        self.addCleanup(self.web.shutdown)
        self.addCleanup(HeldHandler.release.set)
        self.server = ScriptedServer()
        self.addCleanup(self.server.close)
        self.client = Client(BINARY, self.server.port, home=self.home, extra_env={
            "VARNHOLM_WEB_HOST": "127.0.0.1:%d" % self.web.server_address[1]})
        self.addCleanup(self.client.stop)
        self.addCleanup(self.capture.stop)  # first, while the FIFO is still there

    def send_sounds(self, names, marker):
        self.server.send(b"".join(b";ssound;%s 1;esound;" % n.encode() for n in names)
                         + marker.encode() + b"\r\n")
        self.assertTrue(self.client.wait_for_text(marker, 120), self.client.text()[-500:])

    def test_names_and_downloads_are_bounded(self):
        self.server.accept()
        self.assertTrue(self.server.next_line().startswith(b"_vyClient "))
        self.assertTrue(wait_until(lambda: self.capture.frames() > RATE // 10),
                        "the client's output never started")
        self.server.send(b";slogin;Arden\n;elogin;")
        self.send_sounds(["m%d" % i for i in range(self.MISSING)], "missing-sent")
        waiting = "256 sound downloads are waiting"
        names = "The server has named 4096 different sounds in this session"
        self.assertEqual(self.client.text().count(waiting), 1)
        self.assertNotIn(names, self.client.text())
        self.send_sounds(["have/h%d" % i for i in range(self.PRESENT)], "present-sent")
        self.send_sounds(["m%d" % i for i in range(self.MISSING, self.MISSING + 50)]
                         + ["have/h0", "m0"], "more-sent")
        text = self.client.text()
        self.assertEqual(text.count(waiting), 1)
        self.assertEqual(text.count(names), 1)
        self.assertEqual(HeldHandler.requests, ["/soundpack/m0.ogg"])

        self.client.type_line("//quit")
        self.assertEqual(self.client.wait_exit(60), 0)
        with open(os.path.join(self.config, "sound_version.cfg")) as f:
            versions = f.read()
        # 256 missing names with a download queued, and of the names with
        # a file as many as fit in 4096 beside the 300 missing ones.
        self.assertEqual(versions.count("<version_info>"), 256 + 4096 - self.MISSING)
        self.assertIn("<filename>soundpack/m255.ogg</filename>", versions)
        self.assertNotIn("<filename>soundpack/m256.ogg</filename>", versions)
        self.assertIn("<filename>soundpack/have/h3795.ogg</filename>", versions)
        self.assertNotIn("<filename>soundpack/have/h3796.ogg</filename>", versions)


class NoSoundDevice(unittest.TestCase):
    def test_enable_sounds_without_a_device_says_so_once(self):
        home = home_without_sound()
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type hw card 97 }\n")  # a card that is not there
        server, client = connect(self, BINARY, home=home)
        client.window()
        server.send(b";slogin;Arden\n;elogin;")
        self.assertTrue(server.next_line().startswith(b"vylstatus "))
        # Preferences / Enable Sounds, the fifth item from the end.
        client.press("alt+f Right End Up Up Up Up Up Return")
        said = "No sound device could be opened; sounds stay off."
        self.assertTrue(client.wait_for_text(said), client.text()[-300:])
        server.send(b"after the menu\r\n")
        self.assertTrue(client.wait_for_text("after the menu"))
        self.assertEqual(client.text().count(said), 1)
        self.assertTrue(client.alive())


if __name__ == "__main__":
    unittest.main(verbosity=2)
