# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the running program draws, read off the screen: the window's leather, and the message boxes'
text in the fonts that the user's fontconfig set-up offers."""

import os
import subprocess
import tempfile
import unittest

from xsession import Calculator, XSession, screen_pixels, wait_for, window_geometry

PROGRAM = os.environ.get("VELMORA_PROGRAM", "build/velmora")
TEXTURE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "leather.jpg")
DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"  # Debian's fonts-dejavu-core
DEJAVU_SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
CURRENT, MAXIMUM, CALCULATE = "Текущая прочность", "Максимальная прочность", "Посчитать прочность вещи"


def setUpModule():
    global session
    session = XSession().start()


def tearDownModule():
    session.stop()


def decoded_texture():
    """The texture's (red, green, blue) rows, as libjpeg decodes it for Qt (djpeg writes a binary PPM)."""
    ppm = subprocess.run(["djpeg", "-pnm", TEXTURE], check=True, capture_output=True).stdout
    magic, width, height, depth, data = ppm.split(maxsplit=4)
    assert (magic, depth) == (b"P6", b"255"), "not an 8-bit PPM"
    width, height = int(width), int(height)
    return [[tuple(data[(row * width + column) * 3:(row * width + column) * 3 + 3]) for column in range(width)]
            for row in range(height)]


class BackgroundTest(unittest.TestCase):
    def test_the_window_shows_the_leather_unscaled(self):
        calculator = Calculator(session, PROGRAM)
        self.addCleanup(calculator.stop)
        texture = decoded_texture()
        # Spots that no control covers, in every part of the client area.
        spots = ((0, 0), (5, 70), (80, 20), (80, 36), (150, 5), (80, 110), (161, 136))
        wanted = [texture[y][x] for x, y in spots]
        x, y, width, height = calculator.client_geometry()

        def shown():
            pixels = screen_pixels(session.env, x, y, width, height)
            return [pixels[spot_y][spot_x] for spot_x, spot_y in spots]

        try:
            wait_for("the texture's colours", lambda: shown() == wanted)
        except AssertionError:
            self.assertEqual(shown(), wanted, f"the colours at {spots}")


def save_renamed(font, family, target):
    """Saves the font under another family name, so that fontconfig takes it for a font of its own."""
    names = font["name"]
    for name_id in (1, 3, 4, 6, 16, 17):
        names.removeNames(nameID=name_id)
    for name_id, text in ((1, family), (3, family), (4, family), (6, family.replace(" ", ""))):
        names.setName(text, name_id, 3, 1, 0x409)
    font.save(target)


def make_block_digits_font(target):
    """DejaVu Sans renamed "Blocky Sans", its digits drawn as the full block (U+2588)."""
    from fontTools.ttLib import TTFont  # Debian's python3-fonttools

    font = TTFont(DEJAVU_SANS)
    for table in font["cmap"].tables:
        if table.isUnicode():
            block = table.cmap[0x2588]
            table.cmap.update({ord(digit): block for digit in "0123456789"})
    save_renamed(font, "Blocky Sans", target)


def make_latin_only_font(target):
    """DejaVu Serif cut down to what a user types from a Latin layout, and renamed "Latin Sans": it
    has every character that the program's start-up looks for but the Cyrillic ones."""
    from fontTools import subset
    from fontTools.ttLib import TTFont

    font = TTFont(DEJAVU_SERIF)
    cutter = subset.Subsetter(subset.Options())
    cutter.populate(unicodes=[*range(0x20, 0x7F), *range(0xA0, 0x250), *range(0x2010, 0x2070),
                              0x20AC, 0x2116, 0x2122, 0x2212])
    cutter.subset(font)
    save_renamed(font, "Latin Sans", target)


