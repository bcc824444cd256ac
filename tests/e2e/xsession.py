# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calculator in a private X session (XSession, common/session.py), driven as a user does.

Calculator starts the program in it and reads what the user sees through the accessibility tree and
the X properties of its window.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from session import (STEP_TIMEOUT, WINDOW_MANAGERS, Program, XSession, check_no_sanitizer_report,  # noqa: E402,F401
                     contains, end, frame_geometry, intersect, run, wait_for, window_geometry)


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


# The keys that open each box from the start, where the focus is on Calculate (both fields empty:
# the failure box), and that bring the focus back there once its box is closed.
KEYS_TO = {"Calculate": (["space"], []), "Info": (["Tab", "Tab", "Tab", "space"], ["shift+Tab"] * 3)}


class Calculator(Program):
    """The program running in a session, seen from outside."""

    def __init__(self, session, program, env=None, arguments=()):
        """env: variables set for the program besides the session's; arguments: Qt's own options."""
        import pyatspi  # needs the session's bus, set by XSession.start()

        self._atspi = pyatspi
        self.session = session
        # The accessibility tree gives Qt's scaled coordinates, not the screen's.
        self._scale = float((env or {}).get("QT_SCALE_FACTOR", 1))
        # A Russian desktop, whatever the caller's locale: the messages' examples follow it.
        super().__init__(session.env, [program, *arguments], "Калькулятор", program_env={
            **session.env, "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LC_ALL": "ru_RU.UTF-8", **(env or {})})
        # kwin maps a window before it says what frame it drew.
        wait_for("the window's frame", lambda: frame_geometry(session.env, self.window))
        if not session.accessibility:  # seen from X alone
            return
        self.app = wait_for("the program in the accessibility tree", self._find_application)
        self.form = wait_for("the window in the accessibility tree",
                             lambda: self._child(self.app, lambda a: a.getRoleName() != "alert"))

    # What the window manager sees.
    def xprop(self, prop):
        return run("xprop", "-id", self.window, prop, env=self.session.env)

    def open_box_by_keys(self, button):
        """Opens a button's box from the keyboard (KEYS_TO); returns its window once the window
        manager has framed it."""
        wait_for("the window to have the focus", lambda: self.active_window() == self.window)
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

    def active_window_other_than_main(self):
        active = self.active_window()
        return active if active not in ("0", self.window) else None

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

    # What the user does, as real X input events.
    def click(self, name):
        x, y, width, height = self.extents(name)
        run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1",
            env=self.session.env)
