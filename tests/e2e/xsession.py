# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private X session for driving the calculator as a user does.

XSession starts Xvfb on a free display, a window manager (openbox unless another of WINDOW_MANAGERS is
named) and, unless asked not to, a D-Bus session bus with the accessibility bus; Calculator starts the program in it and reads what the user sees through the
accessibility tree and the X properties of its window. Every process is ended by its PID.
"""

import os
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

def screen_pixels(env, x, y, width, height):
    """The (red, green, blue) rows of a rectangle of the screen, as shown."""
    from Xlib import X, display  # Debian's python3-xlib

    screen = display.Display(env["DISPLAY"])
    try:
        image = screen.screen().root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    finally:
        screen.close()
    data = image.data  # 32 bits a pixel at depth 24: blue, green, red, unused
    return [[(data[i + 2], data[i + 1], data[i]) for i in range(row * width * 4, (row + 1) * width * 4, 4)]
            for row in range(height)]


class Panel:
    """A desktop panel: a dock window across the top or the bottom of the screen that reserves its
    strip (_NET_WM_STRUT_PARTIAL), so that the work area leaves it out."""

    def __init__(self, session, edge, height):
        from Xlib import X, Xatom, display

        self._display = display.Display(session.env["DISPLAY"])
        screen = self._display.screen()
        width = screen.width_in_pixels
        top = edge == "top"
        self.window = screen.root.create_window(
            0, 0 if top else screen.height_in_pixels - height, width, height, 0, screen.root_depth,
            X.InputOutput, X.CopyFromParent, background_pixel=screen.black_pixel)
        atom = self._display.intern_atom
        self.window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                                    [atom("_NET_WM_WINDOW_TYPE_DOCK")])
        # left, right, top, bottom, then the first and last pixel of each strip along its edge
        strut = [0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0] if top else \
            [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1]
        self.window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, strut)
        self.window.map()
        self._display.sync()

    def close(self):
        self._display.close()  # the server destroys the panel with its connection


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


# The keys that open each box from the start, where the focus is on Calculate (both fields empty:
# the failure box), and that bring the focus back there once its box is closed.
KEYS_TO = {"Calculate": (["space"], []), "Info": (["Tab", "Tab", "Tab", "space"], ["shift+Tab"] * 3)}


class Calculator:
    """The program running in a session, seen from outside."""

    def __init__(self, session, program, env=None, arguments=()):
        """env: variables set for the program besides the session's; arguments: Qt's own options."""
        import pyatspi  # needs the session's bus, set by XSession.start()

        self._atspi = pyatspi
        self.session = session
        # The accessibility tree gives Qt's scaled coordinates, not the screen's.
        self._scale = float((env or {}).get("QT_SCALE_FACTOR", 1))
        self._errors = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(
            [program, *arguments], stderr=self._errors,
            # A Russian desktop, whatever the caller's locale: the messages' examples follow it.
            env={**session.env, "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                 "LC_ALL": "ru_RU.UTF-8", **(env or {})})
        # A program starting on a busy machine may take longer than one step.
        self.window = wait_for("the window «Калькулятор» to be shown", self._find_window,
                               timeout=6 * STEP_TIMEOUT)
        # kwin maps a window before it says what frame it drew.
        wait_for("the window's frame", lambda: frame_geometry(session.env, self.window))
        if not session.accessibility:  # seen from X alone
            return
        self.app = wait_for("the program in the accessibility tree", self._find_application)
        self.form = wait_for("the window in the accessibility tree",
                             lambda: self._child(self.app, lambda a: a.getRoleName() != "alert"))

    def stop(self):
        """Ends the program; fails if it reported a memory or undefined-behaviour error."""
        end(self.process)
        if self._errors.closed:  # stopped before
            return
        self._errors.seek(0)
        errors = self._errors.read()
        self._errors.close()
        for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
            if marker in errors:
                raise AssertionError("the program reported:\n" + errors)

    # What the window manager sees.
    def _find_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                "--name", "^Калькулятор$"], env=self.session.env,
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def xprop(self, prop):
        return run("xprop", "-id", self.window, prop, env=self.session.env)

    def open_box_by_keys(self, button):
        """Opens a button's box from the keyboard (KEYS_TO); returns its window once the window
        manager has framed it."""
        wait_for("the window to have the focus", lambda: self.session.xprop_root(
            "_NET_ACTIVE_WINDOW").split("#")[1].strip() == hex(int(self.window)))
        self.key(*KEYS_TO[button][0])
        box = wait_for(f"the box of {button}", self.box_window)
        wait_for("the box's frame", lambda: "IsViewable" in run("xwininfo", "-id", box, env=self.session.env)
                 and frame_geometry(self.session.env, box))
        return box

    def close_box_by_keys(self, button):
        self.key("Return")
        wait_for("the box to close", lambda: not self.box_window())
        if KEYS_TO[button][1]:
            self.key(*KEYS_TO[button][1])

    def box_window(self):
        """The window of the message box up now, or None; seen from X, with no accessibility."""
        found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                                "--name", "^Velmora$"], env=self.session.env,
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def active_window_other_than_main(self):
        active = int(self.session.xprop_root("_NET_ACTIVE_WINDOW").split("#")[1], 16)
        return str(active) if active not in (0, int(self.window)) else None

    def move_window(self, window, x, y):
        run("xdotool", "windowmove", "--sync", window, str(x), str(y), env=self.session.env)

    def client_geometry(self):
        return window_geometry(self.session.env, self.window)

    def frame_geometry(self, window):
        return frame_geometry(self.session.env, window)

    def work_area(self):
        """(x, y, width, height) of the screen that windows may cover."""
        area = self.session.xprop_root("_NET_WORKAREA")
        if "=" not in area:  # kwin 5.27 sets none: the whole screen
            width, height = self.session.xprop_root("_NET_DESKTOP_GEOMETRY").split("=")[1].split(",")
            return 0, 0, int(width), int(height)
        return tuple(int(value) for value in area.split("=")[1].split(",")[:4])

    # What the user sees, read through the accessibility tree.
    def _find_application(self):
        desktop = self._atspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    @staticmethod
    def _child(parent, accept):
        for child in parent:
            if child is not None and accept(child):
                return child
        return None

    def control(self, name):
        found = self._child(self.form, lambda a: a.name == name)
        if found is None:
            raise AssertionError(f"no control named {name!r} in the window")
        return found

    def extents(self, name):
        """(x, y, width, height) of a control on the screen."""
        box = self.control(name).queryComponent().getExtents(self._atspi.DESKTOP_COORDS)
        return tuple(round(value * self._scale) for value in (box.x, box.y, box.width, box.height))

    def field_text(self, name):
        return self.control(name).queryText().getText(0, -1)

    def fields(self):
        """(current, maximum) as the two fields show them."""
        return self.field_text("Текущая прочность"), self.field_text("Максимальная прочность")

    def focused(self):
        for child in self.form:
            if child.getState().contains(self._atspi.STATE_FOCUSED):
                return child.name
        return None

    def message_boxes(self):
        """[(caption, text)] of every message box up now."""
        boxes = []
        for child in self.app:
            if child is not None and child.getRoleName() == "alert":
                labels = [c.name for c in child if c.getRoleName() == "label" and c.name]
                boxes.append((child.name, "\n".join(labels)))
        return boxes

    def wait_for_message_box(self):
        return wait_for("a message box", lambda: self.message_boxes() and self.message_boxes()[0])

    def wait_for_no_message_box(self):
        wait_for("the message box to close", lambda: not self.message_boxes())

    # What the user does, as real X input events.
    def key(self, *keys):
        run("xdotool", "key", "--delay", "30", *keys, env=self.session.env)

    def type(self, text):
        run("xdotool", "type", "--delay", "30", text, env=self.session.env)

    def click(self, name):
        x, y, width, height = self.extents(name)
        run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1",
            env=self.session.env)
