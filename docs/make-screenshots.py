#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Takes the screenshots under docs/: the window at start, and with a total box up, at scale 1 and 2.

Starts the built program (build/velmora, or the path given) in a private Xvfb with openbox.
Needs what the end-to-end tests need, and ImageMagick's import: scripts/screenshots.sh installs
them, builds the program and runs this.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xsession import Calculator, XSession, frame_geometry, wait_for  # noqa: E402

DOCS = os.path.dirname(os.path.abspath(__file__))


def capture(session, area, name, margin=8):
    x, y, width, height = area
    crop = f"{width + 2 * margin}x{height + 2 * margin}+{x - margin}+{y - margin}"
    subprocess.run(["import", "-window", "root", "-crop", crop, "+repage",
                    os.path.join(DOCS, name)], env=session.env, check=True)


def union(a, b):
    left, top = min(a[0], b[0]), min(a[1], b[1])
    right, bottom = max(a[0] + a[2], b[0] + b[2]), max(a[1] + a[3], b[1] + b[3])
    return left, top, right - left, bottom - top


def take_result(session, program, name, env=None):
    """The window with the total box of a repaired item up."""
    calculator = Calculator(session, program, env=env)
    try:
        calculator.key("Tab")
        calculator.type("10")
        calculator.key("Tab")
        calculator.type("0")  # a broken item: the box shows the fields repaired behind it
        wait_for("the fields", lambda: calculator.fields() == ("0", "10"))
        calculator.key("shift+Tab", "shift+Tab")  # back to the Calculate button
        window = frame_geometry(session.env, calculator.window)
        calculator.key("space")
        calculator.wait_for_message_box()
        box = wait_for("the box's window", calculator.active_window_other_than_main)
        subprocess.run(["sleep", "0.3"])
        capture(session, union(window, frame_geometry(session.env, box)), name)
        calculator.key("Return")
    finally:
        calculator.stop()


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(DOCS, "..", "build", "velmora")
    session = XSession().start()
    try:
        calculator = Calculator(session, program)
        try:
            wait_for("the focus on Calculate", lambda: calculator.focused() == "Посчитать прочность вещи")
            subprocess.run(["sleep", "0.3"])
            capture(session, frame_geometry(session.env, calculator.window), "window.png")
        finally:
            calculator.stop()
        take_result(session, program, "result.png")
        take_result(session, program, "result-scale-2.png", env={"QT_SCALE_FACTOR": "2"})
    finally:
        session.stop()


if __name__ == "__main__":
    main()
