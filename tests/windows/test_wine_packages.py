# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows packages under Wine, each case in a fresh prefix: the installer for the current
user and for everyone, its records, its pages in Russian, English and a third language, its
refusals (old Windows, a running Velmora, a newer install) and its upgrades in place and across
modes; the registered uninstall commands, run as a tool runs them, wait and tell how it went; the
uninstaller removes everything, in whichever language it runs; the unpacked ZIP runs as it is."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from winesession import (LOCALES, Calculator, WindowsProgram, end, locale_folder, run, wait_for,
                         wine_session)

PACKAGES = os.environ.get("VELMORA_PACKAGES", "build-windows/package")
CPACK_CONFIG = os.environ.get("VELMORA_CPACK_CONFIG", "build-windows/CPackConfig.cmake")
WINDOW_TEXTS = os.environ.get("VELMORA_WINDOW_TEXTS", "build-windows/windowtexts.exe")
HOLD_FILE = os.environ.get("VELMORA_HOLD_FILE", "build-windows/holdfile.exe")
OPEN_MUTEX = os.environ.get("VELMORA_OPEN_MUTEX", "build-windows/openmutex.exe")
CUT_TEXTS = os.environ.get("VELMORA_CUT_TEXTS", "build-windows/cuttexts.exe")
# The mutex that a running Velmora holds, in the namespace that every session sees.
RUNNING_MUTEX = r"Global\Velmora.Running"
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
HIVES = {"AllUsers": "HKEY_LOCAL_MACHINE", "CurrentUser": "HKEY_CURRENT_USER"}
INSTALL_TIMEOUT = 120.0
EXIT_CANCELLED, EXIT_FAILED, EXIT_OLD_WINDOWS, EXIT_VELMORA_RUNS, EXIT_NEWER_INSTALLED = 1, 2, 3, 4, 5
MUTEX_FOUND, MUTEX_MISSING = 0, 2  # openmutex's exit codes
PENDING = r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager"


def package(pattern):
    found = glob.glob(os.path.join(PACKAGES, pattern))
    if len(found) != 1:
        raise AssertionError(f"expected one {pattern} in {PACKAGES}, found {found}")
    return found[0]


def installer():
    return package("Velmora-*-win32.exe")


def files_in(folder):
    """Every file and folder under folder, relative to it, through the links by which a prefix
    keeps the user's desktop and documents in a home folder outside drive_c."""
    found = set()
    for parent, folders, files in os.walk(folder, followlinks=True):
        found.update(os.path.relpath(os.path.join(parent, name), folder)
                     for name in folders + files)
    return found


def windows_location(path):
    """C:\\... for a path in the prefix's drive_c."""
    return "C:" + path.split("drive_c", 1)[1].replace("/", "\\")


def file_version(program):
    """The FileVersion string of a program's version record."""
    with open(program, "rb") as file:
        data = file.read()
    key = "FileVersion".encode("utf-16-le") + b"\0\0"
    at = data.index(key) + len(key)
    at += (-at) % 4  # the value starts on a 32-bit boundary
    end_at = data.index(b"\0\0", at)
    end_at += (end_at - at) % 2
    return data[at:end_at].decode("utf-16-le")


def version_record(program):
    """The StringFileInfo values of a program's version record, read with wrestool."""
    record = subprocess.run(["wrestool", "-x", "-R", "--type=16", program], check=True,
                            capture_output=True, timeout=60).stdout
    text = record.decode("utf-16-le", errors="replace")
    values = {}
    for key in ("ProductName", "ProductVersion", "FileVersion", "FileDescription",
                "LegalCopyright", "CompanyName"):
        match = re.search(key + r"\0+([^\0]+)", text)
        values[key] = match.group(1) if match else None
    return values


def repack(folder, version=None, extra=None):
    """Packs the build's installer again into folder, with another version or an extra folder of
    files installed beside the others; returns its path. zlib keeps it quick."""
    command = ["cpack", "--config", CPACK_CONFIG, "-G", "NSIS", "-B", folder,
               "-D", "CPACK_NSIS_COMPRESSOR=zlib"]
    if version:
        major, minor = version.split(".")
        command += ["-D", f"CPACK_VELMORA_VERSION_TEXT={major}.{int(minor):02d}",
                    "-D", f"CPACK_VELMORA_VERSION_FIXED={major}.{minor}.0.0",
                    "-D", f"CPACK_PACKAGE_FILE_NAME=Velmora-{version}-win32"]
    if extra:
        command += ["-D", f"CPACK_INSTALLED_DIRECTORIES={extra};."]
    subprocess.run(command, check=True, capture_output=True, timeout=300)
    made = glob.glob(os.path.join(folder, "Velmora-*-win32.exe"))
    assert len(made) == 1, made
    return made[0]