def font_setup(folder, font_maker, other_fonts=()):
    """A fontconfig configuration whose only fonts are one made by font_maker, offered for the
    desktop's sans-serif, and other_fonts (files). Returns its path."""
    os.mkdir(os.path.join(folder, "fonts"))
    font_maker(os.path.join(folder, "fonts", "Made.ttf"))
    for font in other_fonts:
        os.symlink(font, os.path.join(folder, "fonts", os.path.basename(font)))
    configuration = os.path.join(folder, "fonts.conf")
    family = "Blocky Sans" if font_maker is make_block_digits_font else "Latin Sans"
    with open(configuration, "w") as conf:
        conf.write(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{folder}/fonts</dir>
  <cachedir>{folder}/cache</cachedir>
  <!-- Qt's desktop font, and the generic family: before Debian's rules, which would put their
       own choices first -->
  <alias binding="same"><family>Sans Serif</family><prefer><family>{family}</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>{family}</family></prefer></alias>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
""")
    return configuration


def has_solid_block(pixels, width, height):
    """Whether the pixels hold a dark rectangle of at least this size, as no letter's strokes make."""
    dark = [[sum(pixel) < 150 for pixel in row] for row in pixels]
    run_heights = [0] * len(dark[0])  # dark pixels straight above and at each column
    for row in dark:
        run_heights = [(count + 1) if is_dark else 0 for count, is_dark in zip(run_heights, row)]
        wide = 0
        for count in run_heights:
            wide = wide + 1 if count >= height else 0
            if wide >= width:
                return True
    return False


class FontSetupTest(unittest.TestCase):
    def test_the_box_is_written_in_the_font_the_user_set_up(self):
        # The user's set-up: one font, offered for the desktop's sans-serif, whose digits are
        # solid blocks; the system's fonts are not in it.
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        configuration = font_setup(folder.name, make_block_digits_font)
        calculator = Calculator(session, PROGRAM, env={"FONTCONFIG_FILE": configuration})
        self.addCleanup(calculator.stop)
        for field, text in ((CURRENT, "5"), (MAXIMUM, "10")):
            calculator.click(field)
            calculator.type(text)
        wait_for("the fields to show 5 and 10", lambda: calculator.fields() == ("5", "10"))
        calculator.click(CALCULATE)
        self.assertEqual(calculator.wait_for_message_box(), ("Velmora", "50"))
        box = wait_for("the box to be the active window", calculator.active_window_other_than_main)
        x, y, width, height = window_geometry(session.env, box)
        # "50" as two blocks side by side: 1.5 em wide and 1.2 em tall, the font being some 12 px.
        wait_for("the box's text drawn as solid blocks",
                 lambda: has_solid_block(screen_pixels(session.env, x, y, width, height), 12, 10))


class CyrillicFallbackTest(unittest.TestCase):
    def test_russian_text_keeps_the_face_fontconfig_gives_it(self):
        # The desktop's font has every Latin letter and no Cyrillic one, the locale is not
        # Russian: the boxes' Russian text is drawn in the face fontconfig falls back to (the one
        # other font, DejaVu Sans), the same as when the program keeps every installed font
        # (under a platform theme named on its command line, which may bring fonts of its own).
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        configuration = font_setup(folder.name, make_latin_only_font, [DEJAVU_SANS])
        drawn = {}
        for fonts, arguments in (("narrowed", ()), ("every font", ("-platformtheme", "generic"))):
            calculator = Calculator(session, PROGRAM, env={"FONTCONFIG_FILE": configuration,
                                                           "LC_ALL": "en_US.UTF-8"}, arguments=arguments)
            self.addCleanup(calculator.stop)
            for button in ("Calculate", "Info"):
                box = calculator.open_box_by_keys(button)
                drawn[fonts, button] = screen_pixels(session.env, *window_geometry(session.env, box))
                calculator.close_box_by_keys(button)
            calculator.stop()
        for button in ("Calculate", "Info"):
            self.assertTrue(drawn["narrowed", button] == drawn["every font", button],
                            f"the {button} box is drawn otherwise than with every font")


if __name__ == "__main__":
    unittest.main(verbosity=2)
