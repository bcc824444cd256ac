#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the scripts decide about the machine's Debian packages, run with stand-ins for dpkg, apt and the builds
(standins.py), each in a copy of this tree's scripts/ in a git clone of its own: which packages are missing, which
package changes empty a build folder, when the rebuild check fails, how the test command ends a suite that hangs,
which suites it runs where, how the Debian 13 check counts its .deb.

Usage: test_scripts.py [TestCase...]; VELMORA_SOURCE names the source tree (default: two folders up).
"""

import json
import os
import shutil
import subprocess
import tempfile
import textwrap
import time
import unittest

from standins import StandIns

SOURCE = os.environ.get("VELMORA_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))


def package_names(*arrays):
    """The package names of the arrays of scripts/lib/packages.sh."""
    listed = subprocess.run(["bash", "-c", 'source "$0"; for a; do declare -n l=$a; printf "%s\\n" "${l[@]}"; done',
                             os.path.join(SOURCE, "scripts", "lib", "packages.sh"), *arrays],
                            check=True, capture_output=True, text=True).stdout
    return sorted(set(listed.split()))


def machine(**changes):
    """A package database: every package the scripts name, installed, and a small dependency tree under the
    compiler: g++ -> libstdc++-dev (a virtual package) -> libc6-dev or another C library -> libc6; and a tool that
    nothing the builds read depends on."""
    packages = {name: {"Version": "1.0"} for name in package_names(
        "build_packages", "test_packages", "fuzz_packages", "rebuild_packages", "packaging_packages",
        "windows_packages", "debian13_packages", "bench_packages")}
    packages.pop("wine32:i386")
    packages["wine32:i386"] = {"Version": "1.0", "Architecture": "i386"}
    packages["g++"] = {"Version": "4:12.2.0-3", "Depends": "cpp (= 4:12.2.0-3), libstdc++-dev (>= 12)"}
    packages["cpp"] = {"Version": "4:12.2.0-3"}
    packages["libstdc++-12-dev"] = {"Version": "12.2.0-14", "Provides": "libstdc++-dev",
                                    "Depends": "libc6-dev (>= 2.36) | libc-dev"}
    packages["libc6-dev"] = {"Version": "2.36-9", "Pre-Depends": "libc6:any (= 2.36-9)"}
    packages["libc6"] = {"Version": "2.36-9"}
    packages["libc6:i386"] = {"Version": "2.36-9", "Architecture": "i386"}
    packages["unrelated-tool"] = {"Version": "3.1-1", "Depends": "libc6 (>= 2.34)"}
    for name, version in changes.items():
        packages[name] = dict(packages.get(name, {}), Version=version)
    return packages


def running(pid):
    """Whether the process runs: not ended, nor ended and waiting to be reaped."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def upgraded(packages, name, version):
    return dict(packages, **{name: dict(packages[name], Version=version)})


class ScriptsCase(unittest.TestCase):
    """A clone with this tree's scripts/ committed in it, stand-ins, and run() for a command in it."""

    def setUp(self):
        work = tempfile.TemporaryDirectory(prefix="velmora-scripts-")
        self.addCleanup(work.cleanup)
        self.work = work.name
        self.repo = os.path.join(self.work, "repo")
        shutil.copytree(os.path.join(SOURCE, "scripts"), os.path.join(self.repo, "scripts"))
        self.standins = StandIns(os.path.join(self.work, "standins"), machine())
        self.env = self.standins.env(HOME=os.path.join(self.work, "home"), GIT_AUTHOR_NAME="t",
                                     GIT_AUTHOR_EMAIL="t@example.invalid", GIT_COMMITTER_NAME="t",
                                     GIT_COMMITTER_EMAIL="t@example.invalid", SOURCE_DATE_EPOCH="1700000000")
        for name in ("CI", "TMPDIR", "CMAKE_BUILD_PARALLEL_LEVEL"):
            self.env.pop(name, None)

    def commit(self):
        for command in (["git", "init", "-q"], ["git", "add", "-A"], ["git", "commit", "-q", "-m", "tree"]):
            subprocess.run(command, cwd=self.repo, env=self.env, check=True)

    def write_script(self, path, text):
        path = os.path.join(self.repo, path)
        with open(path, "w") as script:
            script.write(textwrap.dedent(text))
        os.chmod(path, 0o755)

    def run_bash(self, code, *arguments):
        """Runs code in bash in the clone with scripts/lib/packages.sh and build.sh sourced."""
        return subprocess.run(["bash", "-c", "set -uo pipefail; source scripts/lib/packages.sh; "
                               "source scripts/lib/build.sh; " + code, "test", *arguments],
                              cwd=self.repo, env=self.env, capture_output=True, text=True)


