# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Velmora.exe under Wine, driven as a user drives it, in a real X server with a window manager."""

import os
import unittest

from winesession import CONTROLS, FIELD_FRAME, Calculator, WindowsProgram, contains, frame_geometry, run, \
    screen_area, wait_for, windows_path, wine_session
from messagetexts import ABOUT, BOTH_EMPTY, CURRENT_NOT_A_NUMBER, MAXIMUM_NOT_A_NUMBER  # tests/common/, put on the path by the driver

PROGRAM = os.environ.get("VELMORA_PROGRAM", "build-windows/Velmora.exe")
WINDOW_RECTS = os.environ.get("VELMORA_WINDOW_RECTS", "build-windows/windowrects.exe")
# The folders of the DLLs that a program in the build tree needs (Qt's, MinGW's), ':'-separated.
DLL_DIRS = os.environ.get("VELMORA_WINE_DLL_DIRS")
WINEPATH = ";".join(windows_path(folder) for folder in DLL_DIRS.split(":")) if DLL_DIRS else None
# The ink of "90" in a field, in black pixels, as FreeType draws its bold on Linux: 102. Windows'
# own synthetic bold of the regular face gives 82, the regular 47.
BOLD_NINETY_INK = 95
HELD = 2.0  # seconds a key is held: past the X server's auto-repeat delay, some 30 repeats
SCREEN = (0, 0, 1280, 1024)  # Xvfb's, with no panel
MESSAGE_BOX_GAP = 8  # between the window's frame and a box's


def setUpModule():
    global prefix
    prefix = unittest.enterModuleContext(wine_session())


class CalculatorTestCase(unittest.TestCase):
    def setUp(self):
        self.calculator = Calculator(prefix, PROGRAM, WINEPATH)
        self.addCleanup(self.calculator.stop)

    def calculate_and_read(self):
        """Clicks Calculate; returns the box's text, then dismisses the box with Return."""
        caption, text = self.calculator.open_message_box("Command1")
        self.assertEqual(caption, "Velmora")
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()
        return text

    def assert_still_running(self):
        self.assertIsNone(self.calculator.process.poll(), "the program ended")
        self.assertIn(self.calculator.window, self.calculator.visible_windows())


class WindowTest(CalculatorTestCase):
    def test_caption(self):
        self.assertEqual(self.calculator.window_caption(self.calculator.window), "Калькулятор")

    def test_client_area_at_its_place(self):
        self.assertEqual(self.calculator.client_geometry(), (582, 310, 162, 137))
        self.assertTrue(self.calculator.bare_background_matches(),
                        "the leather does not show unscaled from the client area's corner")

    def test_fields_start_empty(self):
        self.assertEqual(self.calculator.fields(), ("", ""))

    def test_field_digits_are_bold_and_centred(self):
        self.calculator.enter("90", "")  # the focus, and its cursor, end in Text2
        top, bottom, ink = self.calculator.field_ink("Text1")
        self.assertGreaterEqual(ink, BOLD_NINETY_INK, "the digits are not bold")
        # Centred as a line of text is, by its ascent and descent: the digits, which have no
        # descenders, stand a little above the middle, clear of the frame.
        field_height = CONTROLS["Text1"][3]
        self.assertLessEqual(field_height / 2 - (top + bottom) / 2, 3,
                             f"the digits stand high: rows {top} to {bottom}")
        self.assertGreater(top, FIELD_FRAME, "the digits touch the field's frame")


class CalculateTest(CalculatorTestCase):
    def test_used_item(self):
        self.calculator.enter("5", "10")
        self.assertEqual(self.calculate_and_read(), "50")
        self.assertEqual(self.calculator.fields(), ("5", "10"))

    def test_broken_item_is_repaired(self):
        self.calculator.enter("0", "10")
        self.assertEqual(self.calculate_and_read(), "45")
        self.assertEqual(self.calculator.fields(), ("9", "9"))

    def test_bad_field_is_reported_and_nothing_written(self):
        # The messages end with examples written as the locale writes numbers.
        for current, maximum, message in (
                ("", "", BOTH_EMPTY),
                ("0", "abc", MAXIMUM_NOT_A_NUMBER),
                ("abc", "10", CURRENT_NOT_A_NUMBER)):
            with self.subTest(current=current, maximum=maximum):
                self.calculator.enter(current, maximum)
                text = self.calculate_and_read()
                self.assertEqual(text[:len(message)], message, text)
                self.assert_still_running()
                self.assertEqual(self.calculator.fields(), (current, maximum))
                self.calculator.clear_fields()
        self.calculator.enter("5", "10")
        self.assertEqual(self.calculate_and_read(), "50")


