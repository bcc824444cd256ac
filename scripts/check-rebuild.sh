#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the packages rebuild bit for bit, with the Debian packages installed now (it says which). Clones this
# clone's commit into a second folder (another path, of another length; seen through disorderfs, which lists every
# folder in a random order, where FUSE works), builds the .deb (scripts/package.sh) and the Windows packages
# (scripts/windows.sh, with Qt from its cache) there with the clock 7 hours on (faketime), another time zone, locale
# and umask, and compares each output with this clone's, byte for byte: the .deb, the ZIP, the installer, Velmora.exe
# and the SHA256SUMS files. Every package folder's SHA256SUMS is checked with `sha256sum -c`. On any difference it
# prints what diffoscope says about it and exits with status 1.
# This clone's .deb is made first (scripts/package.sh); its Windows packages too (scripts/windows.sh), unless
# --windows-packed says they were just made (the test command packs them before this check); --no-windows leaves
# Windows out.
# Usage: scripts/check-rebuild.sh [--windows-packed | --no-windows]
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$(dirname "$0")/lib/build.sh"

windows=make
case "${1:-}" in
    "") ;;
    --windows-packed) windows=packed ;;
    --no-windows) windows=no ;;
    *)
        echo "Usage: $0 [--windows-packed | --no-windows]" >&2
        exit 2
        ;;
esac

install_missing "${rebuild_packages[@]}"
commit=$(git -C "$repo_root" rev-parse HEAD)
if [ -n "$(git -C "$repo_root" status --porcelain --untracked-files=no)" ]; then
    echo "Note: this clone has uncommitted changes; the second clone builds $commit without them." >&2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-rebuild.XXXXXX")
mkdir "$scratch/clone" "$scratch/shuffled"
if disorderfs --shuffle-dirents=yes --reverse-dirents=no "$scratch/clone" "$scratch/shuffled" >/dev/null 2>&1; then
    trap 'fusermount3 -u "$scratch/shuffled"; rm -rf "$scratch"' EXIT
    second="$scratch/shuffled/second-clone"
    listing="in a random order (disorderfs)"
else
    trap 'rm -rf "$scratch"' EXIT
    second="$scratch/clone/second-clone"
    listing="in the file system's own order (no FUSE here for disorderfs)"
fi
[ ${#second} -ne ${#repo_root} ] || second+=-x
git clone --quiet --no-checkout "$repo_root" "$second"
git -C "$second" checkout --quiet --detach "$commit"

# quietly <log> <command...>: runs the command with its output in the log, shown when it fails.
quietly() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        cat "$log"
        echo "$* failed (its output above)." >&2
        return 1
    fi
}

echo "This clone: making the .deb" >&2
quietly "$scratch/first-deb.log" "$repo_root/scripts/package.sh"
if [ "$windows" = make ]; then
    echo "This clone: making the Windows packages" >&2
    quietly "$scratch/first-windows.log" "$repo_root/scripts/windows.sh"
fi
# Another locale than this one, a time zone of UTC+14 (a POSIX rule: no time zone data needed), a umask that keeps
# every file private, and a clock 7 hours on.
if [ "$(locale charmap 2>/dev/null)" = UTF-8 ]; then other_locale=C; else other_locale=C.UTF-8; fi
elsewhere=(env TZ=VLM-14 LC_ALL=$other_locale faketime -f +7h)
echo "Second clone ($second, folders listed $listing, TZ=VLM-14, LC_ALL=$other_locale, umask 077," \
    "the clock +7 h): making the packages again" >&2
(
    umask 077
    quietly "$scratch/second-deb.log" "${elsewhere[@]}" "$second/scripts/package.sh"
    if [ "$windows" != no ]; then
        # The tests do not change the packages: the second build leaves them out.
        quietly "$scratch/second-windows.log" "${elsewhere[@]}" "$second/scripts/windows.sh" -DBUILD_TESTING=OFF
    fi
)

status=0
for folder in build-deb/package build-windows/package; do
    [ "$windows" != no ] || [ "$folder" != build-windows/package ] || continue
    for clone in "$repo_root" "$second"; do
        if ! (cd "$clone/$folder" && sha256sum --quiet -c SHA256SUMS); then
            echo "sha256sum -c fails in $clone/$folder" >&2
            status=1
        fi
    done
done

cd "$repo_root"
outputs=(build-deb/package/velmora_*.deb build-deb/package/SHA256SUMS)
if [ "$windows" != no ]; then
    outputs+=(build-windows/package/Velmora-*-win32.zip build-windows/package/Velmora-*-win32.exe
        build-windows/package/SHA256SUMS build-windows/Velmora.exe)
fi
for output in "${outputs[@]}"; do
    if cmp -s "$output" "$second/$output"; then
        echo "same      $(sha256sum "$output")"
    else
        echo "DIFFERENT $output"
        diffoscope --text - --max-text-report-size 200000 "$output" "$second/$output" || true
        status=1
    fi
done
# The bytes hold for the Debian packages that both clones built with (those that the builds read: folder_packages in
# scripts/lib/packages.sh, and what they depend on): those installed now, unchanged since.
folders=(build-deb)
[ "$windows" = no ] || folders+=(build-windows)
for folder in "${folders[@]}"; do
    # shellcheck disable=SC2046 # one word per package name
    if [ "$(debian_packages $(folder_packages "$folder"))" != "$(cat "$folder/debian-packages.txt")" ] ||
        ! cmp -s "$folder/debian-packages.txt" "$second/$folder/debian-packages.txt"; then
        echo "The Debian packages that $folder/ is built with changed while the packages were made." >&2
        status=1
    fi
done
if [ "$status" -eq 0 ]; then
    lists=("${folders[@]/%//debian-packages.txt}")
    echo "The second clone's packages are the same, byte for byte, for the $(LC_ALL=C sort -u "${lists[@]}" | wc -l)" \
        "Debian packages that their builds read, by version in ${lists[*]}; among them:"
    dpkg-query -W -f='  ${binary:Package} ${Version}\n' "${build_packages[@]}" libc6-dev
    [ "$windows" = no ] || dpkg-query -W -f='  ${binary:Package} ${Version}\n' g++-mingw-w64-i686-posix \
        binutils-mingw-w64-i686 mingw-w64-i686-dev
fi
exit "$status"
