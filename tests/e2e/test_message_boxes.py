# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where the message boxes open on a desktop with panels along the top and the bottom of the screen."""

import os
import unittest

from xsession import Calculator, Panel, XSession, contains, intersect, wait_for

PROGRAM = os.environ.get("VELMORA_PROGRAM", "build/velmora")
CURRENT, MAXIMUM = "Текущая прочность", "Максимальная прочность"
CALCULATE, INFO = "Посчитать прочность вещи", "Инфо"


class BoxesBesidePanelsTest(unittest.TestCase):
    def setUp(self):
        self.session = XSession().start()
        self.addCleanup(self.session.stop)
        for edge, height in (("top", 30), ("bottom", 40)):
            self.addCleanup(Panel(self.session, edge, height).close)
        self.calculator = Calculator(self.session, PROGRAM)
        self.addCleanup(self.calculator.stop)
        self.work_area = wait_for("the work area to leave the panels out",
                                  lambda: self.calculator.work_area() == (0, 30, 1280, 954) and
                                  self.calculator.work_area())
        self.own_place = self.window_frame()[1]

    def window_frame(self):
        return self.calculator.frame_geometry(self.calculator.window)

    def move_frame_to(self, top):
        """Moves the window up or down until its frame's top edge is on this row."""
        client_x, client_y = self.calculator.client_geometry()[:2]
        self.calculator.move_window(self.calculator.window, client_x,
                                    client_y + top - self.window_frame()[1])
        wait_for(f"the window's frame at row {top}", lambda: self.window_frame()[1] == top)

    def open_box(self, button):
        """Opens the box behind a button; returns its frame and closes it."""
        self.calculator.click(button)
        self.calculator.wait_for_message_box()
        box = wait_for("the box to be the active window", self.calculator.active_window_other_than_main)
        frame = wait_for("the box's frame", lambda: self.calculator.frame_geometry(box))
        self.calculator.key("Return")
        self.calculator.wait_for_no_message_box()
        return frame

    def test_every_box_leaves_the_whole_window_in_view(self):
        self.check_box("failure", CALCULATE)  # both fields empty
        self.check_box("about", INFO)
        for field, text in ((CURRENT, "5"), (MAXIMUM, "10")):
            self.calculator.click(field)
            self.calculator.type(text)
        wait_for("the fields to show 5 and 10", lambda: self.calculator.fields() == ("5", "10"))
        self.check_box("total", CALCULATE)

    def check_box(self, name, button):
        area_top = self.work_area[1]
        area_bottom = area_top + self.work_area[3]
        window_height = self.window_frame()[3]
        box_height = None  # of its frame, as it opens at the window's own place
        # The last place leaves just too little room for the box between the window and the
        # bottom panel: it fits above the window, and below it only over the panel.
        places = (("own place", lambda: self.own_place),
                  ("under the top panel", lambda: area_top),
                  ("over the bottom panel", lambda: area_bottom - window_height),
                  ("a box's height less a row over the bottom panel",
                   lambda: area_bottom - window_height - box_height + 1))
        for place, frame_top in places:
            with self.subTest(box=name, window=place):
                self.move_frame_to(frame_top())
                window = self.window_frame()
                box = self.open_box(button)
                box_height = box_height or box[3]
                self.assertTrue(contains(self.work_area, box),
                                f"the box {box} is not within the work area {self.work_area}")
                self.assertFalse(intersect(box, window), f"the box {box} covers the window {window}")

if __name__ == "__main__":
    unittest.main(verbosity=2)
