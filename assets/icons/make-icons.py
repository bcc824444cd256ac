#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Draws the program's icon, a generic application window, at every size it is shipped in.

Writes velmora.ico (for Windows: 32 x 32 in 2 colours, 32 x 32 and 16 x 16 in 16 colours),
velmora.svg and hicolor/<size>/velmora.png. Standard library only; reruns give the same files.
"""

import os
import struct
import zlib

# The 16-colour palette of Windows icons, as (red, green, blue).
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, GRAY, WHITE = 0, 4, 7, 8, 15

# The picture as rectangles (left, top, right, bottom, colour), later ones over earlier ones,
# drawn by hand on a 32-pixel and a 16-pixel grid; larger sizes are whole multiples of these.
SHAPES32 = [
    (1, 3, 31, 29, BLACK),      # the frame
    (2, 4, 30, 28, WHITE),      # the client area
    (2, 4, 30, 9, NAVY),        # the caption bar
    (25, 5, 29, 8, SILVER),     # the close box
    (4, 12, 20, 14, SILVER),    # lines of content
    (4, 16, 26, 18, SILVER),
    (4, 20, 16, 22, SILVER),
    (2, 27, 30, 28, GRAY),      # the bottom edge's shade
]
SHAPES16 = [
    (0, 1, 16, 15, BLACK),
    (1, 2, 15, 14, WHITE),
    (1, 2, 15, 5, NAVY),
    (12, 3, 14, 4, SILVER),
    (3, 7, 10, 8, SILVER),
    (3, 9, 13, 10, SILVER),
    (3, 11, 8, 12, SILVER),
    (1, 13, 15, 14, GRAY),
]
HICOLOR_SIZES = (16, 32, 48, 64, 128, 256)


def draw(size):
    """The picture as rows of palette indices, None where it is transparent."""
    grid, shapes = (32, SHAPES32) if size % 32 == 0 else (16, SHAPES16)
    scale = size // grid
    pixels = [[None] * size for _ in range(size)]
    for left, top, right, bottom, colour in shapes:
        for y in range(top * scale, bottom * scale):
            for x in range(left * scale, right * scale):
                pixels[y][x] = colour
    return pixels


def monochrome(pixels):
    """Dark colours to black (0), light ones to white (1)."""
    return [[None if p is None else int(sum(PALETTE16[p]) > 384) for p in row] for row in pixels]


def png(pixels):
    rows = b"".join(
        b"\0" + b"".join(bytes((*PALETTE16[p], 255)) if p is not None else b"\0\0\0\0" for p in row)
        for row in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    size = len(pixels)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def packed_rows(rows, bits):
    """Bottom-up rows of `bits`-per-pixel values, each padded to four bytes, as a DIB holds them."""
    data = b""
    for row in reversed(rows):
        value, count, line = 0, 0, bytearray()
        for index in row:
            value = (value << bits) | index
            count += bits
            if count == 8:
                line.append(value)
                value, count = 0, 0
        if count:
            line.append(value << (8 - count))
        line.extend(b"\0" * (-len(line) % 4))
        data += bytes(line)
    return data


def ico_image(pixels, palette, bits):
    size = len(pixels)
    colours = [[0 if p is None else p for p in row] for row in pixels]
    transparent = [[1 if p is None else 0 for p in row] for row in pixels]
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, len(palette), 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + table + packed_rows(colours, bits) + packed_rows(transparent, 1)


def ico(images):
    """images: [(size, colour count, bits per pixel, image data)]"""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, data = b"", b""
    for size, colours, bits, image in images:
        entries += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bits, len(image), offset)
        offset += len(image)
        data += image
    return directory + entries + data


def svg():
    shapes = "\n".join(
        f'  <rect x="{l * 4}" y="{t * 4}" width="{(r - l) * 4}" height="{(b - t) * 4}" '
        f'fill="#{"%02x%02x%02x" % PALETTE16[c]}"/>' for l, t, r, b, c in SHAPES32)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" '
            f'viewBox="0 0 128 128">\n{shapes}\n</svg>\n')


def main():
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    monochrome_palette = [PALETTE16[BLACK], PALETTE16[WHITE]]
    with open("velmora.ico", "wb") as out:
        out.write(ico([
            (32, 2, 1, ico_image(monochrome(draw(32)), monochrome_palette, 1)),
            (32, 16, 4, ico_image(draw(32), PALETTE16, 4)),
            (16, 16, 4, ico_image(draw(16), PALETTE16, 4)),
        ]))
    with open("velmora.svg", "w") as out:
        out.write(svg())
    for size in HICOLOR_SIZES:
        os.makedirs(f"hicolor/{size}x{size}", exist_ok=True)
        with open(f"hicolor/{size}x{size}/velmora.png", "wb") as out:
            out.write(png(draw(size)))


if __name__ == "__main__":
    main()
