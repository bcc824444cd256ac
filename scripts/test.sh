#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test.
set -euo pipefail
source "$(dirname "$0")/common.sh"

test_packages=(
    # the end-to-end tests: an X server, a window manager, real input, the accessibility bus
    xvfb openbox x11-utils xdotool wmctrl dbus at-spi2-core python3 python3-pyatspi
    # the Windows resources, read back here
    binutils-mingw-w64-i686 gcc-mingw-w64-i686 icoutils
    # the desktop files and the Debian package
    desktop-file-utils appstream dpkg-dev
)

install_missing "${build_packages[@]}" "${test_packages[@]}"
build_into build -DVELMORA_WERROR=ON
ctest --test-dir "$repo_root/build" --output-on-failure --timeout 300
