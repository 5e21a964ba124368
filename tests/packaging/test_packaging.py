"""The client installed like any desktop application: `cmake --install` into a
temporary prefix puts the program, the demo server, the desktop entry, the
icons, the metadata and the manual pages in place, the installed program
answers --version and --help without a display, the entry and the metadata
validate, and the Debian package holds the same files and names its
dependencies."""
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest

BUILD = os.path.abspath(os.environ.get("VARNHOLM_BUILD_DIR", "build"))
SOURCE = os.path.abspath(os.environ.get("VARNHOLM_SOURCE_DIR", "."))
APP_ID = "net.varnholm.client"

INSTALLED = [
    "bin/varnholm",
    "bin/varnholm-demo-server",
    "share/applications/%s.desktop" % APP_ID,
    "share/metainfo/%s.metainfo.xml" % APP_ID,
    "share/icons/hicolor/48x48/apps/varnholm.png",
    "share/icons/hicolor/128x128/apps/varnholm.png",
    "share/icons/hicolor/256x256/apps/varnholm.png",
    "share/man/man6/varnholm.6.gz",
    "share/man/man6/varnholm-demo-server.6.gz",
    "share/doc/varnholm/copyright",
    "share/doc/varnholm/changelog.Debian.gz",
]


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=300, **kw)


def without_display():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return env


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def readme_variables():
    with open(os.path.join(SOURCE, "README.md")) as f:
        return sorted(set(re.findall(r"`(VARNHOLM_[A-Z_]+)`", f.read())) -
                      {"VARNHOLM_UPDATE_PUBKEY", "VARNHOLM_DEMO_PORT", "VARNHOLM_DEMO_WEB_PORT"})


class InstalledTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="varnholm-install-")
        done = run(["cmake", "--install", BUILD, "--prefix", cls.prefix])
        assert done.returncode == 0, done.stdout + done.stderr

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.prefix, name)

    def test_everything_is_in_place(self):
        for name in INSTALLED:
            self.assertTrue(os.path.isfile(self.path(name)), name)
        for size in (48, 128, 256):
            icon = self.path("share/icons/hicolor/%dx%d/apps/varnholm.png" % (size, size))
            self.assertEqual(png_size(icon), (size, size))
        self.assertTrue(os.access(self.path("bin/varnholm-demo-server"), os.X_OK))

    def test_the_installed_program_answers_without_a_display(self):
        version = run([self.path("bin/varnholm"), "--version"], env=without_display())
        self.assertEqual(version.returncode, 0, version.stderr)
        self.assertRegex(version.stdout, r"^Varnholm client 1\.\d+")
        self.assertEqual(version.stderr, "")
        env = without_display()
        env["VARNHOLM_HOST"] = "game.example.org:4000"
        shown = run([self.path("bin/varnholm"), "--help"], env=env)
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertIn("now game.example.org\n", shown.stdout)
        self.assertIn("now 4000\n", shown.stdout)
        variables = readme_variables()
        self.assertIn("VARNHOLM_HOST", variables)
        for name in variables:
            self.assertIn(name, shown.stdout)

    def test_the_desktop_entry_names_the_program_and_its_icon(self):
        with open(self.path("share/applications/%s.desktop" % APP_ID)) as f:
            entry = f.read()
        self.assertIn("\nExec=varnholm\n", entry)
        self.assertIn("\nIcon=varnholm\n", entry)
        self.assertIn("\nCategories=Game;RolePlaying;\n", entry)
        self.assertIn("\nStartupWMClass=", entry)

    @unittest.skipUnless(shutil.which("desktop-file-validate"), "desktop-file-utils missing")
    def test_the_desktop_entry_validates(self):
        done = run(["desktop-file-validate", self.path("share/applications/%s.desktop" % APP_ID)])
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))

    @unittest.skipUnless(shutil.which("appstreamcli"), "appstream missing")
    def test_the_metadata_validates_and_names_this_version(self):
        metainfo = self.path("share/metainfo/%s.metainfo.xml" % APP_ID)
        done = run(["appstreamcli", "validate", "--no-net", metainfo])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        version = run([self.path("bin/varnholm"), "--version"], env=without_display()).stdout
        number = re.search(r"(\d+\.\d+)", version).group(1)
        with open(metainfo) as f:
            self.assertIn('<release version="%s"' % number, f.read())


@unittest.skipUnless(shutil.which("cpack") and shutil.which("dpkg-deb"), "cpack or dpkg-deb missing")
class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="varnholm-deb-")
        done = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                    "-B", cls.out])
        assert done.returncode == 0, done.stdout + done.stderr
        debs = [n for n in os.listdir(cls.out) if n.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.out, debs[0])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, ignore_errors=True)

    def test_the_package_holds_the_files_in_place(self):
        listing = run(["dpkg-deb", "-c", self.deb]).stdout
        for name in INSTALLED:
            self.assertIn("./usr/" + name, listing)
        self.assertIn("./usr/games/varnholm -> ../bin/varnholm", listing)
        self.assertRegex(os.path.basename(self.deb), r"^varnholm_1\.\d+-1_[a-z0-9]+\.deb$")

    def test_dependencies_come_from_the_libraries_and_the_one_opened_later(self):
        depends = run(["dpkg-deb", "-f", self.deb, "Depends"]).stdout
        for library in ("libwxgtk3.2", "libportaudio2", "libsodium", "libspeechd", "libcurl4"):
            self.assertIn(library, depends)

    @unittest.skipUnless(shutil.which("lintian"), "lintian missing")
    def test_lintian_finds_no_errors(self):
        done = run(["lintian", "--no-tag-display-limit", self.deb])
        errors = [line for line in done.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [], done.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
