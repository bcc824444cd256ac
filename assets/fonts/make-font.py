#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes the program's own Garamond, VelmoraGaramond-Regular.otf, from Debian's EB Garamond 12.

EB Garamond draws old-style figures by default, and in a field that holds nothing but numbers
"10" reads as "IO". This copy points the digits at the font's lining figures (its own `lnum`
glyphs), takes a family name of its own, "Velmora Garamond", and keeps only the characters a
user types or the window shows, so that it is small and quick to load. EB Garamond is under the
SIL Open Font License 1.1 with no Reserved Font Name; OFL.txt beside this script goes with it.

Needs Debian's fonts-ebgaramond and python3-fonttools, installed through scripts/common.sh when
missing. Reruns give the same file for the same fonttools.
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf"
TARGET = os.path.join(HERE, "VelmoraGaramond-Regular.otf")

FAMILY = "Velmora Garamond"
POSTSCRIPT_NAME = "VelmoraGaramond-Regular"

# What a user types or the window shows: Latin with its European letters, Cyrillic, and the
# punctuation, quotes and signs of Russian and English text. The font's own coverage decides
# within each range.
CHARACTERS = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x00FF),  # Latin-1
    (0x0100, 0x017F),  # Latin Extended-A
    (0x0400, 0x04FF),  # Cyrillic
    (0x2000, 0x206F),  # General Punctuation: dashes, quotes, ellipsis, spaces, ‰
    (0x20AC, 0x20AC),  # €
    (0x2116, 0x2116),  # №
    (0x2122, 0x2122),  # ™
    (0x2212, 0x2212),  # minus sign
]


def ensure_packages():
    try:
        import fontTools  # noqa: F401
    except ImportError:
        missing = True
    else:
        missing = not os.path.exists(SOURCE)
    if missing:
        common = os.path.join(HERE, "..", "..", "scripts", "common.sh")
        subprocess.run(["bash", "-c", f'source "{common}" && install_missing python3-fonttools '
                        "fonts-ebgaramond"], check=True)
        if "fontTools" not in sys.modules:
            os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)])


def lining_figures(font):
    """{old-style digit glyph: its lining glyph}, from the font's `lnum` single substitutions."""
    gsub = font["GSUB"].table
    lining = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "lnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            if lookup.LookupType == 1:
                for subtable in lookup.SubTable:
                    lining.update(subtable.mapping)
    return lining


def use_lining_digits(font):
    lining = lining_figures(font)
    digits = {code: lining[glyph] for code, glyph in font.getBestCmap().items()
              if "0" <= chr(code) <= "9"}
    for table in font["cmap"].tables:
        for code, glyph in digits.items():
            if code in table.cmap:
                table.cmap[code] = glyph


def rename(font):
    names = font["name"]
    for name_id in (1, 2, 3, 4, 6, 16, 17, 18):
        names.removeNames(nameID=name_id)
    version = names.getName(5, 3, 1, 0x409).toUnicode().strip()
    for name_id, text in ((1, FAMILY), (2, "Regular"), (3, f"{version};{POSTSCRIPT_NAME}"),
                          (4, f"{FAMILY} Regular"), (6, POSTSCRIPT_NAME)):
        names.setName(text, name_id, 3, 1, 0x409)
    description = ("EB Garamond 12 Regular by Georg Duffner, with lining figures as the default "
                   "digits and only the characters of Latin and Cyrillic text, for Velmora.")
    names.setName(description, 10, 3, 1, 0x409)

    cff = font["CFF "].cff
    cff.fontNames = [POSTSCRIPT_NAME]
    top = cff[0]
    top.FamilyName = FAMILY
    top.FullName = f"{FAMILY} Regular"


def subset(font):
    from fontTools import subset as subsetter

    options = subsetter.Options()
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 10, 13, 14]
    options.name_languages = [0x409]
    options.drop_tables += ["FFTM"]  # FontForge's time stamps
    options.layout_features = ["kern", "liga", "ccmp", "locl", "mark", "mkmk"]
    options.hinting = True
    options.notdef_outline = True
    cmap = font.getBestCmap()
    wanted = [code for first, last in CHARACTERS for code in range(first, last + 1) if code in cmap]
    worker = subsetter.Subsetter(options)
    worker.populate(unicodes=wanted)
    worker.subset(font)


def main():
    ensure_packages()
    from fontTools.ttLib import TTFont

    font = TTFont(SOURCE, recalcTimestamp=False)
    use_lining_digits(font)
    subset(font)
    rename(font)
    font.save(TARGET)
    print(f"{TARGET}: {os.path.getsize(TARGET)} bytes, {len(font.getGlyphOrder())} glyphs")


if __name__ == "__main__":
    main()
