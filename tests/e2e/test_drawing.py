# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the running program draws, read off the screen: the window's leather, and the message box's
text in the font that the user's fontconfig set-up offers."""

import os
import subprocess
import tempfile
import unittest

from xsession import Calculator, XSession, screen_pixels, wait_for, window_geometry

PROGRAM = os.environ.get("VELMORA_PROGRAM", "build/velmora")
TEXTURE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "leather.jpg")
DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"  # Debian's fonts-dejavu-core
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


def make_block_digits_font(target):
    """DejaVu Sans renamed "Blocky Sans", its digits drawn as the full block (U+2588)."""
    from fontTools.ttLib import TTFont  # Debian's python3-fonttools

    font = TTFont(DEJAVU_SANS)
    for table in font["cmap"].tables:
        if table.isUnicode():
            block = table.cmap[0x2588]
            table.cmap.update({ord(digit): block for digit in "0123456789"})
    names = font["name"]
    for name_id in (1, 3, 4, 6, 16, 17):
        names.removeNames(nameID=name_id)
    for name_id, text in ((1, "Blocky Sans"), (3, "Blocky Sans"), (4, "Blocky Sans"), (6, "BlockySans")):
        names.setName(text, name_id, 3, 1, 0x409)
    font.save(target)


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
        os.mkdir(os.path.join(folder.name, "fonts"))
        make_block_digits_font(os.path.join(folder.name, "fonts", "BlockySans.ttf"))
        configuration = os.path.join(folder.name, "fonts.conf")
        with open(configuration, "w") as conf:
            conf.write(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{folder.name}/fonts</dir>
  <cachedir>{folder.name}/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <alias binding="same"><family>sans-serif</family><prefer><family>Blocky Sans</family></prefer></alias>
</fontconfig>
""")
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
