# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calculator driven as a user drives it, in a real X server with a window manager."""

import os
import subprocess
import time
import unittest

from xsession import Calculator, XSession, contains, intersect, run, wait_for
from messagetexts import ABOUT, BOTH_EMPTY, RUSSIAN_EXAMPLES  # tests/common/, put on the path by the driver

PROGRAM = os.environ.get("VELMORA_PROGRAM", "build/velmora")
CURRENT, MAXIMUM = "Текущая прочность", "Максимальная прочность"
CALCULATE, INFO, EXIT = "Посчитать прочность вещи", "Инфо", "Выход"


def setUpModule():
    global session
    session = XSession().start()


def tearDownModule():
    session.stop()


class CalculatorTestCase(unittest.TestCase):
    def setUp(self):
        self.calculator = Calculator(session, PROGRAM)
        self.addCleanup(self.calculator.stop)

    def enter(self, current, maximum):
        """Types both fields, walking the tab order from the Calculate button."""
        self.wait_for_focus(CALCULATE)
        self.calculator.key("Tab")
        self.wait_for_focus(MAXIMUM)
        self.calculator.type(maximum)
        self.calculator.key("Tab")
        self.wait_for_focus(CURRENT)
        self.calculator.type(current)
        wait_for(f"the fields to show {current!r} and {maximum!r}",
                 lambda: self.calculator.fields() == (current, maximum))

    def wait_for_focus(self, name):
        wait_for(f"the focus on {name!r}", lambda: self.calculator.focused() == name)

    def calculate_and_read(self):
        """Clicks Calculate; returns the box's text and the fields behind it, then dismisses it."""
        self.calculator.click(CALCULATE)
        caption, text = self.calculator.wait_for_message_box()
        self.assertEqual(caption, "Velmora")
        behind = self.calculator.fields()
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()
        return text, behind


class WindowTest(CalculatorTestCase):
    def test_caption(self):
        self.assertIn('"Калькулятор"', self.calculator.xprop("_NET_WM_NAME"))

    def test_client_area_at_its_place(self):
        self.assertEqual(self.calculator.client_geometry(), (582, 310, 162, 137))

    def test_cannot_be_resized(self):
        hints = self.calculator.xprop("WM_NORMAL_HINTS")
        self.assertIn("program specified minimum size: 162 by 137", hints)
        self.assertIn("program specified maximum size: 162 by 137", hints)
        allowed = self.calculator.xprop("_NET_WM_ALLOWED_ACTIONS")
        for action in ("_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                       "_NET_WM_ACTION_MAXIMIZE_VERT"):
            self.assertNotIn(action, allowed, "the window manager offers " + action)
        # Asked for through the window manager, as its resize handles and maximise command ask.
        for request in (["-e", "0,-1,-1,400,300"], ["-b", "add,maximized_vert,maximized_horz"]):
            subprocess.run(["wmctrl", "-i", "-r", self.calculator.window, *request], env=session.env,
                           check=True, timeout=10)
            time.sleep(0.5)
            self.assertEqual(self.calculator.client_geometry(), (582, 310, 162, 137), request)

    def test_tool_window_off_the_taskbar(self):
        self.assertIn("_NET_WM_WINDOW_TYPE_UTILITY", self.calculator.xprop("_NET_WM_WINDOW_TYPE"))
        state = self.calculator.xprop("_NET_WM_STATE")
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
        self.assertIn("_NET_WM_STATE_SKIP_PAGER", state)

    def test_asks_for_no_minimise_or_maximise_box(self):
        # _MOTIF_WM_HINTS: flags, functions, decorations; functions bit 3 minimise, bit 4 maximise.
        motif = self.calculator.xprop("_MOTIF_WM_HINTS").split("=")[1]
        flags, functions, decorations = (int(value, 0) for value in motif.split(",")[:3])
        self.assertTrue(flags & 1, "no function hints: " + motif)
        self.assertFalse(functions & (1 << 3), "minimise asked for: " + motif)
        self.assertFalse(functions & (1 << 4), "maximise asked for: " + motif)


    def assert_only_moved_and_closed(self, window):
        allowed = run("xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS", env=session.env)
        for action in ("_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"):
            self.assertIn(action, allowed)
        # openbox honours the window's type here: it offers minimising to a toolbar only.
        for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                       "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"):
            self.assertNotIn(action, allowed, "the window manager offers " + action)

    def test_window_and_box_offer_no_minimise_or_maximise(self):
        self.assert_only_moved_and_closed(self.calculator.window)
        self.calculator.click(INFO)
        self.calculator.wait_for_message_box()
        box = wait_for("the box to be the active window", self.calculator.active_window_other_than_main)
        self.assert_only_moved_and_closed(box)
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()


