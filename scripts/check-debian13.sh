#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Linux part of the test command (scripts/test.sh --linux: the build, the tests, the sanitizers, the
# fuzzing, the package, lintian and the rebuild check) on a fresh minimal Debian 13, in a root of its own: the
# commit of this clone is cloned into it, and the test command runs there as root, in a clean environment; then the
# .deb it made is installed there with apt and started. Prints its output, the summary ending in
# "N passed, M failed", then the time it took; exits with 0 only when M is 0. With --windows the whole test command
# runs there, the Windows build with its tests under Wine included (by hand: CI leaves it out).
# The minimal root (mmdebstrap --variant=minbase with git and ca-certificates) is made once into
# ${XDG_CACHE_HOME:-~/.cache}/velmora/debian13/ from the Debian archives that this machine's apt sources name; every
# run unpacks it anew and throws it away afterwards. The packages that the runs download are kept beside it, and so
# is the root's own cache folder (Qt for Windows, the font tests' Noto fonts).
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

root=$(mktemp -d "${TMPDIR:-/tmp}/velmora-debian13.XXXXXX")
trap 'rm -rf --one-file-system "$root"' EXIT
tar -xf "$base" -C "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone --quiet --no-checkout "$repo_root" "$root/root/velmora"
git -C "$root/root/velmora" checkout --quiet --detach "$(git -C "$repo_root" rev-parse HEAD)"
git -C "$root/root/velmora" remote remove origin

# In a mount and process namespace of its own: the mounts go, and every process the run left is ended, when it ends
# (or when this script is ended). Its mounts are private to it. Where / is no mount point (this machine is itself a
# chroot), unshare cannot make / private; the root is then bound onto itself first, and that mount made private in
# the namespace alone.
propagation=private
if ! mountpoint -q /; then
    propagation=unchanged
    mount --bind "$root" "$root"
    trap 'umount --lazy "$root"; rm -rf --one-file-system "$root"' EXIT
fi
started=$SECONDS
status=0
unshare --mount --pid --fork --kill-child --propagation "$propagation" bash -euo pipefail -c '
    root=$1 archives=$2 root_cache=$3
    ! mountpoint -q "$root" || mount --make-rprivate "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount --bind "$archives" "$root/var/cache/apt/archives"
    mkdir -p "$root/root/.cache"
    mount --bind "$root_cache" "$root/root/.cache"
    exec chroot "$root" env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /root/velmora/scripts/check-debian13.sh --in-root "${4:-}"
' check-debian13 "$root" "$archives" "$root_cache" "${1:-}" || status=$?
echo "Debian 13: the run took $((SECONDS - started)) s" >&2
exit "$status"
