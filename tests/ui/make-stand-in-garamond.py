#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes a stand-in for a system font named "Garamond": copies of SOURCE... under that family name.

Usage: make-stand-in-garamond.py TARGET_FOLDER SOURCE...  Each copy keeps its style (Regular,
Bold, ...) and is written as Garamond-<style>.otf. Needs Debian's python3-fonttools.
"""

import os
import sys

from fontTools.ttLib import TTFont

FAMILY = "Garamond"


def rename(source, folder):
    font = TTFont(source, recalcTimestamp=False)
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    for name_id in (1, 3, 4, 6, 16, 17, 18):
        names.removeNames(nameID=name_id)
    postscript = f"{FAMILY}-{style}".replace(" ", "")
    for name_id, text in ((1, FAMILY), (3, postscript), (4, f"{FAMILY} {style}"), (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    font.save(os.path.join(folder, postscript + ".otf"))


def main():
    folder, *sources = sys.argv[1:]
    os.makedirs(folder, exist_ok=True)
    for source in sources:
        rename(source, folder)


if __name__ == "__main__":
    main()