class KeyboardTest(CalculatorTestCase):
    def test_focus_starts_on_calculate(self):
        self.wait_for_focus(CALCULATE)

    def test_tab_walks_the_order_and_comes_back(self):
        self.wait_for_focus(CALCULATE)
        walked = []
        for _ in range(5):
            before = self.calculator.focused()
            self.calculator.key("Tab")
            walked.append(wait_for("the focus to move", lambda: self.calculator.focused() != before
                                   and self.calculator.focused()))
        self.assertEqual(walked, [MAXIMUM, CURRENT, INFO, EXIT, CALCULATE])

    def test_return_and_keypad_enter_click_the_focused_calculate(self):
        self.enter("5", "10")
        for _ in range(3):  # from the current field past Info and Exit
            self.calculator.key("Tab")
        self.wait_for_focus(CALCULATE)
        for key in ("Return", "KP_Enter"):
            self.calculator.key(key)
            self.assertEqual(self.calculator.wait_for_message_box(), ("Velmora", "50"), key)
            self.assertEqual(self.calculator.fields(), ("5", "10"))
            self.calculator.key("Return")
            self.calculator.wait_for_no_message_box()
            self.wait_for_focus(CALCULATE)
        time.sleep(0.5)
        self.assertEqual(self.calculator.message_boxes(), [], "the key that closed the box clicked again")

    def test_enter_and_escape_in_a_field_open_nothing(self):
        self.enter("5", "10")
        # One key at a time: a box opened by one key could be closed by the next.
        for key in ("Return", "KP_Enter", "Escape"):
            self.calculator.key(key)
            time.sleep(0.5)
            self.assertEqual(self.calculator.message_boxes(), [], key + " opened a box")
            self.assertEqual(self.calculator.fields(), ("5", "10"), key)
            self.assertEqual(self.calculator.focused(), CURRENT, key)


class CalculateTest(CalculatorTestCase):
    def test_used_item(self):
        self.enter("5", "10")
        self.assertEqual(self.calculate_and_read(), ("50", ("5", "10")))

    def test_broken_item_is_repaired_behind_the_box(self):
        self.enter("0", "10")
        self.assertEqual(self.calculate_and_read(), ("45", ("9", "9")))
        self.assertEqual(self.calculate_and_read(), ("45", ("9", "9")))

    def test_bad_field_is_reported_and_the_program_goes_on(self):
        text, behind = self.calculate_and_read()  # both fields empty
        self.assertEqual(text, BOTH_EMPTY + RUSSIAN_EXAMPLES)
        self.assertEqual(behind, ("", ""))
        self.assertIsNone(self.calculator.process.poll(), "the program ended")
        self.enter("5", "10")
        self.assertEqual(self.calculate_and_read(), ("50", ("5", "10")))

    def test_window_takes_no_click_while_a_box_is_up(self):
        self.enter("5", "10")
        self.calculator.click(CALCULATE)
        self.calculator.wait_for_message_box()
        self.calculator.click(CALCULATE)  # the box leaves it in view
        time.sleep(0.5)
        self.assertEqual(len(self.calculator.message_boxes()), 1)
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()
        time.sleep(0.5)
        self.assertEqual(self.calculator.message_boxes(), [], "a second box opened")


class MessageBoxPlacementTest(CalculatorTestCase):
    # openbox's default theme (Clearlooks, title layout NLIMC, sans 8 bold) shows the caption
    # "Velmora" whole from a frame this wide; 10 px narrower it shows "Vel…ora".
    CAPTION_FITS = 172

    def assert_box_leaves_the_window_in_view(self, button):
        self.calculator.click(button)
        self.calculator.wait_for_message_box()
        box = wait_for("the box to be the active window", self.calculator.active_window_other_than_main)
        frame = wait_for("the box's frame", lambda: self.calculator.frame_geometry(box))
        self.assertTrue(contains(self.calculator.work_area(), frame), frame)
        for name in (CURRENT, MAXIMUM, CALCULATE):
            self.assertFalse(intersect(frame, self.calculator.extents(name)),
                             f"the box {frame} covers {name} at {self.calculator.extents(name)}")
        self.assertGreaterEqual(frame[2], self.CAPTION_FITS, "the caption does not fit")
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()

    def test_total_box_leaves_the_repaired_fields_in_view(self):
        self.enter("0", "10")
        self.assert_box_leaves_the_window_in_view(CALCULATE)

    def test_about_box(self):
        self.assert_box_leaves_the_window_in_view(INFO)

    def test_window_at_the_bottom_of_the_screen(self):
        x, y, width, height = self.calculator.work_area()
        self.calculator.move_window(self.calculator.window, 582, y + height - 137 - 1)
        wait_for("the window at the bottom", lambda: self.calculator.client_geometry()[1] > 800)
        self.enter("5", "10")
        self.assert_box_leaves_the_window_in_view(CALCULATE)
        self.assert_box_leaves_the_window_in_view(INFO)


