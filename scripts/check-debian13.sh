#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Linux part of the test command (scripts/test.sh --linux: the build, the tests, the sanitizers, the
# fuzzing, the package, lintian and the rebuild check) on a fresh minimal Debian 13, in a root of its own: the
# commit of this clone is cloned into it, and the test command runs there as root, in a clean environment. Prints its
# output, the summary ending in "N passed, M failed", then the time it took; exits with 0 only when M is 0.
# The minimal root (mmdebstrap --variant=minbase with git and ca-certificates) is made once into
# ${XDG_CACHE_HOME:-~/.cache}/velmora/debian13/ from the Debian archives that this machine's apt sources name; every
# run unpacks it anew and throws it away afterwards. The packages that the run downloads are kept beside it.
# Usage: scripts/check-debian13.sh
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"

release=trixie
install_missing "${debian13_packages[@]}" git

cache=${XDG_CACHE_HOME:-$HOME/.cache}/velmora/debian13
base="$cache/$release-minbase.tar"
archives="$cache/apt-archives"
mkdir -p "$archives/partial"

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
    mmdebstrap --quiet --variant=minbase --include=git,ca-certificates "$release" "$cache/building-$release-minbase.tar" "${sources[@]}"
    mv "$cache/building-$release-minbase.tar" "$base"
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/velmora-debian13.XXXXXX")
trap 'rm -rf --one-file-system "$root"' EXIT
tar -xf "$base" -C "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone --quiet --no-checkout "$repo_root" "$root/root/velmora"
git -C "$root/root/velmora" checkout --quiet --detach "$(git -C "$repo_root" rev-parse HEAD)"
git -C "$root/root/velmora" remote remove origin

# In a mount and process namespace of its own: the mounts go, and every process the run left is ended, when it ends.
started=$SECONDS
status=0
unshare --mount --pid --fork --propagation private bash -euo pipefail -c '
    root=$1 archives=$2
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount --bind "$archives" "$root/var/cache/apt/archives"
    exec chroot "$root" env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /root/velmora && scripts/test.sh --linux"
' check-debian13 "$root" "$archives" || status=$?
echo "Debian 13: the Linux part took $((SECONDS - started)) s" >&2
exit "$status"