class InfoAndExitTest(CalculatorTestCase):
    def test_about_box(self):
        self.calculator.enter("3", "7")
        caption, text = self.calculator.open_message_box("Command2")
        self.assertEqual(caption, "Velmora")
        self.assertEqual(text, ABOUT)
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()
        self.assert_still_running()
        self.assertEqual(self.calculator.fields(), ("3", "7"))

    def test_exit_ends_the_program_with_status_0(self):
        self.calculator.enter("5", "10")
        self.calculator.click("Command3")
        self.assertEqual(self.calculator.wait_for_exit(), 0)


class BoxPlacementTest(CalculatorTestCase):
    def open_failure_box(self):
        """Opens the box for two empty fields; returns its frame as openbox draws it, and closes it."""
        self.calculator.click("Command1")
        box = self.calculator.wait_for_message_box()
        frame = wait_for("the box's frame", lambda: frame_geometry(self.calculator.env, box))
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()
        return frame

    def test_the_box_keeps_its_distance_from_the_window(self):
        # Wine draws the window's frame, openbox the box's, thinner than the one Wine counts.
        width, height = self.calculator.geometry()[2:]
        box_height = self.open_failure_box()[3]
        room = box_height + MESSAGE_BOX_GAP  # below the window, for the box to go there
        # place, the window's top-left corner, the fewest rows or columns between the two frames:
        # the gap, or 1 where the screen's bottom edge holds the box closer. With 9 to 12 rows too
        # few below, a frame of the window counted 4 rows short let the box go there, pushed up
        # onto the window's bottom rows.
        for place, (x, y), apart in (
                ("too little room below", (722, 766), MESSAGE_BOX_GAP),
                ("a row too few below", (722, SCREEN[3] - height - room + 1), 1),
                ("ten rows too few below: above", (722, SCREEN[3] - height - room + 10), MESSAGE_BOX_GAP),
                ("room below", (300, 100), MESSAGE_BOX_GAP),
                ("against the right edge", (SCREEN[2] - width - 12, 500), MESSAGE_BOX_GAP)):
            with self.subTest(place=place):
                self.calculator.move_to(x, y)
                window = self.calculator.geometry()
                box = self.open_failure_box()
                self.assertTrue(contains(SCREEN, box), f"the box {box} is not wholly on the screen")
                between = max(box[0] - (window[0] + window[2]), window[0] - (box[0] + box[2]),
                              box[1] - (window[1] + window[3]), window[1] - (box[1] + box[3]))
                self.assertGreaterEqual(between, apart,
                                        f"the box {box} is {between} pixels from the window {window}")


class ScaledBoxPlacementTest(unittest.TestCase):
    """At 150 % (144 dpi) in a prefix of its own, read as Windows has the windows: the box keeps the
    gap, scaled, from the window, below it and above it."""

    def rect(self, prefix, caption):
        """(left, top, right, bottom) of the one window with that caption."""
        found = wait_for(f"the window «{caption}»", lambda: (
            (done := prefix.run(WINDOW_RECTS, caption))[0] == 0 and done[1].split()))
        self.assertEqual(len(found), 4, f"more than one window «{caption}»")
        return tuple(map(int, found))

    def test_the_box_keeps_its_scaled_distance_from_the_window(self):
        scale = 1.5
        prefix = self.enterContext(wine_session())
        self.assertEqual(prefix.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                                    "REG_DWORD", "/d", "144", "/f")[0], 0)
        calculator = WindowsProgram(prefix, PROGRAM, "Калькулятор", WINEPATH)
        self.addCleanup(calculator.stop)
        wait_for("the window to have the focus",
                 lambda: run("xdotool", "getwindowfocus", env=calculator.env).strip() == calculator.window)
        # Qt counts in whole pixels of its own, 1.5 of the screen's.
        for place, (x, y) in (("room below", (300, 100)), ("too little room below: above", (722, 766))):
            with self.subTest(place=place):
                run("xdotool", "windowmove", calculator.window, str(x), str(y), env=calculator.env)
                window = wait_for(f"the window at {x},{y}", lambda: (
                    rect := self.rect(prefix, "Калькулятор"))[:2] == (x, y) and rect)
                run("xdotool", "key", "Return", env=calculator.env)  # Calculate, with the focus
                box = self.rect(prefix, "Velmora")
                run("xdotool", "key", "Return", env=calculator.env)
                wait_for("the box to close", lambda: prefix.run(WINDOW_RECTS, "Velmora")[0] == 1)
                between = max(box[1] - window[3], window[1] - box[3])
                self.assertLessEqual(abs(between - MESSAGE_BOX_GAP * scale), 1,
                                     f"the box {box} is {between} pixels from the window {window}")


