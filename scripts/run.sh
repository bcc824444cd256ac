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

wayland_socket=${WAYLAND_DISPLAY:-}
[ -z "$wayland_socket" ] || [[ $wayland_socket == /* ]] || wayland_socket=${XDG_RUNTIME_DIR:-}/$wayland_socket

# Whether a Wayland compositor answers on the socket, as xdpyinfo asks the X server: a sync request (wl_display,
# object 1, request 0, new callback 2) that the callback's event answers. A socket that a compositor left when it
# ended refuses the connection. In Perl, which every Debian has (perl-base).
wayland_answers() {
    perl -MIO::Socket::UNIX -e '
        alarm 5;
        my $socket = IO::Socket::UNIX->new(Peer => $ARGV[0]) or exit 1;
        syswrite($socket, pack("LLL", 1, 12 << 16, 2)) == 12 or exit 1;
        sysread($socket, my $event, 8) == 8 or exit 1;
        exit((unpack "L", $event) == 2 ? 0 : 1)' "$1" 2>/dev/null
}

# X first, as the calculator itself chooses (XWayland on a Wayland desktop); Wayland where no X answers.
[ -z "${DISPLAY:-}" ] || install_missing "${build_packages[@]}" x11-utils
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    :
elif [ -n "$wayland_socket" ] && wayland_answers "$wayland_socket"; then
    install_missing "${build_packages[@]}" qt6-wayland
else
    no_display
fi

build_program
exec "$repo_root/build/velmora"
