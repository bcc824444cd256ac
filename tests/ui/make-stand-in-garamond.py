#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes a stand-in for a system font named "Garamond": a copy of SOURCE under that family name.

Usage: make-stand-in-garamond.py SOURCE TARGET. Needs Debian's python3-fonttools.
"""

import os
import sys

from fontTools.ttLib import TTFont


def main():
    source, target = sys.argv[1:3]
    font = TTFont(source, recalcTimestamp=False)
    names = font["name"]
    for name_id in (1, 3, 4, 6, 16, 17, 18):
        names.removeNames(nameID=name_id)
    for name_id, text in ((1, "Garamond"), (3, "Garamond"), (4, "Garamond"), (6, "Garamond")):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    font.save(target)


if __name__ == "__main__":
    main()