class KeysTest(CalculatorTestCase):
    def assert_box_for_empty_fields(self, box):
        caption, text = box
        self.assertEqual(caption, "Velmora")
        self.assertTrue(text.startswith(BOTH_EMPTY), text)

    def test_escape_closes_a_box_and_the_next_one_opened_with_return(self):
        # Under Wine the press after a box can come marked as a repeat, when the key's release
        # went to no window.
        self.assert_box_for_empty_fields(self.calculator.open_message_box("Command1"))
        self.calculator.key("Escape")
        self.calculator.wait_for_no_message_box()
        self.assert_box_for_empty_fields(self.calculator.open_message_box_from_keyboard("Return"))
        self.calculator.key("Escape")
        self.calculator.wait_for_no_message_box()

    def test_first_return_after_a_box_clicks_the_focused_button(self):
        self.assert_box_for_empty_fields(self.calculator.open_message_box("Command1"))
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()
        self.calculator.key_at_the_focus("Command1", "Return")  # on Calculate, which has kept the focus
        self.calculator.wait_for_message_box()

    def shows_text_cursor(self, control):
        """Whether an empty field shows its text cursor: a column of dark pixels inside its frame,
        in one of the moments that the cursor blinks on."""
        cx, cy, _, _ = self.calculator._client or self.calculator.client_geometry()
        left, top, width, height = CONTROLS[control]
        inside = screen_area(self.calculator.env, cx + left + FIELD_FRAME, cy + top + FIELD_FRAME,
                             width - 2 * FIELD_FRAME, height - 2 * FIELD_FRAME)
        return any(sum(inside.darkness(x, y) > 128 for y in range(inside.height)) >= inside.height // 2
                   for x in range(inside.width))

    def key_into_the_field(self, control, key):
        """Types a key once the field shows that it has the focus. The key that moved the focus
        there is handled first, but under Wine a key typed while Qt switches the window's input
        context to the field can be lost."""
        wait_for(f"{control} to show its text cursor", lambda: self.shows_text_cursor(control))
        self.calculator.key(key)

    def test_keys_reach_the_window_at_start_and_after_a_box(self):
        # No click first: a keyboard-only user types at once.
        self.calculator.key_at_the_focus("Command1", "Tab")  # from Calculate to the maximum field
        self.key_into_the_field("Text2", "7")
        self.assertEqual(self.calculator.field("Text2"), "7")
        self.calculator.open_message_box("Command2")
        self.calculator.key("Escape")
        self.calculator.wait_for_no_message_box()
        self.calculator.key_at_the_focus("Command2", "shift+Tab")  # from Info to the current field
        self.key_into_the_field("Text1", "8")
        self.assertEqual(self.calculator.field("Text1"), "8")

    def test_held_return_on_calculate_opens_one_box_that_the_same_hold_leaves_open(self):
        self.calculator.field("Text2")
        self.calculator.key("shift+Tab")  # to Calculate
        seen = self.calculator.hold("Return", HELD)
        self.assertEqual(len(seen), 1, "the hold opened a box more than once")
        box, = seen
        self.assertEqual(self.calculator.message_boxes(), [box], "the hold closed its box")
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()

    def test_held_keys_repeat_in_a_field(self):
        # key, the field's text before the hold, what it may show after (| where the cursor is)
        digits = "123456789"
        for key, before, after in (
                ("5", "", {"5" * count + "|" for count in range(2, 200)}),
                ("BackSpace", digits, {digits[:kept] + "|" for kept in range(len(digits) - 1)}),
                ("Left", digits, {digits[:at] + "|" + digits[at:] for at in range(len(digits) - 1)})):
            with self.subTest(key=key):
                self.calculator.clear_fields()
                self.calculator.click("Text1")
                if before:
                    run("xdotool", "type", before, env=self.calculator.env)
                self.calculator.hold(key, HELD)
                run("xdotool", "type", "|", env=self.calculator.env)
                self.assertIn(self.calculator.field("Text1"), after)


if __name__ == "__main__":
    unittest.main(verbosity=2)
