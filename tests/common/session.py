# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the X and the Wine drivers share: a private X session, waits, and a program in it driven from outside.

XSession starts Xvfb on a free display, a window manager (openbox unless another of WINDOW_MANAGERS is
named) and, unless asked not to, a D-Bus session bus with the accessibility bus; Program starts a program in
it, finds its windows and sends it real X input. Every process is ended by its PID.
"""

import os
import re
import signal
import subprocess
import tempfile
import time

STEP_TIMEOUT = 10.0  # seconds any one step may take before the test fails

# The window managers a session can run: the command, and the name it gives itself (_NET_WM_NAME
# of its check window) once it manages the screen. kwin needs a session bus.
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], "Openbox"),
    "icewm": (["icewm", "--no-configure"], "IceWM"),
    "kwin": (["env", "KWIN_COMPOSE=N", "kwin_x11", "--replace"], "KWin"),  # no compositing: less work
    # with no wallpaper: fluxbox's wallpaper setter, finding no program to set one, says so in a window of its own
    "fluxbox": (["sh", "-c", "mkdir -p ~/.fluxbox && echo 'background: none' > ~/.fluxbox/overlay && exec fluxbox"],
                "Fluxbox"),
    "metacity": (["metacity"], "Metacity"),
}


def wait_for(what, probe, timeout=STEP_TIMEOUT):
    """Polls probe() until it returns something truthy; fails with what was last seen."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
            if last:
                return last
        except Exception as error:  # the tree or a window may be half-built
            last = error
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}; last seen: {last!r}")
        time.sleep(0.05)


def run(*command, env=None):
    return subprocess.run(command, env=env, check=True, capture_output=True, text=True,
                          timeout=STEP_TIMEOUT).stdout


def window_geometry(env, window):
    """(x, y, width, height) of a window's client area on the screen."""
    info = run("xwininfo", "-id", window, env=env)
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return tuple(int(fields[name]) for name in
                 ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def frame_geometry(env, window):
    """(x, y, width, height) of a window with the frame its window manager drew around it."""
    extents = run("xprop", "-id", window, "_NET_FRAME_EXTENTS", env=env)
    left, right, top, bottom = (int(value) for value in extents.split("=")[1].split(","))
    x, y, width, height = window_geometry(env, window)
    return x - left, y - top, width + left + right, height + top + bottom


def intersect(a, b):
    """Whether two (x, y, width, height) rectangles share a pixel."""
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and
            a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


def contains(outer, inner):
    return (outer[0] <= inner[0] and inner[0] + inner[2] <= outer[0] + outer[2] and
            outer[1] <= inner[1] and inner[1] + inner[3] <= outer[1] + outer[3])


class XSession:
    def __init__(self, accessibility=True, screen="1280x1024", window_manager="openbox", monitors=()):
        """monitors: geometries ("640x480+0+0") that split the screen into monitors, the primary
        first."""
        self.accessibility = accessibility
        self._screen = screen
        self._monitors = monitors
        self.window_manager = window_manager
        self._processes = []
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "SESSION_MANAGER"):
            self.env.pop(name, None)
        # kwin and icewm write settings and state: into the session's own folders, not the user's.
        self._home = tempfile.TemporaryDirectory()
        if window_manager != "openbox":
            for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"):
                self.env[name] = os.path.join(self._home.name, name.lower())
                os.mkdir(self.env[name], 0o700)
            self.env["HOME"] = self._home.name

    def start(self):
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self._screen + "x24",
                     "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + display
        for index, geometry in enumerate(self._monitors):
            size, x, y = geometry.split("+")
            width, height = size.split("x")
            # The first is the primary ("*"), and has Xvfb's one output; the others have none.
            run("xrandr", "--setmonitor", f"*monitor{index}" if index == 0 else f"monitor{index}",
                f"{width}/{width}x{height}/{height}+{x}+{y}", "none" if index else "screen", env=self.env)

        command, name = WINDOW_MANAGERS[self.window_manager]
        if self.accessibility or self.window_manager == "kwin":
            bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE)
            self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        else:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        if self.accessibility:
            self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

        self._spawn(command)
        # kwin takes a few seconds alone, and more on a busy machine.
        wait_for(f"{self.window_manager} to manage the screen", lambda: name in self.manager_name(),
                 timeout=6 * STEP_TIMEOUT)

        # pyatspi finds the accessibility bus through the session bus named here.
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.env["DBUS_SESSION_BUS_ADDRESS"]
        return self

    def stop(self):
        for process in reversed(self._processes):
            end(process, group=True)
        self._processes.clear()
        self._home.cleanup()

    def xprop_root(self, prop):
        return run("xprop", "-root", prop, env=self.env)

    def manager_name(self):
        """The name the running window manager gives itself, or "" before it runs."""
        check = self.xprop_root("_NET_SUPPORTING_WM_CHECK")
        if "window id" not in check:
            return ""
        return run("xprop", "-id", check.split("#")[1].strip(), "_NET_WM_NAME", env=self.env)

    def _spawn(self, command, **options):
        process = subprocess.Popen(command, env=self.env, stderr=subprocess.DEVNULL, start_new_session=True,
                                   **options)
        self._processes.append(process)
        return process


