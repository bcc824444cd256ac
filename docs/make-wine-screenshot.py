#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Takes docs/window-wine.png: the Windows build's window under Wine, after a repair.

Unpacks the portable ZIP (build-windows/package/Velmora-*-win32.zip, or the path given), starts
its Velmora.exe in a fresh Wine prefix in a private Xvfb with openbox, types 0 and 10, presses
Calculate and dismisses the box, and captures the window with the repaired fields.
Needs what the Windows end-to-end tests need (scripts/windows.sh builds the ZIP).
"""

import glob
import os
import subprocess
import sys
import tempfile
import zipfile

DOCS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(DOCS, "..", "tests", "windows"))
from winesession import Calculator, wine_session  # noqa: E402


def main():
    packages = os.path.join(DOCS, "..", "build-windows", "package", "Velmora-*-win32.zip")
    archive = sys.argv[1] if len(sys.argv) > 1 else sorted(glob.glob(packages))[-1]
    with wine_session() as prefix:
        with tempfile.TemporaryDirectory(prefix="velmora-zip-") as folder:
            with zipfile.ZipFile(archive) as unpacked:
                unpacked.extractall(folder)
            program = glob.glob(os.path.join(folder, "**", "Velmora.exe"), recursive=True)[0]
            calculator = Calculator(prefix, program)
            try:
                calculator.enter("0", "10")
                calculator.open_message_box("Command1")
                calculator.key("Return")
                calculator.wait_for_no_message_box()
                if calculator.fields() != ("9", "9"):
                    raise AssertionError(f"the fields show {calculator.fields()}")
                calculator.key("shift+Tab")  # from Text2 back to Calculate
                x, y, width, height = calculator.geometry()
                margin = 8
                crop = f"{width + 2 * margin}x{height + 2 * margin}+{x - margin}+{y - margin}"
                subprocess.run(["import", "-window", "root", "-crop", crop, "+repage",
                                os.path.join(DOCS, "window-wine.png")], env=calculator.env,
                               check=True)
            finally:
                calculator.stop()


if __name__ == "__main__":
    main()
