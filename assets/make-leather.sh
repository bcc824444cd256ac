#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the window's background, leather.jpg: an evenly lit brown leather grain, 320 x 253,
# baseline JFIF at 96 dpi. Needs ImageMagick 6 (Debian's imagemagick). Seeded: reruns give the
# same picture for the same ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"

size=320x253
# Pebbled grain: fine blurred noise, broken up by a coarser one, embossed by a light from the
# upper left. Tiled edges keep the pattern seamless.
convert -size "$size" xc: -seed 1977 +noise Random -channel G -separate +channel \
    -virtual-pixel tile -blur 0x1.6 -normalize \
    \( +clone -virtual-pixel tile -blur 0x6 -normalize \) -compose multiply -composite \
    -virtual-pixel tile -shade 120x50 -auto-level -sigmoidal-contrast 3x50% \
    \( -size "$size" xc: -seed 4242 +noise Random -channel G -separate +channel \
       -virtual-pixel tile -blur 0x0.5 -auto-level +level 42%,58% \) \
    -compose overlay -composite \
    -colorspace sRGB -type TrueColor +level-colors '#3a1f0e,#9c6438' \
    -strip -density 96 -units PixelsPerInch -interlace none -sampling-factor 1x1 -quality 96 \
    -type TrueColor leather.jpg
