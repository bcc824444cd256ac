#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the calculator (only the program) into build/ and starts it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

no_display() {
    echo "scripts/run.sh: the calculator needs a display, an X server on DISPLAY or a Wayland compositor on" \
        "WAYLAND_DISPLAY, and none answers (DISPLAY=${DISPLAY:-unset}, WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-unset})." >&2
    exit 1
}

wayland_socket=${WAYLAND_DISPLAY:-}
[ -z "$wayland_socket" ] || [[ $wayland_socket == /* ]] || wayland_socket=${XDG_RUNTIME_DIR:-}/$wayland_socket

if [ -n "${DISPLAY:-}" ]; then
    install_missing "${build_packages[@]}" x11-utils
    xdpyinfo >/dev/null 2>&1 || no_display
elif [ -n "$wayland_socket" ] && [ -S "$wayland_socket" ]; then
    # Without X, Qt draws through its Wayland plugin.
    install_missing "${build_packages[@]}" qt6-wayland
else
    no_display
fi

build_program
exec "$repo_root/build/velmora"
