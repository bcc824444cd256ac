# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Builds the Debian package as scripts/package.sh does, has lintian check it, unpacks it into a
throwaway root and looks inside."""

import configparser
import glob
import os
import subprocess
import sys
import tempfile
import unittest
from xml.etree import ElementTree

PACKAGE_SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "package.sh")
SIZES = (16, 32, 48, 64, 128, 256)
APP_ID = "example.dubilnya.velmora"


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        made = subprocess.run([PACKAGE_SCRIPT, cls.folder.name], capture_output=True, text=True)
        assert made.returncode == 0, "scripts/package.sh failed:\n" + made.stdout + made.stderr
        packages = glob.glob(os.path.join(cls.folder.name, "*.deb"))
        assert len(packages) == 1, packages
        cls.package = packages[0]
        cls.root = os.path.join(cls.folder.name, "root")
        subprocess.run(["dpkg-deb", "-x", cls.package, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.package, name], check=True,
                              capture_output=True, text=True).stdout.strip()

    def installed(self, path):
        return os.path.join(self.root, "usr", path)

    def test_lintian_finds_no_error_or_warning(self):
        lintian = subprocess.run(["lintian", "--display-info", "--pedantic",
                                  "--fail-on", "error,warning", self.package],
                                 capture_output=True, text=True)
        # Every tag is shown, the pedantic ones too; errors and warnings fail the test.
        sys.stderr.write(lintian.stdout)
        problems = [line for line in lintian.stdout.splitlines() if line.startswith(("E:", "W:"))]
        self.assertEqual(problems, [])
        self.assertEqual(lintian.returncode, 0, lintian.stderr)

    def test_dependencies_come_from_the_binary(self):
        depends = self.field("Depends")
        for library in ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libxcb1"):
            self.assertIn(library, depends)
        self.assertEqual(self.field("Package"), "velmora")
        # The window's Garamond is in the executable: no font package is wanted.
        self.assertNotIn("fonts-", depends + self.field("Recommends"))
        self.assertEqual(self.field("Version"), "1.0-1")

    def test_files_are_where_they_belong(self):
        program = self.installed("bin/velmora")
        self.assertTrue(os.access(program, os.X_OK), "no executable usr/bin/velmora")
        expected = [f"share/applications/{APP_ID}.desktop",
                    f"share/metainfo/{APP_ID}.metainfo.xml",
                    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
                    "share/doc/velmora/OFL.txt"]
        expected += [f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png" for size in SIZES]
        missing = [path for path in expected if not os.path.isfile(self.installed(path))]
        self.assertEqual(missing, [])

    def test_desktop_entry_names_the_installed_program_and_icon(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.installed(f"share/applications/{APP_ID}.desktop"), encoding="utf-8")
        desktop = entry["Desktop Entry"]
        self.assertEqual(desktop["Name"], "Калькулятор")
        self.assertTrue(os.path.isfile(self.installed("bin/" + desktop["Exec"].split()[0])))
        self.assertTrue(os.path.isfile(self.installed(
            f"share/icons/hicolor/48x48/apps/{desktop['Icon']}.png")))

    def test_metainfo_names_the_desktop_entry_by_its_id(self):
        component = ElementTree.parse(self.installed(f"share/metainfo/{APP_ID}.metainfo.xml"))
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable[@type='desktop-id']"), f"{APP_ID}.desktop")


if __name__ == "__main__":
    unittest.main(verbosity=2)