class InstallMissingTest(ScriptsCase):
    """install_missing installs what dpkg does not have installed, and only that."""

    def installed_by(self, statuses):
        packages = machine()
        for name, status in statuses.items():
            packages[name] = {"Version": "1.0", "Status": status}
        self.standins.write(packages)
        done = self.run_bash('install_missing "$@"', *statuses, "never-heard-of")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        installs = [call for call in self.standins.apt_calls() if "install" in call]
        self.assertEqual(len(installs), 1, self.standins.apt_calls())
        return installs[0][installs[0].index("install") + 1:]

    def test_installs_every_package_that_is_not_fully_installed(self):
        arguments = self.installed_by({
            "pkg-installed": "install ok installed",
            "pkg-purged": "unknown ok not-installed",
            "pkg-removed": "deinstall ok config-files",
            "pkg-half-configured": "install ok half-configured",
            "pkg-unpacked": "install ok unpacked",
        })
        self.assertNotIn("pkg-installed", arguments)
        for name in ("pkg-purged", "pkg-removed", "pkg-half-configured", "pkg-unpacked", "never-heard-of"):
            self.assertIn(name, arguments)

    def test_a_package_named_twice_is_counted_once(self):
        done = self.run_bash('install_missing not-here cmake not-here')
        self.assertIn("Installing 1 Debian packages and what they need: not-here\n", done.stdout)
        install, = [call for call in self.standins.apt_calls() if "install" in call]
        self.assertEqual(install.count("not-here"), 1)

    def test_runs_no_apt_when_everything_is_installed(self):
        done = self.run_bash('install_missing g++ cmake libc6-dev')
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(self.standins.apt_calls(), [])

    def test_a_failed_apt_is_a_failure(self):
        with open(os.path.join(self.standins.folder, "apt-status"), "w") as status:
            status.write("100")
        done = self.run_bash('install_missing not-here')
        self.assertNotEqual(done.returncode, 0)


