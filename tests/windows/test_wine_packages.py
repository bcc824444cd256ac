# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows packages under Wine: the installer installs silently, the installed program starts
and ends, and the uninstaller removes what was installed; the unpacked ZIP runs as it is."""

import glob
import os
import tempfile
import unittest
import zipfile

from winesession import Calculator, wait_for, wine_session

PACKAGES = os.environ.get("VELMORA_PACKAGES", "build-windows/package")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
INSTALL_TIMEOUT = 120.0


def setUpModule():
    global prefix
    prefix = unittest.enterModuleContext(wine_session())


def package(pattern):
    found = glob.glob(os.path.join(PACKAGES, pattern))
    if len(found) != 1:
        raise AssertionError(f"expected one {pattern} in {PACKAGES}, found {found}")
    return found[0]


def files_in(folder):
    """Every file and folder under folder, relative to it."""
    found = set()
    for parent, folders, files in os.walk(folder):
        found.update(os.path.relpath(os.path.join(parent, name), folder)
                     for name in folders + files)
    return found


def is_temporary(path):
    return "/Temp/" in path + "/" or path.startswith("drive_c/windows/temp")


class PackageTestCase(unittest.TestCase):
    def start_and_exit(self, program):
        """Starts a program, sees its window, and ends it with Выход: status 0."""
        calculator = Calculator(prefix, program)
        self.addCleanup(calculator.stop)
        self.assertEqual(calculator.client_geometry()[2:], (162, 137))
        calculator.click("Command3")
        self.assertEqual(calculator.wait_for_exit(), 0)


class InstallerTest(PackageTestCase):
    def registry_key(self, key):
        """The key's values as reg prints them, or None where there is no such key."""
        status, printed = prefix.run("reg", "query", key)
        return printed if status == 0 else None

    def test_installs_starts_and_uninstalls(self):
        drive = os.path.join(prefix.path, "drive_c")
        before = files_in(drive)
        status, printed = prefix.run(package("Velmora-*-win32.exe"), "/S", timeout=INSTALL_TIMEOUT)
        self.assertEqual(status, 0, printed)

        folder = os.path.join(drive, "Program Files", "Velmora")
        start_menu = os.path.join(drive, "ProgramData", "Microsoft", "Windows", "Start Menu",
                                  "Programs", "Velmora")
        self.assertTrue(os.path.isfile(os.path.join(folder, "Velmora.exe")))
        self.assertTrue(os.path.isfile(os.path.join(start_menu, "Velmora.lnk")))
        key = self.registry_key(UNINSTALL_KEY)
        self.assertIsNotNone(key, "no uninstaller registered")
        self.assertRegex(key, r"DisplayVersion\s+REG_SZ\s+1\.0")
        self.assertRegex(key, r"DisplayIcon\s+REG_SZ\s+C:\\Program Files\\Velmora\\Velmora\.exe")
        self.assertRegex(key, r'UninstallString\s+REG_SZ\s+'
                              r'"C:\\Program Files\\Velmora\\Uninstall\.exe"')

        self.start_and_exit(os.path.join(folder, "Velmora.exe"))

        # The uninstaller copies itself into the temporary folder, starts the copy and returns:
        # what it removes is waited for.
        status, printed = prefix.run(os.path.join(folder, "Uninstall.exe"), "/S",
                                     timeout=INSTALL_TIMEOUT)
        self.assertEqual(status, 0, printed)
        wait_for("the install folder to be removed", lambda: not os.path.exists(folder),
                 timeout=INSTALL_TIMEOUT)
        wait_for("the uninstaller's copy to end", lambda: not prefix.programs(),
                 timeout=INSTALL_TIMEOUT)
        self.assertFalse(os.path.exists(start_menu), "the Start menu entry is left")
        self.assertIsNone(self.registry_key(UNINSTALL_KEY), "the uninstaller is still registered")
        left = sorted(path for path in files_in(drive) - before if not is_temporary(path))
        self.assertEqual(left, [], "left behind by the uninstaller")


class ZipTest(PackageTestCase):
    def test_unpacked_program_runs_as_it_is(self):
        with tempfile.TemporaryDirectory(prefix="velmora-zip-") as folder:
            with zipfile.ZipFile(package("Velmora-*-win32.zip")) as archive:
                archive.extractall(folder)
            programs = glob.glob(os.path.join(folder, "**", "Velmora.exe"), recursive=True)
            self.assertEqual(len(programs), 1, programs)
            self.start_and_exit(programs[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
