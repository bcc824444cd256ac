# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Building from this clone: the one time that builds store, and the CMake builds into build/ and its siblings.
# Sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Exports SOURCE_DATE_EPOCH, the one time that the builds and the packages write wherever they store a time (rcc's
# resources, the archives' members, the linkers): as the environment gives it, or else the last commit's time.
export_source_date_epoch() {
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        if ! SOURCE_DATE_EPOCH=$(git -C "$repo_root" log -1 --format=%ct 2>/dev/null); then
            echo "Not a git clone: set SOURCE_DATE_EPOCH to the time the packages should carry." >&2
            return 1
        fi
    fi
    export SOURCE_DATE_EPOCH
}

# The installed Debian packages with their versions, one a line, sorted.
debian_packages() {
    dpkg-query -W -f='${binary:Package} ${Version}\n' | LC_ALL=C sort
}

# same_packages_as_before <folder>: empties a build folder that was built with other Debian packages than those
# installed now, and records these in <folder>/debian-packages.txt. dpkg keeps a file's time from the package, so
# an upgraded header can be older than the objects built with the one before, and Ninja would keep those.
same_packages_as_before() {
    local folder="$repo_root/$1" packages
    packages=$(debian_packages)
    if [ -f "$folder/debian-packages.txt" ] && [ "$(cat "$folder/debian-packages.txt")" != "$packages" ]; then
        echo "The Debian packages changed since $1/ was built: building it anew." >&2
        rm -rf "$folder"
    fi
    mkdir -p "$folder"
    echo "$packages" >"$folder/debian-packages.txt"
}

# Configures build/ as it is and builds the program alone.
build_program() {
    same_packages_as_before build &&
    cmake -S "$repo_root" -B "$repo_root/build" -G Ninja >/dev/null &&
    cmake --build "$repo_root/build" --target velmora
}

# build_into <folder> [cmake options...]
build_into() {
    local folder=$1
    shift
    same_packages_as_before "$folder" &&
    cmake -S "$repo_root" -B "$repo_root/$folder" -G Ninja "$@" &&
    cmake --build "$repo_root/$folder"
}
