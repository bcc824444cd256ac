#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the calculator (only the program) into build/ and starts it.
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$(dirname "$0")/lib/build.sh"

no_display() {
    echo "scripts/run.sh: the calculator needs a display, an X server on DISPLAY or a Wayland compositor on" \
        "WAYLAND_DISPLAY, and none answers (DISPLAY=${DISPLAY:-unset}, WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-unset})." >&2
    exit 1
}

# X first, as the calculator itself chooses (XWayland on a Wayland desktop); Wayland where no X answers. Each is
# asked whether it answers, by its own tool.
[ -z "${DISPLAY:-}" ] || install_missing "${build_packages[@]}" x11-utils
[ -z "${WAYLAND_DISPLAY:-}" ] || install_missing "${build_packages[@]}" wayland-utils
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    :
elif [ -n "${WAYLAND_DISPLAY:-}" ] && timeout 10 wayland-info >/dev/null 2>&1; then
    install_missing "${build_packages[@]}" qt6-wayland
else
    no_display
fi

build_program
exec "$repo_root/build/velmora"