class BuildFolderTest(ScriptsCase):
    """A build folder is emptied when a package that its build reads changed, and only then."""

    def build(self, folder="build"):
        """What a build script does first; the build leaves an object file."""
        done = self.run_bash('same_packages_as_before "$1" && touch "$1/object.o"', folder)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def kept_after(self, packages, folder="build"):
        """Whether the folder, built on machine(), keeps its objects when its build runs again on packages."""
        self.standins.write(machine())
        shutil.rmtree(os.path.join(self.repo, folder), ignore_errors=True)
        self.build(folder)
        self.standins.write(packages)
        done = self.run_bash('same_packages_as_before "$1"', folder)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(os.path.join(self.repo, folder, "debian-packages.txt")) as record:
            self.assertEqual(record.read(), self.run_bash(f"debian_packages $(folder_packages {folder})").stdout)
        return os.path.exists(os.path.join(self.repo, folder, "object.o"))

    def test_an_unrelated_package_changes_nothing(self):
        self.assertTrue(self.kept_after(machine(**{"unrelated-tool": "3.2-1"})))

    def test_a_package_installed_since_changes_nothing(self):
        self.assertTrue(self.kept_after(dict(machine(), **{"new-tool": {"Version": "1"}})))

    def test_a_package_of_the_build_empties_the_folder(self):
        for name, version in (("cmake", "3.25.2-1"), ("g++", "4:12.2.0-4"), ("libc6-dev", "2.36-9+deb12u1"),
                              ("libc6", "2.36-9+deb12u1")):
            with self.subTest(name):
                self.assertFalse(self.kept_after(upgraded(machine(), name, version)))

    def test_each_folder_keys_on_its_own_tools(self):
        # The cross compiler is read by the Windows build alone, clang by the fuzzing build alone.
        cross = upgraded(machine(), "g++-mingw-w64-i686-posix", "2.0")
        self.assertTrue(self.kept_after(cross, "build"))
        self.assertFalse(self.kept_after(cross, "build-windows"))
        self.assertFalse(self.kept_after(upgraded(machine(), "clang", "2.0"), "build-fuzz"))

    def test_the_record_names_the_versions_built_with(self):
        self.build()
        with open(os.path.join(self.repo, "build", "debian-packages.txt")) as record:
            lines = record.read().splitlines()
        self.assertIn("libc6-dev 2.36-9", lines)
        self.assertIn("libstdc++-12-dev 12.2.0-14", lines)
        self.assertNotIn("unrelated-tool 3.1-1", lines)
        self.assertFalse([line for line in lines if line.startswith("wine32")])


class RebuildCheckTest(ScriptsCase):
    """scripts/check-rebuild.sh fails when a package that the builds read changed between the two builds."""

    def setUp(self):
        super().setUp()
        # The .deb's bytes are the commit's; on its second run the build upgrades what VELMORA_UPGRADE names, as
        # an unattended upgrade would between the two builds.
        self.write_script("scripts/package.sh", """\
            #!/usr/bin/env bash
            set -euo pipefail
            source "$(dirname "$0")/lib/packages.sh"
            source "$(dirname "$0")/lib/build.sh"
            source "$(dirname "$0")/lib/packaging.sh"
            runs="$VELMORA_STANDINS/package-runs"
            echo x >>"$runs"
            if [ "$(wc -l <"$runs")" -eq 2 ] && [ -n "${VELMORA_UPGRADE:-}" ]; then
                cp "$VELMORA_UPGRADE" "$VELMORA_STANDINS/packages.json"
            fi
            same_packages_as_before build-deb
            mkdir -p "$repo_root/build-deb/package"
            git -C "$repo_root" rev-parse HEAD >"$repo_root/build-deb/package/velmora_1.0-1_amd64.deb"
            write_checksums "$repo_root/build-deb/package" '*.deb'
            """)
        for name, text in (("faketime", 'shift 2; exec "$@"'), ("disorderfs", "exit 1"), ("diffoscope", "exit 1")):
            path = os.path.join(self.standins.folder, name)
            with open(path, "w") as script:
                script.write("#!/bin/sh\n" + text + "\n")
            os.chmod(path, 0o755)
        self.commit()

    def check(self, between=None):
        if between is not None:
            upgrade = os.path.join(self.work, "upgrade.json")
            with open(upgrade, "w") as database:
                json.dump(between, database)
            self.env["VELMORA_UPGRADE"] = upgrade
        return subprocess.run(["scripts/check-rebuild.sh", "--no-windows"], cwd=self.repo, env=self.env,
                              capture_output=True, text=True)

    def test_the_same_packages_pass(self):
        done = self.check()
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("same      ", done.stdout)

    def test_an_unrelated_upgrade_between_the_builds_passes(self):
        done = self.check(between=machine(**{"unrelated-tool": "3.2-1"}))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_an_upgrade_of_a_library_between_the_builds_fails(self):
        done = self.check(between=machine(**{"libc6-dev": "2.36-9+deb12u1"}))
        self.assertNotEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("changed while the packages were made", done.stderr)
        self.assertNotIn("byte for byte", done.stdout)


