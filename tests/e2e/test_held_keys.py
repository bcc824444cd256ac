# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Keys held down, as real X input, with the program running as most users run it: no accessibility
client listening (a listening client changes how key events reach the program). A held key repeats
in a field as everywhere; on a button its auto-repeat presses nothing more than the first press."""

import os
import subprocess
import time
import unittest

from xsession import Program, XSession, wait_for

PROGRAM = os.environ.get("VELMORA_PROGRAM", "build/velmora")
CALCULATE, TEXT2, INFO, EXIT = "Calculate", "Text2", "Info", "Exit"
TABS_FROM_CALCULATE = {CALCULATE: 0, TEXT2: 1, INFO: 3, EXIT: 4}  # the tab order: Command1, Text2, ...
HELD = 3.0  # seconds, well past the X server's auto-repeat delay
HELD_BRIEFLY = 1.5  # seconds: some twenty repeats past that delay


def setUpModule():
    global session
    session = XSession(accessibility=False).start()


def tearDownModule():
    session.stop()


def clipboard_text():
    """The text the clipboard holds now, as its owner gives it."""
    from Xlib import X, display  # Debian's python3-xlib

    screen = display.Display(session.env["DISPLAY"])
    try:
        window = screen.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        prop = screen.intern_atom("VELMORA_CLIPBOARD")
        window.convert_selection(screen.intern_atom("CLIPBOARD"), screen.intern_atom("UTF8_STRING"), prop,
                                 X.CurrentTime)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            while screen.pending_events():
                event = screen.next_event()
                if event.type == X.SelectionNotify:
                    if event.property == X.NONE:
                        return None
                    value = window.get_full_property(prop, X.AnyPropertyType)
                    return value.value.decode() if value else None
            time.sleep(0.05)
        raise AssertionError("the clipboard's owner did not answer in 10 s")
    finally:
        screen.close()


class Calculator(Program):
    """The program in the session, with no accessibility bus: seen through X alone."""

    def __init__(self):
        super().__init__(session.env, [PROGRAM], "Калькулятор",
                         program_env=dict(session.env, QT_QPA_PLATFORM="xcb", LC_ALL="ru_RU.UTF-8"))
        wait_for("the window to have the keyboard focus", lambda: self.focused_window() == self.window)

    def tab_to(self, control):
        for _ in range(TABS_FROM_CALCULATE[control]):
            self.key("Tab")

    def field_text(self):
        """The text of the field with the focus, copied to the clipboard as a user copies it."""
        self.key("ctrl+a", "ctrl+c")
        return clipboard_text()


class HeldKeyTest(unittest.TestCase):
    def start(self, control):
        program = Calculator()
        self.addCleanup(program.stop)
        program.tab_to(control)
        return program

    def test_a_held_key_repeats_in_a_field(self):
        digits = "1234567890" * 4
        # (what is typed first, the key held, whether the field then holds what it should)
        cases = [
            ("", "5", lambda text: len(text) > 10 and set(text) == {"5"}),
            (digits, "BackSpace", lambda text: 0 < len(text) < len(digits) - 1 and digits.startswith(text)),
            ("123456789", "Left", None),  # checked by typing at the caret
        ]
        for typed, key, check in cases:
            with self.subTest(key=key):
                program = self.start(TEXT2)
                if typed:
                    program.type(typed)
                program.hold(key, HELD_BRIEFLY)
                if key == "Left":  # the caret went back to the start, not one character
                    program.type("0")
                    self.assertEqual(program.field_text(), "0123456789")
                else:
                    text = program.field_text()
                    self.assertTrue(check(text), f"the field holds {text!r} after {key} was held")
                self.assertEqual(program.box_windows(), set(), "a box opened")
                program.stop()

    def test_a_held_key_opens_one_box(self):
        for button in (CALCULATE, INFO):
            for key in ("Return", "KP_Enter", "space"):
                with self.subTest(button=button, key=key):
                    program = self.start(button)
                    seen = program.hold(key, HELD)
                    self.assertEqual(len(seen), 1, f"{len(seen)} boxes opened")
                    self.assertEqual(program.box_windows(), seen, "the box closed while the key was held")
                    program.key("Return")
                    wait_for("the box to close", lambda: not program.box_windows())
                    time.sleep(0.5)
                    self.assertEqual(program.box_windows(), set(), "another box opened")
                    program.stop()

    def test_a_held_key_on_exit_ends_the_program(self):
        for key in ("Return", "KP_Enter", "space"):
            with self.subTest(key=key):
                program = self.start(EXIT)
                seen = program.hold(key, HELD)
                try:
                    status = program.process.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    self.fail("the program still runs 30 s after the key's release")
                self.assertEqual(status, 0, "the program wrote:\n" + program.printed())
                self.assertEqual(seen, set(), "a box opened")


if __name__ == "__main__":
    unittest.main(verbosity=2)
