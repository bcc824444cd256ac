#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes the program's own Garamond, VelmoraGaramond-Regular.otf and -Bold.otf, from Debian's
EB Garamond 12.

EB Garamond draws old-style figures by default, and in a field that holds nothing but numbers
"10" reads as "IO". This copy points the digits at the font's lining figures (its own `lnum`
glyphs), takes a family name of its own, "Velmora Garamond", and keeps only the characters a
user types or the window shows, so that it is small and quick to load. EB Garamond is under the
SIL Open Font License 1.1 with no Reserved Font Name; OFL.txt beside this script goes with both.

EB Garamond's own bold has no Cyrillic. FreeType emboldens the regular when asked for bold, by
1/24 of the em in width and height; Windows' own synthetic bold is thinner, widening the strokes
sideways only. The bold face is the regular emboldened as FreeType does it, so that Windows can
draw the fields' bold as Linux does, with no synthesis.

Needs Debian's fonts-ebgaramond, python3-fonttools and python3-freetype, installed through
scripts/lib/packages.sh when missing. Reruns give the same files for the same fonttools and FreeType.
"""

import ctypes
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf"
TARGET = os.path.join(HERE, "VelmoraGaramond-Regular.otf")
BOLD_TARGET = os.path.join(HERE, "VelmoraGaramond-Bold.otf")

FAMILY = "Velmora Garamond"
POSTSCRIPT_NAME = "VelmoraGaramond-Regular"
BOLD_POSTSCRIPT_NAME = "VelmoraGaramond-Bold"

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
        import freetype  # noqa: F401
    except ImportError:
        missing = True
    else:
        missing = not os.path.exists(SOURCE)
    if missing:
        common = os.path.join(HERE, "..", "..", "scripts", "lib", "packages.sh")
        subprocess.run(["bash", "-c", f'source "{common}" && install_missing python3-fonttools '
                        "python3-freetype fonts-ebgaramond"], check=True)
        if "fontTools" not in sys.modules or "freetype" not in sys.modules:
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


def rename(font, style="Regular", postscript_name=POSTSCRIPT_NAME, made=""):
    names = font["name"]
    for name_id in (1, 2, 3, 4, 6, 16, 17, 18):
        names.removeNames(nameID=name_id)
    version = names.getName(5, 3, 1, 0x409).toUnicode().strip()
    for name_id, text in ((1, FAMILY), (2, style), (3, f"{version};{postscript_name}"),
                          (4, f"{FAMILY} {style}"), (6, postscript_name)):
        names.setName(text, name_id, 3, 1, 0x409)
    description = (f"EB Garamond 12 Regular by Georg Duffner{made}, with lining figures as the "
                   "default digits and only the characters of Latin and Cyrillic text, for "
                   "Velmora.")
    names.setName(description, 10, 3, 1, 0x409)

    cff = font["CFF "].cff
    cff.fontNames = [postscript_name]
    top = cff[0]
    top.FamilyName = FAMILY
    top.FullName = f"{FAMILY} {style}"
    top.Weight = style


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


def draw_outline(outline, pen):
    """Draws a FreeType outline of a CFF font, which has on-curve points and cubic control points
    only, each contour starting on the curve."""
    start = 0
    for end in outline.contours:
        points = outline.points[start:end + 1]
        on_curve = [tag & 1 for tag in outline.tags[start:end + 1]]
        pen.moveTo(points[0])
        index = 1
        while index < len(points):
            if on_curve[index]:
                pen.lineTo(points[index])
                index += 1
            else:
                pen.curveTo(points[index], points[index + 1], points[(index + 2) % len(points)])
                index += 3
        pen.closePath()
        start = end + 1


def embolden_outlines(font, path, strength):
    """Widens every glyph of the font read from path by strength font units, as FreeType's
    synthetic bold does (FT_Outline_EmboldenXY: the left and bottom edges stay), and its advance
    by as much."""
    import freetype
    from fontTools.pens.t2CharStringPen import T2CharStringPen

    face = freetype.Face(path)
    top = font["CFF "].cff[0]
    metrics = font["hmtx"].metrics
    for index, name in enumerate(font.getGlyphOrder()):
        face.load_glyph(index, freetype.FT_LOAD_NO_SCALE)
        outline = face.glyph.outline
        freetype.raw.FT_Outline_EmboldenXY(ctypes.byref(outline._FT_Outline), strength, strength)
        advance, _ = metrics[name]
        pen = T2CharStringPen(advance + strength - top.Private.nominalWidthX, None)
        draw_outline(outline, pen)
        top.CharStrings[name] = pen.getCharString(top.Private, top.GlobalSubrs)
        left = outline.get_bbox().xMin if outline.n_points else 0
        metrics[name] = (advance + strength, left)


def make_bold(path):
    from fontTools.ttLib import TTFont

    font = TTFont(path, recalcTimestamp=False)
    strength = round(font["head"].unitsPerEm / 24)
    embolden_outlines(font, path, strength)
    os2 = font["OS/2"]
    os2.usWeightClass = 700
    os2.fsSelection = (os2.fsSelection | 1 << 5) & ~(1 << 6)  # BOLD, not REGULAR
    os2.panose.bWeight = 8
    os2.recalcAvgCharWidth(font)
    os2.usWinAscent += strength  # Windows clips what rises above it
    font["head"].macStyle |= 1
    rename(font, "Bold", BOLD_POSTSCRIPT_NAME, ", emboldened as FreeType does it")
    font.save(BOLD_TARGET)
    return font


def main():
    ensure_packages()
    from fontTools.ttLib import TTFont

    font = TTFont(SOURCE, recalcTimestamp=False)
    use_lining_digits(font)
    subset(font)
    rename(font)
    font.save(TARGET)
    print(f"{TARGET}: {os.path.getsize(TARGET)} bytes, {len(font.getGlyphOrder())} glyphs")
    bold = make_bold(TARGET)
    print(f"{BOLD_TARGET}: {os.path.getsize(BOLD_TARGET)} bytes, "
          f"{len(bold.getGlyphOrder())} glyphs")


if __name__ == "__main__":
    main()