class InstallerTestCase(unittest.TestCase):
    def wine(self, language=None):
        """A fresh prefix for this case, ended with it."""
        context = wine_session(language)
        prefix = context.__enter__()
        self.addCleanup(context.__exit__, None, None, None)
        return prefix

    def places(self, prefix, mode):
        """(install folder, Start menu folder) of an install in that mode, as Unix paths."""
        drive = os.path.join(prefix.path, "drive_c")
        if mode == "AllUsers":
            return (os.path.join(drive, "Program Files", "Velmora"),
                    os.path.join(drive, "ProgramData", "Microsoft", "Windows", "Start Menu",
                                 "Programs", "Velmora"))
        user = next(name for name in os.listdir(os.path.join(drive, "users"))
                    if name != "Public")
        home = os.path.join(drive, "users", user)
        return (os.path.join(home, "AppData", "Local", "Programs", "Velmora"),
                os.path.join(home, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                             "Programs", "Velmora"))

    def entries(self, prefix):
        """{hive: values} of every uninstall entry named Velmora, in HKLM and HKCU."""
        found = {}
        for mode, hive in HIVES.items():
            for key, values in prefix.registry(f"{hive}\\{UNINSTALL}").items():
                if values.get("DisplayName") == "Velmora":
                    found.setdefault(mode, []).append(values)
        return found

    def software(self, prefix):
        """The key paths under Software of both hives, but for Wine's own."""
        return {key for hive in HIVES.values()
                for key in prefix.registry(f"{hive}\\Software")
                if not key.startswith(f"{hive}\\Software\\Wine\\")}

    def install(self, prefix, *arguments, program=None, status=0):
        done, printed = prefix.run(program or installer(), "/S", *arguments,
                                   timeout=INSTALL_TIMEOUT)
        self.assertEqual(done, status, printed)

    def uninstall(self, prefix, command, status=0, wait=True):
        """Runs an uninstall command line exactly as the registry has it, through cmd /c as a
        package manager does, and checks its exit code; then waits for whatever it left running
        (the uninstaller's own removal) to end. Returns the cmd process when wait is False."""
        # cmd takes the line from the environment as it stands, in Unicode, and expands it before
        # it parses it: as if it were the command line that cmd was given.
        env = dict(prefix.env, VELMORA_UNINSTALL=command)
        line = ["wine", "cmd", "/c", "%VELMORA_UNINSTALL%"]
        if not wait:
            return subprocess.Popen(line, env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        # Into a file, not a pipe, which what the uninstaller leaves running would keep open.
        with tempfile.TemporaryFile() as output:
            done = subprocess.run(line, env=env, stdout=output, stderr=subprocess.STDOUT,
                                  timeout=INSTALL_TIMEOUT)
            output.seek(0)
            self.assertEqual(done.returncode, status, output.read().decode(errors="replace"))
        wait_for("the uninstaller's helpers to end", lambda: not any(
            "uninstall" in line.lower() or ".tmp\\" in line.lower()
            for line in prefix.programs()), timeout=INSTALL_TIMEOUT)

    def left_behind(self, prefix, files_before):
        """What is in drive_c (and the home folder that it links to) that was not there before,
        but for what Windows is to delete at the next reboot."""
        pending = prefix.registry(PENDING).get(PENDING, {}).get("PendingFileRenameOperations", "")
        queued = set()
        if pending.startswith("hex(7):"):
            text = bytes(int(part, 16) for part in pending[7:].split(",")).decode("utf-16-le")
            queued = {"drive_c/" + name[len("\\??\\C:\\"):].replace("\\", "/").rstrip("/")
                      for name in text.split("\0") if name.startswith("\\??\\C:\\")}
        return sorted(path for path in files_in(os.path.join(prefix.path, "drive_c")) - files_before
                      if "drive_c/" + path not in queued)

    def hold_open(self, prefix, path):
        """Keeps a file in use by a Windows program, so that it cannot be deleted; returns the
        function that lets it go."""
        holder = subprocess.Popen(["wine", HOLD_FILE, windows_location(path)], env=prefix.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
        self.addCleanup(end, holder)
        self.assertEqual(holder.stdout.readline(), b"held\n")

        def release():
            holder.stdin.close()
            self.assertEqual(holder.wait(timeout=INSTALL_TIMEOUT), 0)
        return release

    def state(self, prefix, *folders):
        """The uninstall entries, and every file and folder under the folders with its time of change:
        what an install is."""
        return (self.entries(prefix),
                {os.path.join(folder, path): os.stat(os.path.join(folder, path)).st_mtime_ns
                 for folder in folders for path in files_in(folder)})

    def shown(self, prefix, caption, expected):
        """Waits until a window whose caption starts with caption shows a text with the expected
        line, which may be a line of a longer text; returns all the window's lines."""
        def lines():
            done, printed = prefix.run(WINDOW_TEXTS, caption)
            found = printed.splitlines()
            return done == 0 and expected in found and found
        return wait_for(f"«{expected}» in «{caption}»", lines)

    def key(self, prefix, key):
        run("xdotool", "key", key, env=prefix.env)

    def start_and_exit(self, prefix, program):
        """Starts a program, sees its window, and ends it with Выход: status 0."""
        calculator = Calculator(prefix, program)
        self.addCleanup(calculator.stop)
        self.assertEqual(calculator.client_geometry()[2:], (162, 137))
        calculator.click("Command3")
        self.assertEqual(calculator.wait_for_exit(), 0)


class InstallModesTest(InstallerTestCase):
    def test_installs_registers_starts_and_uninstalls_without_a_trace(self):
        version = file_version(os.path.join(os.path.dirname(CPACK_CONFIG), "Velmora.exe"))
        # mode, a folder given with /D= (the last switch, unquoted), where it is in drive_c, and
        # whether its parent is there before (the user's folder of games, which stays) or is made
        # by the installer (and goes with the uninstall)
        cases = (("AllUsers", None, None, True), ("CurrentUser", None, None, True),
                 ("AllUsers", r"C:\Игры\Velmora", "Игры/Velmora", True),
                 ("CurrentUser", r"C:\Игры\Velmora", "Игры/Velmora", False))
        for mode, chosen, chosen_in_drive, parent_there in cases:
            with self.subTest(mode=mode, folder=chosen, parent_there=parent_there):
                prefix = self.wine()
                drive = os.path.join(prefix.path, "drive_c")
                if chosen and parent_there:
                    os.makedirs(os.path.dirname(os.path.join(drive, chosen_in_drive)))
                files_before, software_before = files_in(drive), self.software(prefix)
                self.install(prefix, f"/{mode}", *([f"/D={chosen}"] if chosen else []))

                folder, start_menu = self.places(prefix, mode)
                if chosen:
                    self.assertFalse(os.path.exists(folder))
                    folder = os.path.join(drive, chosen_in_drive)
                self.assertEqual(file_version(os.path.join(folder, "Velmora.exe")), version)
                self.assertEqual(sorted(os.listdir(start_menu)),
                                 ["Uninstall Velmora.lnk", "Velmora.lnk"])
                entries = self.entries(prefix)
                self.assertEqual(list(entries), [mode], "one entry, in the mode's hive")
                entry, = entries[mode]
                location = windows_location(folder)
                size = sum(os.path.getsize(os.path.join(parent, name))
                           for parent, _, names in os.walk(folder) for name in names)
                self.assertEqual({name: entry.get(name) for name in (
                    "DisplayName", "DisplayVersion", "Publisher", "DisplayIcon",
                    "InstallLocation", "UninstallString", "QuietUninstallString", "NoModify",
                    "NoRepair")}, {
                    "DisplayName": "Velmora", "DisplayVersion": version,
                    "Publisher": "Дубильня", "DisplayIcon": location + r"\Velmora.exe",
                    "InstallLocation": location,
                    "UninstallString": f'"{location}\\Uninstall.exe" /{mode} _?={location}',
                    "QuietUninstallString":
                        f'"{location}\\Uninstall.exe" /S /{mode} _?={location}',
                    "NoModify": 1, "NoRepair": 1})
                self.assertAlmostEqual(entry["EstimatedSize"], size / 1024, delta=64)

                self.start_and_exit(prefix, os.path.join(folder, "Velmora.exe"))

                # A file in use by another program: nothing is removed, and a retry can remove it all.
                before = self.state(prefix, folder, start_menu)
                release = self.hold_open(prefix, os.path.join(folder, "Qt6Gui.dll"))
                self.uninstall(prefix, entry["QuietUninstallString"], status=EXIT_FAILED)
                release()
                self.assertEqual(self.state(prefix, folder, start_menu), before, "changed by a failed removal")

                self.uninstall(prefix, entry["QuietUninstallString"])
                self.assertFalse(os.path.exists(folder), "the install folder is left")
                self.assertFalse(os.path.exists(start_menu), "the Start menu entry is left")
                self.assertEqual(self.left_behind(prefix, files_before), [],
                                 "left behind by the uninstaller")
                self.assertEqual(sorted(self.software(prefix) - software_before), [],
                                 "registry keys left behind")

    def test_records(self):
        """The installer's own version record, and the manifest of the program it installs."""
        version = file_version(os.path.join(os.path.dirname(CPACK_CONFIG), "Velmora.exe"))
        self.assertEqual(version_record(installer()), {
            "ProductName": "Velmora", "ProductVersion": version, "FileVersion": version,
            "FileDescription": f"Velmora {version} Setup", "CompanyName": "Дубильня",
            "LegalCopyright": "© 2026 Velmora developers, GPL-3.0-or-later"})
        with tempfile.TemporaryDirectory(prefix="velmora-zip-") as folder:
            with zipfile.ZipFile(package("Velmora-*-win32.zip")) as archive:
                program, = [name for name in archive.namelist() if name.endswith("/Velmora.exe")]
                archive.extract(program, folder)
            manifest = subprocess.run(["wrestool", "-x", "--raw", "--type=24", "--name=1",
                                       os.path.join(folder, program)], check=True,
                                      capture_output=True, timeout=60).stdout.decode()
        self.assertIn('<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>', manifest)
        self.assertIn("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                      "PerMonitorV2</dpiAwareness>", manifest)
        self.assertIn('<requestedExecutionLevel level="asInvoker" uiAccess="false"/>', manifest)


class RefusalTest(InstallerTestCase):
    def test_takes_windows_10_1809_and_refuses_older(self):
        """The oldest Windows that the shipped Qt supports, 10 version 1809 (build 17763), and no
        older one: the builds on either side of it, and older versions."""
        version_key = r"HKLM\Software\Microsoft\Windows NT\CurrentVersion"

        def build(number):
            return [("reg", "add", version_key, "/v", name, "/d", str(number), "/f")
                    for name in ("CurrentBuild", "CurrentBuildNumber")]
        cases = {"Windows 8.1": ([("winecfg", "/v", "win81")], EXIT_OLD_WINDOWS),
                 "Windows 10 1607": (build(14393), EXIT_OLD_WINDOWS),
                 "Windows 10 1703": (build(15063), EXIT_OLD_WINDOWS),
                 "Windows 10 1803": (build(17134), EXIT_OLD_WINDOWS),
                 "Windows 10 1809": (build(17763), 0)}
        for windows, (commands, status) in cases.items():
            with self.subTest(windows):
                prefix = self.wine()
                for command in commands:
                    self.assertEqual(prefix.run(*command)[0], 0, command)
                drive = os.path.join(prefix.path, "drive_c")
                files_before, software_before = files_in(drive), self.software(prefix)
                self.install(prefix, "/CurrentUser", status=status)
                if status == 0:
                    self.assertEqual(list(self.entries(prefix)), ["CurrentUser"])
                    continue
                self.assertEqual(self.left_behind(prefix, files_before), [],
                                 "written by a refused installer")
                self.assertEqual(sorted(self.software(prefix) - software_before), [])

    def test_leaves_a_running_velmora_alone(self):
        """Any Velmora that runs, installed or unpacked from the ZIP, counts: the installer and the
        registered uninstall command refuse at once under /S and change nothing."""
        for running in ("installed", "portable"):
            with self.subTest(running):
                prefix = self.wine()
                folder, _ = self.places(prefix, "CurrentUser")
                if running == "installed":
                    self.install(prefix, "/CurrentUser")
                    program = os.path.join(folder, "Velmora.exe")
                else:
                    unpacked = tempfile.mkdtemp(prefix="velmora-zip-")
                    self.addCleanup(shutil.rmtree, unpacked)
                    with zipfile.ZipFile(package("Velmora-*-win32.zip")) as archive:
                        archive.extractall(unpacked)
                    program, = glob.glob(os.path.join(unpacked, "*", "Velmora.exe"))
                files_before = files_in(os.path.join(prefix.path, "drive_c"))
                self.assertEqual(prefix.run(OPEN_MUTEX, RUNNING_MUTEX)[0], MUTEX_MISSING)
                calculator = Calculator(prefix, program)
                self.addCleanup(calculator.stop)
                # What an installer of another session (a deployment as SYSTEM, another user) sees.
                self.assertEqual(prefix.run(OPEN_MUTEX, RUNNING_MUTEX)[0], MUTEX_FOUND)

                def state():
                    return (self.entries(prefix),
                            {path: os.stat(os.path.join(folder, path)).st_mtime_ns
                             for path in files_in(folder)})
                before = state()
                self.install(prefix, status=EXIT_VELMORA_RUNS)
                if running == "installed":
                    entry, = before[0]["CurrentUser"]
                    self.uninstall(prefix, entry["QuietUninstallString"], status=EXIT_VELMORA_RUNS)
                    # As Explorer starts it: the copy in the temporary folder refuses too.
                    prefix.run(os.path.join(folder, "Uninstall.exe"), "/S", timeout=INSTALL_TIMEOUT)
                    wait_for("the uninstaller's copy to end",
                             lambda: all("Velmora.exe" in line for line in prefix.programs()),
                             timeout=INSTALL_TIMEOUT)
                self.assertEqual(state(), before, "changed under the running Velmora")
                self.assertEqual(self.left_behind(prefix, files_before), [],
                                 "left behind by a refused uninstaller")
                self.assertIsNone(calculator.process.poll(), "Velmora was ended")
                self.assertEqual(calculator.visible_windows(), [calculator.window])


class UpgradeTest(InstallerTestCase):
    def test_replaces_an_install_of_either_mode_but_not_a_newer_one_silently(self):
        with tempfile.TemporaryDirectory(prefix="velmora-upgrade-") as work:
            # The old version shipped a plugin that the new one no longer has.
            stale = os.path.join(work, "stale")
            os.makedirs(os.path.join(stale, "imageformats"))
            with open(os.path.join(stale, "imageformats", "qgif.dll"), "wb") as plugin:
                plugin.write(b"MZ")
            old = repack(os.path.join(work, "old"), extra=stale)
            newer = repack(os.path.join(work, "newer"), version="1.1")
            current = file_version(os.path.join(os.path.dirname(CPACK_CONFIG), "Velmora.exe"))
            # first installer and its mode, second installer and its switch (none: the mode of
            # the install found), its exit code, the mode and version then installed
            cases = ((old, "CurrentUser", installer(), None, 0, "CurrentUser", current),
                     (old, "CurrentUser", newer, None, 0, "CurrentUser", "1.01"),
                     (old, "AllUsers", installer(), "CurrentUser", 0, "CurrentUser", current),
                     (old, "CurrentUser", installer(), "AllUsers", 0, "AllUsers", current),
                     (newer, "CurrentUser", installer(), None, EXIT_NEWER_INSTALLED,
                      "CurrentUser", "1.01"),
                     (newer, "AllUsers", installer(), "CurrentUser", EXIT_NEWER_INSTALLED,
                      "AllUsers", "1.01"))
            for first, first_mode, second, switch, status, mode, version in cases:
                with self.subTest(first=os.path.basename(os.path.dirname(first)),
                                  first_mode=first_mode, switch=switch):
                    prefix = self.wine()
                    self.install(prefix, f"/{first_mode}", program=first)
                    folder, start_menu = self.places(prefix, first_mode)
                    planted = os.path.join(folder, "imageformats", "qgif.dll")
                    self.assertEqual(os.path.isfile(planted), first == old)
                    self.install(prefix, *([f"/{switch}"] if switch else []), program=second,
                                 status=status)
                    entries = self.entries(prefix)
                    self.assertEqual([(found_mode, [entry["DisplayVersion"] for entry in found])
                                      for found_mode, found in entries.items()],
                                     [(mode, [version])], "one entry")
                    for other in set(HIVES) - {mode}:
                        for place in self.places(prefix, other):
                            self.assertFalse(os.path.exists(place), f"a second copy in {place}")
                    folder, start_menu = self.places(prefix, mode)
                    if first_mode == "CurrentUser" and mode == "AllUsers":
                        programs = os.path.dirname(self.places(prefix, "CurrentUser")[0])
                        self.assertFalse(os.path.exists(programs), "the folder made for it is left")
                    self.assertFalse(os.path.exists(planted), "a file of the old version is left")
                    for name in ("Velmora.exe", "Uninstall.exe"):
                        self.assertTrue(os.path.isfile(os.path.join(folder, name)))
                    self.assertEqual(len(os.listdir(start_menu)), 2)


    def test_a_file_in_use_leaves_the_old_install_as_it_was(self):
        """An upgrade, silent, while a file of the old version is in use: it stops with EXIT_FAILED
        before anything is changed, and the old install stays whole, its uninstaller too; once the
        file is free, the same upgrade goes through."""
        with tempfile.TemporaryDirectory(prefix="velmora-upgrade-") as work:
            newer = repack(os.path.join(work, "newer"), version="1.1")
            for switch in (None, "AllUsers"):
                with self.subTest(switch=switch):
                    prefix = self.wine()
                    self.install(prefix, "/CurrentUser")
                    folder, start_menu = self.places(prefix, "CurrentUser")
                    before = self.state(prefix, folder, start_menu)
                    release = self.hold_open(prefix, os.path.join(folder, "Qt6Gui.dll"))
                    self.install(prefix, *([f"/{switch}"] if switch else []), program=newer,
                                 status=EXIT_FAILED)
                    release()
                    self.assertEqual(self.state(prefix, folder, start_menu), before,
                                     "changed by a failed upgrade")
                    for other in self.places(prefix, "AllUsers"):
                        self.assertFalse(os.path.exists(other), f"a second copy in {other}")

                    self.install(prefix, *([f"/{switch}"] if switch else []), program=newer)
                    entries = self.entries(prefix)
                    self.assertEqual([(mode, [entry["DisplayVersion"] for entry in found])
                                      for mode, found in entries.items()],
                                     [(switch or "CurrentUser", ["1.01"])])


    def test_a_file_in_use_stops_the_upgrade_on_its_pages(self):
        """The same on the installer's pages: asked to close what uses the file, which it names;
        cancelled, it ends with EXIT_FAILED, the old install as it was."""
        texts = PagesTest.TEXTS["en"]
        with tempfile.TemporaryDirectory(prefix="velmora-upgrade-") as work:
            newer = repack(os.path.join(work, "newer"), version="1.1")
            prefix = self.wine("en")
            self.install(prefix, "/CurrentUser")
            folder, start_menu = self.places(prefix, "CurrentUser")
            before = self.state(prefix, folder, start_menu)
            held = os.path.join(folder, "Qt6Gui.dll")
            release = self.hold_open(prefix, held)
            setup = WindowsProgram(prefix, newer, texts["setup"])
            self.addCleanup(setup.stop)
            for page in ("welcome", "licence", "mode", "folder"):
                self.shown(prefix, texts["setup"], texts[page])
                self.key(prefix, "Return")
            self.shown(prefix, texts["setup"], texts["upgrade in use"].format(windows_location(held)))
            self.key(prefix, "Escape")
            self.assertEqual(setup.wait_for_exit(), EXIT_FAILED)
            release()
            self.assertEqual(self.state(prefix, folder, start_menu), before, "changed by a stopped upgrade")


class PagesTest(InstallerTestCase):
    TEXTS = {
        "ru": {"setup": "Установка Velmora", "uninstall": "Удаление Velmora",
               "welcome": "Velmora подсчитывает, сколько прочности осталось у игровой вещи на всю её "
                          "жизнь, с учётом всех починок впереди.",
               "next": "&Далее >", "licence": "Лицензионное соглашение",
               "mode": "Установить только для текущего пользователя",
               "folder": "Папка установки", "run": "&Запустить Velmora",
               "running": "Velmora сейчас запущена. Закройте её и нажмите «Повтор», чтобы "
                          "продолжить установку, или «Отмена», чтобы ничего не менять.",
               "running uninstall": "Velmora сейчас запущена. Закройте её и нажмите «Повтор», "
                                    "чтобы удалить её, или «Отмена», чтобы оставить её.",
               "confirm": "Удаление Velmora из компьютера.", "done": "Удаление завершено",
               "in use": "Файл {} занят другой программой, поэтому Velmora нельзя удалить. "
                         "Ничего не удалено. Закройте ту программу и нажмите «Повтор», или "
                         "«Отмена», чтобы оставить Velmora как есть.",
               "not removed": "Velmora не удалена",
               "nothing removed": "Файл занят другой программой: ничего не удалено.",
               "uninstall link": "Удалить Velmora.lnk"},
        "en": {"setup": "Velmora Setup", "uninstall": "Velmora Uninstall",
               "welcome": "Velmora tells you how much durability a game item still has over its "
                          "whole life, counting every repair still to come.",
               "next": "&Next >", "licence": "License Agreement",
               "mode": "Install just for me", "folder": "Destination Folder",
               "run": "&Run Velmora",
               "running": "Velmora is running. Close it, then click Retry to install, or click "
                          "Cancel to leave Velmora as it is.",
               "running uninstall": "Velmora is running. Close it, then click Retry to uninstall "
                                    "it, or click Cancel to keep it.",
               "confirm": "Remove Velmora from your computer.", "done": "Uninstallation Complete",
               "in use": "{} is in use by another program, so Velmora cannot be removed. Nothing "
                         "has been removed. Close that program, then click Retry, or click Cancel "
                         "to keep Velmora as it is.",
               "upgrade in use": "{} is in use by another program, so the installed Velmora "
                                 "cannot be replaced. Nothing has been changed. Close that program, "
                                 "then click Retry, or click Cancel to keep the installed Velmora as "
                                 "it is.",
               "not removed": "Velmora was not removed",
               "nothing removed": "A file is in use by another program: nothing was removed.",
               "uninstall link": "Uninstall Velmora.lnk"},
    }
    TEXTS["de"] = TEXTS["en"]  # a language that the installer does not speak

    def test_speaks_the_users_language(self):
        """Installed in one language and removed in another, both ways, and both in a third
        language, which gets English: each wizard in its user's language, and nothing left."""
        version = file_version(os.path.join(os.path.dirname(CPACK_CONFIG), "Velmora.exe"))
        branding = f"Velmora {version}"
        for language, removal_language in (("ru", "en"), ("en", "ru"), ("de", "de")):
            with self.subTest(language=language, removal_language=removal_language):
                texts, removal = self.TEXTS[language], self.TEXTS[removal_language]
                prefix = self.wine(language)
                files_before = files_in(os.path.join(prefix.path, "drive_c"))
                setup = WindowsProgram(prefix, installer(), texts["setup"])
                self.addCleanup(setup.stop)
                page = self.shown(prefix, texts["setup"], texts["welcome"])
                self.assertIn(texts["next"], page)
                self.key(prefix, "Return")
                page = self.shown(prefix, texts["setup"], texts["licence"])
                self.assertIn(branding, page)
                self.key(prefix, "Return")  # accepted
                self.shown(prefix, texts["setup"], texts["mode"])
                self.key(prefix, "Return")  # for everyone, as an administrator is asked first
                self.shown(prefix, texts["setup"], texts["folder"])
                self.key(prefix, "Return")  # installs
                self.shown(prefix, texts["setup"], texts["run"])
                self.key(prefix, "Return")  # finishes, starting Velmora through the shell
                self.assertEqual(setup.wait_for_exit(), 0)
                velmora = wait_for("Velmora started by the finish page", lambda: run(
                    "xdotool", "search", "--onlyvisible", "--name", "^Калькулятор$",
                    env=prefix.env).split())[0]
                folder, start_menu = self.places(prefix, "AllUsers")
                self.assertIn(texts["uninstall link"], os.listdir(start_menu))

                # The installer again, while that Velmora runs: asked to close it, cancelled.
                again = WindowsProgram(prefix, installer(), texts["setup"])
                self.addCleanup(again.stop)
                self.shown(prefix, texts["setup"], texts["running"])
                self.key(prefix, "Escape")
                self.assertEqual(again.wait_for_exit(), EXIT_VELMORA_RUNS)
                # And the registered uninstall command: asked in its own words, cancelled.
                entry, = self.entries(prefix)["AllUsers"]
                refused = self.uninstall(prefix, entry["UninstallString"], wait=False)
                self.addCleanup(end, refused)
                self.shown(prefix, texts["uninstall"], texts["running uninstall"])
                self.key(prefix, "Escape")
                self.assertEqual(refused.wait(timeout=INSTALL_TIMEOUT), EXIT_VELMORA_RUNS)
                run("xdotool", "windowactivate", "--sync", velmora, "key", "alt+F4",
                    env=prefix.env)
                wait_for("Velmora to end", lambda: not any(
                    "Velmora.exe" in line for line in prefix.programs()))

                # The user's language is another one now.
                name = LOCALES[removal_language] + ".UTF-8"
                prefix.env.update(LOCPATH=locale_folder(), LANG=name, LC_ALL=name)
                # The registered command, as Settings runs it: cancelled on its first page.
                entry, = self.entries(prefix)["AllUsers"]
                cancelled = self.uninstall(prefix, entry["UninstallString"], wait=False)
                self.addCleanup(end, cancelled)
                self.shown(prefix, removal["uninstall"], removal["confirm"])
                self.key(prefix, "Escape")
                self.assertEqual(cancelled.wait(timeout=INSTALL_TIMEOUT), EXIT_CANCELLED)
                self.assertTrue(os.path.isfile(os.path.join(folder, "Velmora.exe")))

                # A file in use: asked to close what uses it, which names it; cancelled, the
                # removal ends saying that nothing was removed, and nothing was.
                before = self.state(prefix, folder, start_menu)
                held = os.path.join(folder, "Qt6Gui.dll")
                release = self.hold_open(prefix, held)
                stopped = self.uninstall(prefix, entry["UninstallString"], wait=False)
                self.addCleanup(end, stopped)
                self.shown(prefix, removal["uninstall"], removal["confirm"])
                self.key(prefix, "Return")
                self.shown(prefix, removal["uninstall"],
                           removal["in use"].format(windows_location(held)))
                self.key(prefix, "Escape")
                page = self.shown(prefix, removal["uninstall"], removal["not removed"])
                self.assertIn(removal["nothing removed"], page)
                self.key(prefix, "Return")
                self.assertEqual(stopped.wait(timeout=INSTALL_TIMEOUT), EXIT_FAILED)
                release()
                self.assertEqual(self.state(prefix, folder, start_menu), before,
                                 "changed by a removal that said it changed nothing")

                # The uninstaller as Explorer starts it: its copy shows the pages.
                process = subprocess.Popen(["wine", os.path.join(folder, "Uninstall.exe")],
                                           env=prefix.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                self.addCleanup(end, process)
                page = self.shown(prefix, removal["uninstall"], removal["confirm"])
                self.assertIn(branding, page)
                self.key(prefix, "Return")
                self.shown(prefix, removal["uninstall"], removal["done"])
                self.key(prefix, "Return")
                wait_for("the uninstaller to end", lambda: not prefix.programs(),
                         timeout=INSTALL_TIMEOUT)
                self.assertFalse(os.path.exists(start_menu), "the Start menu folder is left")
                self.assertEqual(self.left_behind(prefix, files_before), [],
                                 "left behind by the uninstaller")


    def test_texts_are_whole_at_every_scale(self):
        """Every page of the installer and the uninstaller's first page at 100, 125 and 150 % (96,
        120 and 144 dpi) in both languages: no label cuts its text."""
        for language in ("en", "ru"):
            for dpi in (96, 120, 144):
                with self.subTest(language=language, dpi=dpi):
                    texts = self.TEXTS[language]
                    prefix = self.wine(language)
                    self.assertEqual(prefix.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                                                "/t", "REG_DWORD", "/d", str(dpi), "/f")[0], 0)

                    def assert_whole(caption, page):
                        self.assertEqual(prefix.run(CUT_TEXTS, caption), (0, ""), f"texts cut on {page}")
                    setup = WindowsProgram(prefix, installer(), texts["setup"])
                    self.addCleanup(setup.stop)
                    for page in ("welcome", "licence", "mode", "folder", "run"):
                        self.shown(prefix, texts["setup"], texts[page])
                        assert_whole(texts["setup"], page)
                        if page == "run":
                            self.key(prefix, "space")  # Velmora not started
                        self.key(prefix, "Return")
                    self.assertEqual(setup.wait_for_exit(), 0)

                    folder, _ = self.places(prefix, "AllUsers")
                    process = subprocess.Popen(["wine", os.path.join(folder, "Uninstall.exe")],
                                               env=prefix.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
                    self.addCleanup(end, process)
                    self.assertIn(windows_location(folder),
                                  self.shown(prefix, texts["uninstall"], texts["confirm"]))
                    assert_whole(texts["uninstall"], "the uninstaller's first page")
                    self.key(prefix, "Escape")
                    wait_for("the uninstaller to end", lambda: not prefix.programs(),
                             timeout=INSTALL_TIMEOUT)


class ZipTest(InstallerTestCase):
    def test_unpacked_program_runs_as_it_is(self):
        prefix = self.wine()
        with tempfile.TemporaryDirectory(prefix="velmora-zip-") as folder:
            with zipfile.ZipFile(package("Velmora-*-win32.zip")) as archive:
                archive.extractall(folder)
            programs = glob.glob(os.path.join(folder, "**", "Velmora.exe"), recursive=True)
            self.assertEqual(len(programs), 1, programs)
            self.start_and_exit(prefix, programs[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
