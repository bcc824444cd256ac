# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run.sh and scripts/test.sh: installs what is missing and builds into build/.
# Sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages needed to build and run the calculator.
build_packages=(
    cmake ninja-build g++ pkg-config git
    qt6-base-dev libxcb1-dev libxkbcommon-dev libfontconfig-dev
)

# Debian packages that run a program in a private X session: an X server, a window manager, real input.
x_display_packages=(xvfb openbox x11-utils xdotool python3)
# The same for the Linux program (the end-to-end tests, the screenshots), with the accessibility bus.
x_session_packages=("${x_display_packages[@]}" wmctrl dbus at-spi2-core python3-pyatspi)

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

    echo "Installing ${#missing[@]} Debian packages and what they need: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # Another apt may hold the lock for a while (unattended upgrades, a parallel build): wait for it.
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
    # apt's output is kept back and shown only when it fails.
    local log
    log=$(mktemp)
    if ! { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "Installing ${missing[*]} failed (apt's output above)." >&2
        return 1
    fi
    rm -f "$log"
}

# Debian packages of the Windows build: the MinGW cross compiler, Wine with its 32-bit half, the installer maker,
# and what fetching Qt's source (dpkg-dev) and reading the resources back (icoutils) need; and for its tests under
# Wine an X server, a window manager, real input, the clipboard, screenshots and locale sources.
windows_packages=(
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-tools
    wine wine32:i386 fonts-wine
    nsis icoutils file dpkg-dev xz-utils osslsigncode zip
    "${x_display_packages[@]}" xclip imagemagick
    # the Russian and English locales that the installer's tests compile for Wine
    locales
)

# Installs the Windows build's packages; wine32 needs the i386 architecture, added once (install_missing then
# updates the lists). Installing wine32 upgrades the amd64 twins of its i386 libraries to the same version, and
# nothing else: no general upgrade is run.
install_windows_packages() {
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" dpkg --add-architecture i386
    fi
    install_missing "${windows_packages[@]}"
}

# Builds Qt for Windows when its cache lacks it (scripts/windows-qt.sh), then fills windows_options with the CMake
# options of the Windows build, build-windows/: the toolchain, that Qt, and Wine to run the tests.
prepare_windows_build() {
    local qt
    qt=$("$repo_root/scripts/windows-qt.sh") || return 1
    windows_options=(
        "-DCMAKE_TOOLCHAIN_FILE=$repo_root/cmake/toolchain-i686-w64-mingw32.cmake"
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$repo_root/tests/windows/run-qtest-under-wine.sh"
        "-DCMAKE_PREFIX_PATH=$qt" -DQT_HOST_PATH=/usr
        "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
        -DCMAKE_BUILD_TYPE=Release
        # Velmora.exe names no folder of this clone.
        "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$repo_root/="
    )
}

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

# For making packages: SOURCE_DATE_EPOCH, and the same umask, time zone (ZIP stores local times) and locale whoever
# packs them.
packaging_environment() {
    export_source_date_epoch || return 1
    umask 022
    export TZ=UTC LC_ALL=C.UTF-8
}

# write_checksums <folder> <file patterns...>: SHA256SUMS in the folder, as `sha256sum -c` reads it.
write_checksums() {
    (cd "$1" && shift && sha256sum -- $@ >SHA256SUMS)
}

# remake_zip <package folder>: CPack adds a ZIP's files in the order the file system lists them, with their owner's
# user and group: the ZIP is made again from CPack's staged folder, its entries sorted, without owners (zip -X), every
# time SOURCE_DATE_EPOCH.
remake_zip() {
    local package=$1 zip
    zip=$(cd "$package" && echo Velmora-*-win32.zip)
    (
        cd "$package/_CPack_Packages/win32/ZIP" &&
            find "${zip%.zip}" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} + &&
            rm -f "$package/$zip" &&
            find "${zip%.zip}" | LC_ALL=C sort | zip -X -9 -q -@ "$package/$zip"
    )
}

# Packs build-windows/ into build-windows/package/: the portable ZIP and the installer, with their SHA256SUMS.
package_windows_build() {
    local package="$repo_root/build-windows/package"
    # Packages of another version, from an earlier run, would be taken for these; so would signatures made with an
    # earlier key.
    rm -f "$package"/Velmora-*-win32.*
    if [ -n "${VELMORA_SIGN_KEY:-}" ] && [ -z "${VELMORA_SIGNATURES:-}" ]; then
        rm -rf "$package/signatures"
    fi
    (
        packaging_environment &&
            cpack --config "$repo_root/build-windows/CPackConfig.cmake" -B "$package" &&
            remake_zip "$package" &&
            rm -rf "$package/_CPack_Packages" &&
            write_checksums "$package" 'Velmora-*-win32.zip' 'Velmora-*-win32.exe'
    )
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
