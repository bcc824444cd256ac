#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that Qt for Windows rebuilds bit for bit: builds it with scripts/windows-qt.sh twice at once, into two fresh
# cache folders of different names and lengths, and compares every file of the two prefixes. Prints the file count,
# the SHA-256 of the Qt DLLs and the toolchain it held for; exit status 0 only when every file is the same.
# Long (two Qt builds, about 80 CPU-minutes), so not part of the test command. The two builds are removed afterwards.
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-qt-check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
caches=("$scratch/a" "$scratch/second-cache")

echo "Building Qt for Windows twice, in $scratch" >&2
pids=()
for cache in "${caches[@]}"; do
    mkdir "$cache"
    XDG_CACHE_HOME=$cache "$repo_root/scripts/windows-qt.sh" >"$cache.prefix" 2>"$cache.log" &
    pids+=($!)
done
for index in "${!pids[@]}"; do
    if ! wait "${pids[$index]}"; then
        cat "${caches[$index]}.log" >&2
        echo "Building Qt into ${caches[$index]} failed (its output above)." >&2
        exit 1
    fi
done
first=$(cat "${caches[0]}.prefix")
second=$(cat "${caches[1]}.prefix")

status=0
if ! diff -r --no-dereference -q "$first" "$second"; then
    status=1
    if command -v diffoscope >/dev/null; then
        diffoscope --exclude-directory-metadata=yes "$first" "$second" || true
    fi
fi

echo
echo "Files: $(find "$first" -type f | wc -l)"
(cd "$first/bin" && sha256sum Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll)
echo "Toolchain: $(i686-w64-mingw32-g++-posix --version | head -n 1); $(i686-w64-mingw32-ld --version | head -n 1);" \
    "qt6-base $(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
if [ "$status" -eq 0 ]; then
    echo "The two builds are identical."
else
    echo "The two builds differ (above)."
fi
exit "$status"
