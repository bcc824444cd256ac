# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run.sh and scripts/test.sh: installs what is missing and builds into build/.
# Sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages needed to build and run the calculator.
build_packages=(
    cmake ninja-build g++ pkg-config git
    qt6-base-dev libxcb1-dev
    fonts-ebgaramond
)

# Installs the named Debian packages that are not installed yet; nothing is reinstalled.
install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_into <folder> [cmake options...]
build_into() {
    local folder=$1
    shift
    cmake -S "$repo_root" -B "$repo_root/$folder" -G Ninja "$@"
    cmake --build "$repo_root/$folder"
}