class TestCommandTest(ScriptsCase):
    """scripts/test.sh runs its suites side by side: one that hangs is ended by its time-out, with whatever it
    started, and counts as failed, while the others finish; the last line sums up."""

    def setUp(self):
        super().setUp()
        self.pids = os.path.join(self.work, "pids")
        # The fuzzing hangs, in a child of its own; the rebuild check passes.
        self.write_script("scripts/fuzz.sh", f"""\
            #!/bin/sh
            sleep 600 &
            echo $! >{self.pids}
            wait
            """)
        self.write_script("scripts/check-rebuild.sh", "#!/bin/sh\necho the same bytes\n")
        self.commit()

    def test_a_suite_that_hangs_is_ended_and_the_others_finish(self):
        done = subprocess.run(["scripts/test.sh", "--only", "fuzzing", "--only", "rebuild"], cwd=self.repo,
                              env=dict(self.env, VELMORA_SUITE_TIMEOUT="5"), capture_output=True, text=True,
                              timeout=60)
        lines = done.stdout.splitlines()
        self.assertNotEqual(done.returncode, 0)
        self.assertEqual(lines[-1], "1 passed, 1 failed")
        self.assertRegex(done.stdout, r"(?m)^fuzzing: +0 passed, 1 failed in 0 min 0[5-9] s \(ended after its time-out")
        self.assertRegex(done.stdout, r"(?m)^rebuild: +1 passed, 0 failed in 0 min 0[0-4] s$")
        with open(self.pids) as pids:
            sleeper = int(pids.read())
        # It was sent its signal with the suite; on a busy machine it may take a moment to end.
        deadline = time.monotonic() + 10
        while running(sleeper) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertFalse(running(sleeper), "the suite's child outlived its time-out")

    def test_a_failed_suite_shows_its_output(self):
        self.write_script("scripts/check-rebuild.sh", "#!/bin/sh\necho DIFFERENT velmora.deb\nexit 1\n")
        done = subprocess.run(["scripts/test.sh", "--only", "rebuild"], cwd=self.repo, env=self.env,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 1)
        self.assertIn("DIFFERENT velmora.deb", done.stdout)
        self.assertEqual(done.stdout.splitlines()[-1], "0 passed, 1 failed")