def end(process, group=False):
    """Ends the process; with group, every process of the group it leads too (what a session bus
    or a window manager started on its own, which may still write into the session's folders)."""
    def send(sig):
        try:
            os.killpg(process.pid, sig) if group else process.send_signal(sig)
        except ProcessLookupError:
            pass

    if process.poll() is None or group:
        send(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            send(signal.SIGKILL)
            process.wait()
        if group:
            send(signal.SIGKILL)


def check_no_sanitizer_report(printed):
    """Fails if what a program printed reports a memory or undefined-behaviour error."""
    for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
        if marker in printed:
            raise AssertionError("the program reported:\n" + printed)


class Program:
    """A program started in a session and seen from X: its windows found by its PID and their
    captions, driven with real X input. What it prints is kept for the test to read."""

    timeout = STEP_TIMEOUT  # how long any one step of the program may take
    start_timeout = 6 * STEP_TIMEOUT  # the first window of a program starting on a busy machine

    def __init__(self, env, command, caption, program_env=None, cwd=None):
        """env: the session's variables, which the tools that drive the program run with; the
        program runs with program_env, if given."""
        self.env = env
        self.caption = caption
        self._output = tempfile.TemporaryFile()
        self.process = subprocess.Popen(command, env=program_env or env, stdout=self._output,
                                        stderr=subprocess.STDOUT, cwd=cwd)
        try:
            self.window = wait_for(f"the window «{caption}» to be shown",
                                   lambda: self.process.poll() is not None or self._find_window(),
                                   timeout=self.start_timeout)
        except AssertionError as error:
            end(self.process)
            raise AssertionError(f"{error}; the program printed:\n{self.printed()}") from None
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended with status {self.process.returncode}:\n"
                                 + self.printed())

    def stop(self):
        """Ends the program; fails if it reported a memory or undefined-behaviour error."""
        end(self.process)
        if self._output.closed:  # stopped before
            return
        printed = self.printed()
        self._output.close()
        check_no_sanitizer_report(printed)

    def printed(self):
        """What the program wrote to its standard output and error so far."""
        self._output.seek(0)
        return self._output.read().decode(errors="replace")

    def wait_for_exit(self, timeout=None):
        timeout = timeout or self.timeout
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program still runs {timeout:.0f} s later") from None

    # Its windows.
    def visible_windows(self):
        """The program's mapped top-level X windows, by the PID each names (_NET_WM_PID). A window that goes
        while xdotool reads it ends xdotool with an X error and a list cut short: it reads them again."""
        for _ in range(10):
            found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                                    "--name", "."], env=self.env, capture_output=True, text=True,
                                   timeout=STEP_TIMEOUT)
            if "X Error" not in found.stderr:
                break
        return found.stdout.split()

    def window_caption(self, window):
        value = run("xprop", "-id", window, "_NET_WM_NAME", env=self.env)
        match = re.search(r'= "(.*)"$', value.strip())
        return match.group(1) if match else None

    def _find_window(self):
        return next((w for w in self.visible_windows() if self.window_caption(w) == self.caption), None)

    def box_windows(self):
        """The program's other top-level windows mapped now: its message boxes."""
        return set(self.visible_windows()) - {self.window}

    def box_window(self):
        """The window of a message box up now, or None."""
        return min(self.box_windows(), default=None)

    def message_boxes(self):
        """The message boxes up now, as the driver reads them: here their windows."""
        return sorted(self.box_windows())

    def wait_for_message_box(self):
        return wait_for("a message box", lambda: self.message_boxes() and self.message_boxes()[0],
                        self.timeout)

    def wait_for_no_message_box(self):
        wait_for("the message box to close", lambda: not self.message_boxes(), self.timeout)

    def active_window(self):
        """The window that the window manager names active."""
        value = run("xprop", "-root", "_NET_ACTIVE_WINDOW", env=self.env)
        return str(int(value.split("#")[1].split(",")[0], 16))

    def focused_window(self):
        """The window that X sends the keys to."""
        return run("xdotool", "getwindowfocus", env=self.env).strip()

    # What the user does, as real X input events.
    def key(self, *keys):
        run("xdotool", "key", "--delay", "30", *keys, env=self.env)

    def type(self, text):
        run("xdotool", "type", "--delay", "30", text, env=self.env)

    def hold(self, key, seconds):
        """Holds a key down, as a user does: the X server repeats it. Returns the message boxes'
        windows seen up meanwhile and in the second after its release."""
        seen = set()

        def watch(until):
            nonlocal seen
            while time.monotonic() < until and self.process.poll() is None:
                seen |= self.box_windows()
                time.sleep(0.05)

        run("xdotool", "keydown", key, env=self.env)
        try:
            watch(time.monotonic() + seconds)
        finally:
            run("xdotool", "keyup", key, env=self.env)
        watch(time.monotonic() + 1.0)
        return seen
