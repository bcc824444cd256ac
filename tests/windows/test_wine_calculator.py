# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Velmora.exe under Wine, driven as a user drives it, in a real X server with a window manager."""

import os
import unittest

from winesession import CONTROLS, FIELD_FRAME, Calculator, windows_path, wine_session

PROGRAM = os.environ.get("VELMORA_PROGRAM", "build-windows/Velmora.exe")
# The folders of the DLLs that a program in the build tree needs (Qt's, MinGW's), ':'-separated.
DLL_DIRS = os.environ.get("VELMORA_WINE_DLL_DIRS")
WINEPATH = ";".join(windows_path(folder) for folder in DLL_DIRS.split(":")) if DLL_DIRS else None
# The ink of "90" in a field, in black pixels, as FreeType draws its bold on Linux: 102. Windows'
# own synthetic bold of the regular face gives 82, the regular 47.
BOLD_NINETY_INK = 95
ABOUT = "Программа скачана с сайта группы «Дубильня» (dubilnya.example), автор — группа «Дубильня»."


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
                ("", "", "Оба поля пусты. В левом поле (текущая прочность) и в правом"),
                ("0", "abc", "В правом поле (максимальная прочность) должно быть число, например"),
                ("abc", "10", "В левом поле (текущая прочность) должно быть число, например")):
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