class ScaleTwoTest(CalculatorTestCase):
    """At scale 2 the window's place lies past the right edge of the 1280 x 1024 screen."""

    def setUp(self):
        self.calculator = Calculator(session, PROGRAM, env={"QT_SCALE_FACTOR": "2"})
        self.addCleanup(self.calculator.stop)

    def test_window_pulled_in_with_its_frame(self):
        work_area = self.calculator.work_area()
        self.assertEqual(self.calculator.client_geometry()[2:], (324, 274))
        wait_for("the window's frame wholly on the screen, against its right edge", lambda: (
            lambda frame: contains(work_area, frame) and frame[0] + frame[2] >= work_area[2] - 2)(
                self.calculator.frame_geometry(self.calculator.window)))

    def test_boxes_clear_of_the_whole_window(self):
        self.enter("0", "10")
        for button in (CALCULATE, INFO):
            self.calculator.click(button)
            self.calculator.wait_for_message_box()
            box = wait_for("the box to be the active window",
                           self.calculator.active_window_other_than_main)
            frame = wait_for("the box's frame", lambda: self.calculator.frame_geometry(box))
            window = self.calculator.frame_geometry(self.calculator.window)
            self.assertTrue(contains(self.calculator.work_area(), frame), frame)
            self.assertFalse(intersect(frame, window), f"the box {frame} covers the window {window}")
            self.calculator.key("Return")
            self.calculator.wait_for_no_message_box()


class FieldHintTest(unittest.TestCase):
    def test_window_is_a_frame_with_named_fields_and_hints_in_the_users_numbers(self):
        for locale, hint in (("ru_RU.UTF-8", "Число, например 12 или 1,5"),
                             ("en_US.UTF-8", "Число, например 12 или 1.5"),
                             ("de_DE.UTF-8", "Число, например 12 или 1,5")):
            with self.subTest(locale=locale):
                calculator = Calculator(session, PROGRAM, env={"LC_ALL": locale})
                self.addCleanup(calculator.stop)
                form = calculator.form
                self.assertEqual((form.getRoleName(), form.name), ("frame", "Калькулятор"))
                for name in (CURRENT, MAXIMUM):
                    field = calculator.control(name)
                    self.assertEqual((field.getRoleName(), field.description), ("text", hint))


class ScreenReaderTest(CalculatorTestCase):
    """What a screen reader is told, through the accessibility tree."""

    def test_boxes_are_modal_alerts_whose_text_is_read_once(self):
        import pyatspi

        self.enter("5", "10")
        for button, text in ((CALCULATE, "50"), (INFO, ABOUT)):
            self.calculator.click(button)
            self.calculator.wait_for_message_box()
            alert = next(child for child in self.calculator.app if child.getRoleName() == "alert")
            # A screen reader reads the alert's name, its description, then its labels.
            labels = [child.name for child in alert if child.getRoleName() == "label" and child.name]
            self.assertEqual((alert.name, alert.description, labels), ("Velmora", "", [text]))
            self.assertTrue(alert.getState().contains(pyatspi.STATE_MODAL), button)
            self.calculator.key("Return")
            self.calculator.wait_for_no_message_box()


class InfoAndExitTest(CalculatorTestCase):
    def test_about_box(self):
        self.enter("3", "7")
        self.calculator.click(INFO)
        caption, text = self.calculator.wait_for_message_box()
        self.assertEqual(caption, "Velmora")
        self.assertEqual(text, ABOUT)
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()
        self.assertEqual(self.calculator.fields(), ("3", "7"))

    def assert_ends_at_once(self):
        try:
            status = self.calculator.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.fail("the program still runs 5 s later")
        self.assertEqual(status, 0)

    def test_exit_ends_the_program(self):
        self.enter("5", "10")
        self.calculator.click(EXIT)
        self.assert_ends_at_once()

    def test_closing_the_window_ends_the_program(self):
        subprocess.run(["wmctrl", "-i", "-c", self.calculator.window], env=session.env, check=True,
                       timeout=10)
        self.assert_ends_at_once()


if __name__ == "__main__":
    unittest.main(verbosity=2)
