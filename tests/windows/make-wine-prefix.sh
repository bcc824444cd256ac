#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# make-wine-prefix.sh PREFIX_DIR: makes PREFIX_DIR a 32-bit Wine prefix with Wine's own fonts that says it is
# Windows 10 (Debian's Wine says Windows 7, older than Velmora's minimum), quietly.
# Running it again on a finished prefix only brings the prefix up to date. Exits non-zero on failure and then
# prints what Wine said.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 PREFIX_DIR" >&2
    exit 2
fi
mkdir -p "$1"
export WINEPREFIX
WINEPREFIX=$(cd "$1" && pwd)
export WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko installer dialogs: nothing here needs .NET or the HTML engine.
export WINEDLLOVERRIDES="mscoree,mshtml="
# No display is needed to make a prefix.
unset DISPLAY WAYLAND_DISPLAY
# Debian 13's Wine 10 crashes whenever TMPDIR is set ("free(): invalid pointer"): its server folder goes to /tmp.
unset TMPDIR

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# wineboot returns before the prefix's wineserver has written everything: wait for that server to end.
if ! { wineboot --init && wine winecfg /v win10 && wineserver --wait; } >"$log" 2>&1 ||
    [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -d "$WINEPREFIX/drive_c/windows/Fonts" ]; then
    echo "$0: wineboot did not make a prefix in $WINEPREFIX:" >&2
    cat "$log" >&2
    exit 1
fi

# Debian's Wine does not put fonts-wine's fonts into a new prefix; without them Tahoma falls back and the caption's
# close box shows a letter.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
