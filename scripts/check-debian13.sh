#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Linux part of the test command (scripts/test.sh --linux: the build, the tests, the sanitizers, the
# fuzzing, the package, lintian and the rebuild check) on a fresh minimal Debian 13, in a root of its own: the
# commit of this clone is cloned into it, and the test command runs there as root, in a clean environment; then the
# .deb it made is installed there with apt and started. Prints its output, the summary ending in
# "N passed, M failed", then the time it took; exits with 0 only when M is 0. With --windows the whole test command
# runs there, the Windows build with its tests under Wine included (as scripts/test.sh runs it where Windows is built).
# The minimal root (mmdebstrap --variant=minbase with git and ca-certificates) is made once into
# ${XDG_CACHE_HOME:-~/.cache}/velmora/debian13/ from the Debian archives that this machine's apt sources name; the
# same root with the test command's packages installed is kept beside it, made anew when the archive offers other
# versions of them (below). Each run works in an overlay of that root and throws the overlay away afterwards, but for
# the clone with its build folders, which is kept. The packages that the runs download are kept there too, and so is
# the root's own cache folder (Qt for Windows, the font tests' Noto fonts).
# Usage: scripts/check-debian13.sh [--windows]
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"

# In the root: the test command (its Linux part unless --windows), then the .deb it made installed with apt and
# started (it runs until it is ended); the summary line counts that as one more test.
if [ "${1:-}" = --in-root ]; then
    cd "$repo_root"
    log=$(mktemp)
    part=(--linux)
    [ "${2:-}" != --windows ] || part=()
    scripts/test.sh "${part[@]}" | tee "$log" || true
    if ! [[ $(tail -n 1 "$log") =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
        echo "0 passed, 1 failed"
        exit 1
    fi
    passed=${BASH_REMATCH[1]} failed=${BASH_REMATCH[2]}
    echo
    echo "==> debian 13: the .deb installed with apt, and started"
    status=0
    apt-get install -y -q --no-install-recommends ./build-deb/package/velmora_*.deb >"$log" 2>&1 &&
        QT_QPA_PLATFORM=offscreen timeout 20 velmora || status=$?
    if [ "$status" -eq 124 ]; then
        passed=$((passed + 1))
    else
        cat "$log"
        echo "velmora did not install or stopped by itself (status $status)."
        failed=$((failed + 1))
    fi
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
fi

case "${1:-}" in
    "" | --windows) ;;
    *)
        echo "Usage: $0 [--windows]" >&2
        exit 2
        ;;
esac
release=trixie
install_missing "${debian13_packages[@]}" git

cache=${XDG_CACHE_HOME:-$HOME/.cache}/velmora/debian13
base="$cache/$release-minbase.tar"
archives="$cache/apt-archives"
root_cache="$cache/root-cache"
mkdir -p "$archives/partial" "$root_cache"

# The archives of this machine's own release, by their address, each with the same suite for Debian 13: bookworm,
# bookworm-updates and bookworm-security become trixie, trixie-updates and trixie-security.
debian13_sources() {
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' | sort -u |
        while read -r uri suite; do
            case "$suite" in
                "$codename" | "$codename"-*) echo "deb $uri $release${suite#"$codename"} main" ;;
            esac
        done
}