class SuitePlanTest(ScriptsCase):
    """Which suites the test command runs, by this machine's release and the variables that leave suites out of a
    local run: the Windows build is made and tested once, here or in the Debian 13 root, unless it is left out, and
    the rebuild check compares the Windows packages only where they are made beside it."""

    # (variables, on Debian 12: the steps run, on Debian 13: the same); "windows" is the Windows suite here.
    CASES = [
        ({"CI": "1"},
         {"check-debian13.sh --windows", "check-rebuild.sh --no-windows", "fuzz.sh 60"},
         {"windows", "check-rebuild.sh --windows-packed", "fuzz.sh 60"}),
        ({"VELMORA_SKIP_DEBIAN13": "1"},
         {"windows", "check-rebuild.sh --windows-packed", "fuzz.sh 60"},
         {"windows", "check-rebuild.sh --windows-packed", "fuzz.sh 60"}),
        ({"VELMORA_SKIP_WINDOWS": "1"},
         {"check-debian13.sh", "check-rebuild.sh --no-windows", "fuzz.sh 60"},
         {"check-rebuild.sh --no-windows", "fuzz.sh 60"}),
        ({"CI": "1", "VELMORA_SKIP_WINDOWS": "1", "VELMORA_SKIP_DEBIAN13": "1"},
         {"check-debian13.sh --windows", "check-rebuild.sh --no-windows", "fuzz.sh 60"},
         {"windows", "check-rebuild.sh --windows-packed", "fuzz.sh 60"}),
        ({"VELMORA_SKIP_WINDOWS": "1", "VELMORA_SKIP_DEBIAN13": "1"},
         {"check-rebuild.sh --no-windows", "fuzz.sh 60"},
         {"check-rebuild.sh --no-windows", "fuzz.sh 60"}),
    ]

    def setUp(self):
        super().setUp()
        self.calls = os.path.join(self.work, "calls")
        # Each step notes its arguments; the Windows suite's first step stands for the suite.
        for script, noted in (("check-debian13.sh", "check-debian13.sh $*"), ("fuzz.sh", "fuzz.sh $*"),
                              ("check-rebuild.sh", "check-rebuild.sh $*"), ("windows-qt.sh", "windows")):
            self.write_script(f"scripts/{script}", f"""\
                #!/bin/sh
                echo "{noted}" | sed 's/ *$//' >>{self.calls}
                echo "1 passed, 0 failed"
                """)
        self.commit()
        with open("/etc/os-release") as release:
            self.trixie = "VERSION_CODENAME=trixie\n" in release.read()

    def steps(self, variables):
        if os.path.exists(self.calls):
            os.remove(self.calls)
        env = dict(self.env, **variables)
        for name in ("VELMORA_SKIP_WINDOWS", "VELMORA_SKIP_DEBIAN13"):
            if name not in variables:
                env.pop(name, None)
        subprocess.run(["scripts/test.sh"], cwd=self.repo, env=env, capture_output=True, timeout=120)
        with open(self.calls) as calls:
            return set(calls.read().splitlines())

    def test_the_windows_build_is_tested_once_where_it_is_not_left_out(self):
        for variables, on_debian_12, on_debian_13 in self.CASES:
            with self.subTest(**variables):
                self.assertEqual(self.steps(variables), on_debian_13 if self.trixie else on_debian_12)


class Debian13Test(ScriptsCase):
    """In the Debian 13 root, the .deb that the test command made counts as one more test: passed only when apt
    installs it and it runs until it is ended."""

    def setUp(self):
        super().setUp()
        # The nested run: a summary line, and the .deb.
        self.write_script("scripts/test.sh", """\
            #!/usr/bin/env bash
            mkdir -p build-deb/package
            echo deb >build-deb/package/velmora_1.0-1_amd64.deb
            echo "3 passed, 0 failed"
            """)
        bin_folder = self.standins.folder
        # timeout 20 velmora: the stand-in's time-out is a second.
        with open(os.path.join(bin_folder, "timeout"), "w") as script:
            script.write('#!/bin/sh\nshift\nexec /usr/bin/timeout 1 "$@"\n')
        os.chmod(os.path.join(bin_folder, "timeout"), 0o755)
        self.commit()

    def in_root(self, apt_status, velmora):
        with open(os.path.join(self.standins.folder, "apt-status"), "w") as status:
            status.write(str(apt_status))
        path = os.path.join(self.standins.folder, "velmora")
        with open(path, "w") as script:
            script.write("#!/bin/sh\n" + velmora + "\n")
        os.chmod(path, 0o755)
        done = subprocess.run(["scripts/check-debian13.sh", "--in-root"], cwd=self.repo, env=self.env,
                              capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()[-1]

    def test_a_deb_that_installs_and_runs_passes(self):
        self.assertEqual(self.in_root(0, "exec sleep 5"), (0, "4 passed, 0 failed"))
        install, = [call for call in self.standins.apt_calls() if "install" in call]
        self.assertIn("./build-deb/package/velmora_1.0-1_amd64.deb", install)

    def test_a_deb_that_does_not_install_fails(self):
        self.assertEqual(self.in_root(100, "exec sleep 5"), (1, "3 passed, 1 failed"))

    def test_a_program_that_stops_by_itself_fails(self):
        self.assertEqual(self.in_root(0, "exit 0"), (1, "3 passed, 1 failed"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
