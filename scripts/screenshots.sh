#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program into build/ and retakes the screenshots under docs/
# in a private X server (docs/make-screenshots.py).
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$(dirname "$0")/lib/build.sh"

# imagemagick: its import takes the pictures.
install_missing "${build_packages[@]}" "${x_session_packages[@]}" imagemagick
build_program
/usr/bin/python3 "$repo_root/docs/make-screenshots.py" "$repo_root/build/velmora"
