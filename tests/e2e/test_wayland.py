# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calculator on a Wayland desktop: a headless weston with XWayland and Qt's Wayland plugin installed."""

import ctypes
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import unittest

from xsession import check_no_sanitizer_report, end, run, wait_for, window_geometry

PROGRAM = os.environ.get("VELMORA_PROGRAM", "build/velmora")
RUN_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "run.sh")
PR_SET_PDEATHSIG, PR_SET_CHILD_SUBREAPER = 1, 36
libc = ctypes.CDLL(None, use_errno=True)


class WestonSession:
    """weston on its own socket in a runtime folder of its own, XWayland on the display it reports."""

    def start(self):
        # Mode 0700, as Wayland wants it, and under /tmp as X's sockets are: the socket's path must fit into the
        # 108 bytes of a Unix socket's name, which a long TMPDIR leaves no room for.
        self.runtime = tempfile.mkdtemp(prefix="velmora-wayland-", dir="/tmp")
        log = os.path.join(self.runtime, "weston.log")
        self.env = {name: value for name, value in os.environ.items()
                    if not name.startswith(("QT_", "WAYLAND_")) and name != "DISPLAY"}
        self.env.update(XDG_RUNTIME_DIR=self.runtime, DBUS_SESSION_BUS_ADDRESS="disabled:")
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--xwayland", "--socket=wayland-velmora",
             "--width=1280", "--height=1024", "--idle-time=0", "--log=" + log],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            # Ended with this process too, should a time-out end it before stop().
            preexec_fn=lambda: libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0))

        def display():
            if self.weston.poll() is not None:
                raise AssertionError(f"weston ended with status {self.weston.returncode}")
            with open(log) as lines:
                found = re.search(r"xserver listening on display (:\d+)", lines.read())
            return found and found.group(1)
        self.env.update(WAYLAND_DISPLAY="wayland-velmora", DISPLAY=wait_for("XWayland's display", display),
                        XDG_SESSION_TYPE="wayland")
        return self

    def stop(self):
        end(self.weston)
        # weston's own clients and XWayland end with it; they were handed to this process.
        while True:
            try:
                if os.waitpid(-1, os.WNOHANG)[0] == 0:
                    break
            except ChildProcessError:
                break
        shutil.rmtree(self.runtime, ignore_errors=True)

    def start_program(self, **env):
        errors = tempfile.TemporaryFile(mode="w+")
        program = subprocess.Popen([PROGRAM], env=dict(self.env, **env), stderr=errors)
        return program, errors

    def x_windows_of(self, program):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid),
                                "--name", "^Калькулятор$"], env=self.env, capture_output=True, text=True)
        return found.stdout.split()


def setUpModule():
    global session
    # Orphaned helpers of weston come to this process, which reaps them.
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    session = WestonSession().start()


def tearDownModule():
    session.stop()


class WaylandDesktopTest(unittest.TestCase):
    def start(self, **env):
        program, errors = session.start_program(**env)
        self.addCleanup(self.stop, program, errors)
        return program, errors

    def stop(self, program, errors):
        """Ends the program; fails if it reported a memory or undefined-behaviour error."""
        end(program)
        errors.seek(0)
        output = errors.read()
        errors.close()
        check_no_sanitizer_report(output)

    def test_runs_as_an_x_window_asking_for_its_place(self):
        program, _ = self.start()
        window = wait_for("the window «Калькулятор» on XWayland", lambda: session.x_windows_of(program))[0]
        hints = run("xprop", "-id", window, "WM_NORMAL_HINTS", env=session.env)
        # The place an X window manager honours (openbox does, test_calculator.py); weston 10's own puts
        # every window where it likes, and only a Wayland client's place is never its own.
        self.assertIn("user specified location: 582, 310", hints)
        self.assertEqual(window_geometry(session.env, window)[2:], (162, 137))

    def test_platform_the_user_chose_stands(self):
        program, errors = self.start(QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")

        def requests():
            errors.seek(0)
            return errors.read()
        # libwayland logs an object as xdg_toplevel@16 (1.21) or xdg_toplevel#16 (1.23).
        wait_for("the window «Калькулятор» as a Wayland toplevel",
                 lambda: re.search(r'xdg_toplevel[@#]\d+\.set_title\("Калькулятор"\)', requests()))
        self.assertEqual(session.x_windows_of(program), [])
        self.assertIsNone(program.poll())


class RunScriptTest(unittest.TestCase):
    def test_a_socket_left_by_an_ended_compositor_is_no_display(self):
        # As a compositor that was killed leaves it: nothing listens there.
        with tempfile.TemporaryDirectory(prefix="velmora-wayland-", dir="/tmp") as runtime:
            left = socket.socket(socket.AF_UNIX)
            left.bind(os.path.join(runtime, "wayland-ended"))
            left.close()
            env = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
            done = subprocess.run(["bash", RUN_SCRIPT], capture_output=True, text=True, timeout=60,
                                  env=dict(env, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-ended"))
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertEqual(done.stdout, "")
        self.assertRegex(done.stderr, r"^scripts/run\.sh: the calculator needs a display, .* and none answers "
                         r"\(DISPLAY=unset, WAYLAND_DISPLAY=wayland-ended\)\.\n$")


if __name__ == "__main__":
    unittest.main(verbosity=2)