if [ ! -f "$base" ]; then
    mapfile -t sources < <(debian13_sources)
    if [ ${#sources[@]} -eq 0 ]; then
        echo "check-debian13.sh: this machine's apt sources name no Debian archive to take Debian 13 from." >&2
        exit 1
    fi
    echo "Making a minimal Debian 13 root from: ${sources[*]}" >&2
    mmdebstrap --quiet --variant=minbase --include=git,ca-certificates "$release" "$cache/building-$release.tar" \
        "${sources[@]}"
    mv "$cache/building-$release.tar" "$base"
fi

# in_root <folder> <lower> <archives> <clone> <command...>: runs the command as root in a clean environment, chrooted
# into <folder>, in a mount and process namespace of its own: the mounts go, and every process the command left is
# ended, when it ends (or when this script is ended). With a <lower> root, the chroot is an overlay of it, whose
# changes go to <folder>/upper: the lower root stays as it is. With <archives>, apt keeps the packages it downloads
# there; a <clone> is bound onto /root/velmora. Where / is no mount point (this machine is itself a chroot), unshare
# cannot make / private; the folder is then bound onto itself first, and that mount made private in the namespace
# alone.
in_root() {
    local folder=$1 lower=$2 archives=$3 clone=$4 propagation=private status=0
    shift 4
    if ! mountpoint -q /; then
        propagation=unchanged
        mount --bind "$folder" "$folder"
    fi
    unshare --mount --pid --fork --kill-child --propagation "$propagation" bash -euo pipefail -c '
        folder=$1 lower=$2 archives=$3 root_cache=$4 clone=$5
        shift 5
        ! mountpoint -q "$folder" || mount --make-rprivate "$folder"
        root=$folder
        if [ -n "$lower" ]; then
            mkdir -p "$folder/upper" "$folder/work" "$folder/merged"
            mount -t overlay overlay -o "lowerdir=$lower,upperdir=$folder/upper,workdir=$folder/work" "$folder/merged"
            root=$folder/merged
        fi
        cp /etc/resolv.conf "$root/etc/resolv.conf"
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        [ -z "$archives" ] || mount --bind "$archives" "$root/var/cache/apt/archives"
        mkdir -p "$root/root/.cache"
        mount --bind "$root_cache" "$root/root/.cache"
        if [ -n "$clone" ]; then
            mkdir -p "$root/root/velmora"
            mount --bind "$clone" "$root/root/velmora"
        fi
        exec chroot "$root" env -i HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
    ' check-debian13 "$folder" "$lower" "$archives" "$root_cache" "$clone" "$@" || status=$?
    [ "$propagation" = private ] || umount --lazy "$folder"
    return "$status"
}

# The packages that the test command installs in the root, and the same test command with its own list: what this
# list leaves out, it installs itself.
root_packages=("${build_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}" "${packaging_packages[@]}"
    "${rebuild_packages[@]}")
mode=linux
if [ "${1:-}" = --windows ]; then
    root_packages+=("${windows_packages[@]}")
    mode=windows
fi

# The root with every package installed is kept too, as root-<mode>-<key>/, the key naming the versions that the
# archive offers now for the minimal root's packages and those above: it is made anew when any of them changes. It
# is made as building-*/ and renamed when complete, so that a root that a killed run left half made is never taken.
# Each run takes it as the lower half of an overlay, and holds a shared lock on root-<mode>-<key>.lock meanwhile; an
# older root is removed once no run holds its lock.
find "$cache" -maxdepth 1 -name 'building-*' -mmin +1440 -exec rm -rf --one-file-system {} + 2>/dev/null || true
building=$(mktemp -d "$cache/building-$mode.XXXXXX")
trap 'rm -rf --one-file-system "$building"' EXIT
trap 'exit 143' TERM INT
tar -xf "$base" -C "$building"
echo "Debian 13: the versions that the archive offers" >&2
offered=$(in_root "$building" "" "" "" bash -euo pipefail -c '
    [ "$0" != windows ] || dpkg --add-architecture i386
    apt-get -q update >/dev/null
    # "Inst NAME [OLD] (VERSION ...)": the name and the version.
    { apt-get -s dist-upgrade; apt-get -s install --no-install-recommends "$@"; } |
        sed -n -E "s/^Inst ([^ ]+) (\[[^]]*\] )?\(([^ ]+) .*/\1 \3/p" | LC_ALL=C sort -u
' "$mode" "${root_packages[@]}")
kept="$cache/root-$mode-$(printf '%s\n' "${root_packages[@]}" "$offered" | sha256sum | cut -c1-16)"
exec {lock}>"$kept.lock"
flock -s "$lock"
complete() { [ -f "$kept/var/lib/velmora-root.packages" ]; }
# One run at a time installs, with the downloaded packages kept for the next (apt locks them); the one that waited
# takes the root that the other made, when it is the same.
complete || { exec {archives_lock}>"$archives.lock" && flock -x "$archives_lock"; }
if ! complete; then
    echo "Debian 13: installing $(echo "$offered" | wc -l) packages into a root that is kept as $kept" >&2
    log="$building.log"
    if ! in_root "$building" "" "$archives" "" bash -euo pipefail -c '
        apt-get -q -y dist-upgrade
        apt-get -q -y install --no-install-recommends "$@"
    ' install "${root_packages[@]}" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "check-debian13.sh: installing the packages in the root failed (apt's output above)." >&2
        exit 1
    fi
    rm -f "$log"
    echo "$offered" >"$building/var/lib/velmora-root.packages"
    mv -T "$building" "$kept"
fi
[ -z "${archives_lock:-}" ] || exec {archives_lock}>&-
rm -rf --one-file-system "$building"
for other in "$cache"/root-"$mode"-*/; do
    other=${other%/}
    [ "$other" = "$kept" ] || flock -n -x "$other.lock" rm -rf --one-file-system "$other" || true
done

# The clone that the run works in, with its build folders, is kept too, as work-<mode>/velmora, bound onto
# /root/velmora: a later run brings it to this commit and builds only what changed. Its folders key on the root's
# packages as any build folder does, so a new root builds them anew. A run that finds it in use by another works in
# a clone of its own in the overlay instead.
run=$(mktemp -d "$cache/run.XXXXXX")
trap 'rm -rf --one-file-system "$run"' EXIT
work="$cache/work-$mode"
exec {work_lock}>"$work.lock"
flock -n -x "$work_lock" || work="$run/work"
clone="$work/velmora"
[ -d "$clone/.git" ] || git init --quiet "$clone"
git -C "$clone" fetch --quiet --no-tags "$repo_root" "$(git -C "$repo_root" rev-parse HEAD)"
git -C "$clone" checkout --quiet --force --detach FETCH_HEAD
git -C "$clone" clean --quiet -ffdx --exclude='/build*/'

started=$SECONDS
status=0
in_root "$run" "$kept" "" "$clone" /root/velmora/scripts/check-debian13.sh --in-root "${1:-}" || status=$?
echo "Debian 13: the run took $((SECONDS - started)) s" >&2
exit "$status"
