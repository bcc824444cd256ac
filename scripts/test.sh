#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds into build/ and runs every test.
set -euo pipefail
source "$(dirname "$0")/common.sh"

test_packages=(
    # the end-to-end tests: an X server, a window manager, real input, the accessibility bus
    xvfb openbox x11-utils xdotool wmctrl dbus at-spi2-core python3 python3-pyatspi
    # the Windows resources, read back here
    binutils-mingw-w64-i686 gcc-mingw-w64-i686 icoutils
    # the desktop files and the Debian package
    desktop-file-utils appstream dpkg-dev file
    # the formatting check
    clang-format
)

install_missing "${build_packages[@]}" "${test_packages[@]}"
build_into build -DVELMORA_WERROR=ON
ctest --test-dir "$repo_root/build" --output-on-failure --timeout 300

# The whole suite again under AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer:
# a report ends the process with an error, which fails its test.
build_into build-asan -DVELMORA_WERROR=ON -DVELMORA_SANITIZE=ON
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$repo_root/build-asan" --output-on-failure --timeout 600

# A minute of fuzzing the Calculate command.
"$repo_root/scripts/fuzz.sh" 60
