# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Keys held down on the buttons: the key's auto-repeat presses nothing more than the first press."""

import os
import subprocess
import time
import unittest

from xsession import Calculator, XSession, run, wait_for

PROGRAM = os.environ.get("VELMORA_PROGRAM", "build/velmora")
CALCULATE, INFO, EXIT = "Посчитать прочность вещи", "Инфо", "Выход"
HELD = 3.0  # seconds, well past the X server's auto-repeat delay
TABS_FROM_CALCULATE = {CALCULATE: 0, INFO: 3, EXIT: 4}  # past the two fields


def setUpModule():
    global session
    session = XSession().start()


def tearDownModule():
    session.stop()


class HeldKeyTest(unittest.TestCase):
    def start(self, button):
        calculator = Calculator(session, PROGRAM)
        wait_for("the focus on Calculate", lambda: calculator.focused() == CALCULATE)
        for _ in range(TABS_FROM_CALCULATE[button]):
            before = calculator.focused()
            calculator.key("Tab")
            wait_for("the focus to move", lambda: calculator.focused() != before)
        wait_for(f"the focus on {button!r}", lambda: calculator.focused() == button)
        return calculator

    def boxes(self, calculator):
        """The message boxes (caption "Velmora") mapped now, by their X windows. xdotool's name
        search also matches the window's class, "Velmora": the window itself is left out."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(calculator.process.pid),
                                "--name", "^Velmora$"], env=session.env, capture_output=True, text=True)
        return set(found.stdout.split()) - {calculator.window}

    def hold(self, calculator, key):
        """Holds the key down; returns every box seen up meanwhile and until just after its release."""
        seen = set()
        run("xdotool", "keydown", key, env=session.env)
        try:
            deadline = time.monotonic() + HELD
            while time.monotonic() < deadline and calculator.process.poll() is None:
                seen |= self.boxes(calculator)
                time.sleep(0.05)
        finally:
            run("xdotool", "keyup", key, env=session.env)
        settled = time.monotonic() + 1.0
        while time.monotonic() < settled and calculator.process.poll() is None:
            seen |= self.boxes(calculator)
            time.sleep(0.05)
        return seen

    def test_a_held_key_opens_one_box(self):
        for button in (CALCULATE, INFO):
            for key in ("Return", "KP_Enter", "space"):
                with self.subTest(button=button, key=key):
                    calculator = self.start(button)
                    try:
                        seen = self.hold(calculator, key)
                        self.assertEqual(len(seen), 1, f"{len(seen)} boxes opened")
                        self.assertEqual(self.boxes(calculator), seen, "the box closed while the key was held")
                        calculator.key("Return")
                        calculator.wait_for_no_message_box()
                        time.sleep(0.5)
                        self.assertEqual(self.boxes(calculator), set(), "another box opened")
                    finally:
                        calculator.stop()

    def test_a_held_key_on_exit_ends_the_program(self):
        for key in ("Return", "KP_Enter", "space"):
            with self.subTest(key=key):
                calculator = self.start(EXIT)
                try:
                    seen = self.hold(calculator, key)
                    try:
                        status = calculator.process.wait(timeout=5)
                    except subprocess.TimeoutExpired:
                        self.fail("the program still runs 5 s after the key's release")
                    self.assertEqual(status, 0)
                    self.assertEqual(seen, set(), "a box opened")
                finally:
                    calculator.stop()


if __name__ == "__main__":
    unittest.main(verbosity=2)
