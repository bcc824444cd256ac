# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The window and its boxes as each window manager frames and offers them: the title bar, the
buttons, the icon, what the window lets itself be made, its place on one of two monitors, the
boxes beside the window's frame and in view while another program is active, and the keyboard once
a window over it closes. openbox ignores the Motif functions; icewm honours them; kwin has its own
rules."""

import os
import subprocess
import time
import unittest

from xsession import Calculator, XSession, contains, frame_geometry, run, wait_for, \
    window_geometry

PROGRAM = os.environ.get("VELMORA_PROGRAM", "build/velmora")
MANAGERS = ("openbox", "icewm", "kwin")
# and two that minimise a window on another program's request, for what does not depend on places
ALL_MANAGERS = (*MANAGERS, "fluxbox", "metacity")
CLIENT = (582, 310, 162, 137)  # the window's stored place at scale 1
BOX_GAP = 8  # rows between the window's frame and a box's frame above or below it, at scale 1

sessions = {}


def session_for(manager):
    """One session of each manager on the usual 1280 x 1024 screen, for the whole module."""
    if manager not in sessions:
        sessions[manager] = XSession(window_manager=manager, accessibility=False).start()
    return sessions[manager]


def tearDownModule():
    for session in sessions.values():
        session.stop()


def frame_extents(env, window):
    """(left, right, top, bottom) of the frame the window manager drew around a window."""
    extents = run("xprop", "-id", window, "_NET_FRAME_EXTENTS", env=env)
    return tuple(int(value) for value in extents.split("=")[1].split(","))


def allowed_actions(env, window):
    allowed = run("xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS", env=env)
    return {action.strip().removeprefix("_NET_WM_ACTION_") for action in allowed.split("=")[1].split(",")}


def icon_sizes(env, window):
    """[(width, height)] of the images in a window's _NET_WM_ICON."""
    from Xlib import Xatom, display  # Debian's python3-xlib

    screen = display.Display(env["DISPLAY"])
    try:
        icon = screen.create_resource_object("window", int(window)).get_full_property(
            screen.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
    finally:
        screen.close()
    values, sizes = list(icon.value) if icon else [], []
    while len(values) >= 2:
        width, height = values[:2]
        sizes.append((width, height))
        values = values[2 + width * height:]
    return sizes


def kwin_major_version():
    """Under kwin 6.3 (Debian 13), as these tests start it, Alt+Tab brought back no box, which kwin 5.27 does."""
    version = run("dpkg-query", "-W", "-f=${Version}", "kwin-x11")
    return int(version.split(":")[-1].split(".")[0])


def active_window(env):
    return int(run("xprop", "-root", "_NET_ACTIVE_WINDOW", env=env).split("#")[1].split(",")[0], 16)


def viewable(env, window):
    return "IsViewable" in run("xwininfo", "-id", window, env=env)


class OtherProgram:
    """An ordinary window of another program, clicked as a user clicks it: it is then the active
    one."""

    def __init__(self, session, geometry):
        from Xlib import X, display  # Debian's python3-xlib

        self._display = display.Display(session.env["DISPLAY"])
        screen = self._display.screen()
        x, y, width, height = geometry
        self.window = screen.root.create_window(x, y, width, height, 0, screen.root_depth, X.InputOutput,
                                                X.CopyFromParent, background_pixel=screen.white_pixel)
        self.window.set_wm_name("Another program")
        self.window.set_wm_class("another", "Another")
        self.window.set_wm_hints(flags=1, input=1)  # takes the keyboard focus
        self.window.map()
        self._display.sync()
        env = session.env
        wait_for("the other program's window", lambda: viewable(env, str(self.window.id)))
        frame = wait_for("its frame", lambda: frame_geometry(env, str(self.window.id)))
        time.sleep(1)  # kwin ignores a click on a new window that it is still taking in
        run("xdotool", "mousemove", str(frame[0] + frame[2] // 2), str(frame[1] + frame[3] // 2), "click", "1",
            env=env)
        wait_for("the other program to be active", lambda: active_window(env) == self.window.id)

    def close(self):
        if self._display:
            self._display.close()  # the server destroys the window with its connection
            self._display = None


class TitleBarAndButtonsTest(unittest.TestCase):
    """The window and a box each have a title bar with the caption, a close button, the program's
    icon, and no way to be resized, minimised or maximised. (kwin offers to minimise every dialog
    that is transient for a shown window, a box too: the box goes back at once, StaysAsItIsTest.)"""

    def test_window_and_box(self):
        for manager in ALL_MANAGERS:
            session = session_for(manager)
            calculator = Calculator(session, PROGRAM)
            self.addCleanup(calculator.stop)
            windows = {"window": calculator.window, "box": calculator.open_box_by_keys("Info")}
            for which, window in windows.items():
                with self.subTest(manager=manager, window=which):
                    left, right, top, bottom = frame_extents(session.env, window)
                    # A title bar is at least 15 px taller than the frame's bottom edge.
                    self.assertGreaterEqual(top, bottom + 15, f"no title bar: frame {left, right, top, bottom}")
                    allowed = allowed_actions(session.env, window)
                    self.assertLessEqual({"MOVE", "CLOSE"}, allowed, f"not offered: {allowed}")
                    refused = {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}
                    if (manager, which) != ("kwin", "box"):
                        refused.add("MINIMIZE")
                    self.assertFalse(refused & allowed, f"offered: {allowed}")
                    self.assertEqual(icon_sizes(session.env, window), [(16, 16), (32, 32)])
            self.assertIn('"Калькулятор"', calculator.xprop("_NET_WM_NAME"))
            self.assertIn('"Velmora"', run("xprop", "-id", windows["box"], "_NET_WM_NAME", env=session.env))
            calculator.close_box_by_keys("Info")
            calculator.stop()


class StaysAsItIsTest(unittest.TestCase):
    """Asked to maximise, fill the screen or minimise, as a window menu, a key or another program
    asks the window manager, the window and a box stay where and as they are: a minimised tool
    window has no taskbar button to come back by. (A pager's request to resize is another matter:
    icewm grants it, whatever the size hints.)"""

    REQUESTS = {
        "maximise": ["wmctrl", "-i", "-r", "{window}", "-b", "add,maximized_vert,maximized_horz"],
        "full screen": ["wmctrl", "-i", "-r", "{window}", "-b", "add,fullscreen"],
        # WM_CHANGE_STATE with IconicState, as a pager or a script asks
        "minimise": ["xdotool", "windowminimize", "{window}"],
        "minimise by its state": ["wmctrl", "-i", "-r", "{window}", "-b", "add,hidden"],
    }

    def test_requests(self):
        for manager in ALL_MANAGERS:
            with self.subTest(manager=manager):
                session = session_for(manager)
                calculator = Calculator(session, PROGRAM)
                self.addCleanup(calculator.stop)
                self.check(manager, session, calculator.window, "window")
                box = calculator.open_box_by_keys("Info")
                self.check(manager, session, box, "box")
                calculator.close_box_by_keys("Info")
                calculator.stop()

    def check(self, manager, session, window, which):
        frame = frame_geometry(session.env, window)
        for request, command in self.REQUESTS.items():
            with self.subTest(manager=manager, window=which, request=request):
                subprocess.run([part.format(window=window) for part in command],
                               env=session.env, check=True, timeout=10)
                time.sleep(0.5)  # the window manager acts, if it does, in its own time
                wait_for(f"the {which} back at {frame}, shown", lambda: (
                    frame_geometry(session.env, window) == frame and viewable(session.env, window)))


class BoxInViewTest(unittest.TestCase):
    """An open box stays in view where the user moved it while another program is active (kwin
    hides the utility windows of inactive programs), and comes back to the front with its window
    by a click on the window, and under kwin 5 by Alt+Tab from the other program."""

    def test_box_while_another_program_is_active(self):
        for manager in ALL_MANAGERS:
            session = session_for(manager)
            returns = ("click", "Alt+Tab") if manager == "kwin" and kwin_major_version() == 5 else ("click",)
            for back_by in returns:
                with self.subTest(manager=manager, back_by=back_by):
                    self.check(session, back_by)

    def check(self, session, back_by):
        env = session.env
        calculator = Calculator(session, PROGRAM)
        self.addCleanup(calculator.stop)
        box = calculator.open_box_by_keys("Info")
        # The box moved as a user drags it, by its frame, off its first place and clear of the window.
        first = frame_geometry(env, box)
        client_x, client_y = window_geometry(env, box)[:2]
        run("xdotool", "windowmove", box, str(client_x - 300), str(client_y + 150), env=env)
        moved = wait_for("the box to move", lambda: frame_geometry(env, box) != first and frame_geometry(env, box))
        time.sleep(0.3)  # openbox and kwin move a window in more than one step
        moved = frame_geometry(env, box)

        other = OtherProgram(session, (900, 700, 300, 200))
        self.addCleanup(other.close)
        time.sleep(0.5)  # kwin hides the tools of inactive programs 200 ms after the change
        self.assertTrue(viewable(env, box), "the box was hidden while another program was active")
        self.assertEqual(frame_geometry(env, box), moved)

        if back_by == "click":
            x, y, width, height = window_geometry(env, calculator.window)
            run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1", env=env)
        else:
            calculator.key("alt+Tab")
        wait_for("the box to be active", lambda: active_window(env) == int(box))
        self.assertTrue(viewable(env, box))
        self.assertEqual(frame_geometry(env, box), moved, "the box came back elsewhere")
        calculator.close_box_by_keys("Info")
        other.close()
        calculator.stop()


class FocusAfterCloseTest(unittest.TestCase):
    """Two copies started together open at the same place; once the one on top is closed, the
    other has the keyboard, as an ordinary window under a closed one has."""

    def test_two_copies(self):
        for manager in ALL_MANAGERS:
            with self.subTest(manager=manager):
                self.check(session_for(manager))

    def check(self, session):
        env = session.env
        copies = [Calculator(session, PROGRAM) for _ in range(2)]
        for copy in copies:
            self.addCleanup(copy.stop)
        self.assertEqual(*(frame_geometry(env, copy.window) for copy in copies))
        windows = {int(copy.window): copy for copy in copies}
        top = windows[wait_for("one copy to be active", lambda: active_window(env) in windows and active_window(env))]
        under = next(copy for copy in copies if copy is not top)
        run("wmctrl", "-i", "-c", top.window, env=env)  # as its close button does
        wait_for("the closed copy to end", lambda: top.process.poll() is not None)
        wait_for("the other copy to be active", lambda: active_window(env) == int(under.window))
        # The keys reach it: Space on Calculate opens a box.
        under.open_box_by_keys("Calculate")
        under.close_box_by_keys("Calculate")
        for copy in copies:
            copy.stop()


class TwoMonitorsTest(unittest.TestCase):
    """The window opens wholly on one monitor: at its stored place where that fits on one, else at
    the nearest place on the primary monitor. Monitors as xrandr makes them on one large screen."""

    # screen, monitors (geometry, primary first), and where the client area must open, where known
    LAYOUTS = {
        "small primary left of a large monitor": ("1920x1080", ["640x480+0+0", "1280x1080+640+0"], None),
        "wide low primary above another": ("1280x1424", ["1280x400+0+0", "1280x1024+0+400"], None),
        "stored place on the second monitor": ("1920x1024", ["640x480+1280+0", "1280x1024+0+0"], CLIENT),
    }

    def test_layouts(self):
        for layout, (screen, monitors, wanted) in self.LAYOUTS.items():
            for manager in MANAGERS:
                with self.subTest(layout=layout, manager=manager):
                    self.check(manager, screen, monitors, wanted)

    def check(self, manager, screen, monitors, wanted):
        session = XSession(window_manager=manager, screen=screen, monitors=monitors,
                           accessibility=False).start()
        self.addCleanup(session.stop)
        calculator = Calculator(session, PROGRAM)
        self.addCleanup(calculator.stop)
        areas = []  # (x, y, width, height)
        for monitor in monitors:
            size, x, y = monitor.split("+")
            areas.append((int(x), int(y), *(int(n) for n in size.split("x"))))

        def on_one_monitor():
            frame = frame_geometry(session.env, calculator.window)
            return any(contains(area, frame) for area in areas) and frame

        try:
            wait_for("the window's frame wholly on one monitor", on_one_monitor)
        except AssertionError:
            self.fail(f"the window's frame {frame_geometry(session.env, calculator.window)} "
                      f"straddles the monitors {monitors}")
        if wanted:
            self.assertEqual(calculator.client_geometry(), wanted)
        else:
            self.assertTrue(contains(areas[0], frame_geometry(session.env, calculator.window)),
                            "not on the primary monitor")


class BoxBesideTheFrameTest(unittest.TestCase):
    """A box opens the gap away from the window's whole frame, title bar included, whether it goes
    below the window or above it, at scale 1 and 2, and before the window was ever moved (kwin 6
    reports the frame late)."""

    def test_boxes(self):
        for manager in MANAGERS:
            session = session_for(manager)
            for scale in (1, 2):
                calculator = Calculator(session, PROGRAM, env={"QT_SCALE_FACTOR": str(scale)})
                self.addCleanup(calculator.stop)
                area = calculator.work_area()
                for place in ("as started", "top", "bottom"):
                    with self.subTest(manager=manager, scale=scale, window_at=place):
                        if place != "as started":
                            self.move_frame(calculator, area, place)
                        window = frame_geometry(session.env, calculator.window)
                        for button in ("Calculate", "Info"):
                            box = frame_geometry(session.env, calculator.open_box_by_keys(button))
                            calculator.close_box_by_keys(button)
                            self.assertTrue(contains(area, box), f"the box {box} leaves the work area {area}")
                            apart = max(box[1] - (window[1] + window[3]), window[1] - (box[1] + box[3]))
                            # At scale 2 a frame of an odd width is rounded to whole pixels of Qt's.
                            wanted = range(scale * BOX_GAP, scale * BOX_GAP + (1 if scale == 1 else 4))
                            self.assertIn(apart, wanted, f"the box {box} is {apart} rows from the window {window}")
                calculator.stop()

    @staticmethod
    def move_frame(calculator, area, place):
        """Moves the window's frame against the top or the bottom of the work area. Some managers
        place the client area where a window asks to go, others the frame: the second move makes
        up the difference."""
        env = calculator.session.env
        height = frame_geometry(env, calculator.window)[3]
        top = area[1] if place == "top" else area[1] + area[3] - height
        for _ in range(2):
            frame_y = frame_geometry(env, calculator.window)[1]
            if frame_y == top:
                return
            client_x, client_y = window_geometry(env, calculator.window)[:2]
            run("xdotool", "windowmove", calculator.window, str(client_x), str(client_y + top - frame_y),
                env=env)
            wait_for("the window to move", lambda: frame_geometry(env, calculator.window)[1] != frame_y)
            time.sleep(0.3)  # openbox and kwin move a window in more than one step
        wait_for(f"the window's frame at row {top}", lambda: frame_geometry(env, calculator.window)[1] == top)

if __name__ == "__main__":
    unittest.main(verbosity=2)
