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

# Configures build/ as it is and builds the program alone.
build_program() {
    cmake -S "$repo_root" -B "$repo_root/build" -G Ninja >/dev/null &&
    cmake --build "$repo_root/build" --target velmora
}

# build_into <folder> [cmake options...]
build_into() {
    local folder=$1
    shift
    cmake -S "$repo_root" -B "$repo_root/$folder" -G Ninja "$@" &&
    cmake --build "$repo_root/$folder"
}
