#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# run-qtest-under-wine.sh PROGRAM.exe [ARGS...]: runs a QtTest executable of the Windows build under Wine for ctest
# (the build's CMAKE_CROSSCOMPILING_EMULATOR) and exits with QtTest's status.
# Needs WINEPREFIX (a prefix made by make-wine-prefix.sh) and VELMORA_WINE_DLL_DIRS, the folders of the DLLs the
# program loads (Qt's, the MinGW runtime's), separated by colons.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix to run in}"
export WINEPREFIX WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset TMPDIR # see make-wine-prefix.sh

program=$1
shift

# Wine finds the DLLs through WINEPATH; Z: is the prefix's drive for /.
wine_path=
IFS=: read -r -a dll_dirs <<<"${VELMORA_WINE_DLL_DIRS:-}"
for dir in "${dll_dirs[@]}"; do
    wine_path+="${wine_path:+;}Z:$dir"
done
export WINEPATH="$wine_path"

# Wine keeps variables named QT_* from Windows programs, and hands WINEQT_* on as QT_*.
while IFS='=' read -r name _; do
    export "WINE$name=${!name}"
done < <(env | grep -E '^QT_[A-Za-z0-9_]*=')

# QtTest's own standard output does not come through Wine: the results go to a file, printed afterwards.
results=$(mktemp --suffix=.txt)
trap 'rm -f "$results"' EXIT
status=0
wine "$program" "$@" -o "Z:$results,txt" || status=$?
cat "$results"
if [ "$status" -eq 0 ] && ! grep -q '^Totals: ' "$results"; then
    echo "$0: $program wrote no results" >&2
    exit 1
fi
exit "$status"
