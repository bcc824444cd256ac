# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages that each job needs, and installing those that are missing. Sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian packages that the calculator's build reads: the compiler, the build tools, the libraries and their headers.
compile_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev libxkbcommon-dev libfontconfig-dev)
# Debian packages needed to build and run the calculator: the above, and git for the time the builds store.
build_packages=("${compile_packages[@]}" git)

# Debian packages that run a program in a private X session: an X server, a window manager, real input.
x_display_packages=(xvfb openbox x11-utils xdotool python3)
# The same for the Linux program (the end-to-end tests, the screenshots), with the accessibility bus.
x_session_packages=("${x_display_packages[@]}" wmctrl dbus at-spi2-core python3-pyatspi)

# The Debian package (scripts/package.sh): dpkg-buildflags and dpkg-shlibdeps; file for CPack's search for the
# binaries.
packaging_packages=(dpkg-dev file)

# The fuzzing (scripts/fuzz.sh): Debian's default clang and its sanitizer runtimes.
fuzz_packages=(clang libclang-rt-dev)

# The rebuild check (scripts/check-rebuild.sh).
rebuild_packages=(git faketime diffoscope-minimal disorderfs fuse3)

# The test suites of the Linux build (scripts/test.sh).
test_packages=(
    # the end-to-end tests; their panels and what they read off the screen, and the texture decoded;
    # a Wayland desktop with XWayland, Qt's Wayland plugin that would draw there, and the tool that
    # run.sh asks the compositor with; more window
    # managers (KDE's, and one that honours the Motif functions) and monitors made with xrandr
    "${x_session_packages[@]}" python3-xlib libjpeg-turbo-progs weston xwayland qt6-wayland wayland-utils
    kwin-x11 kwin-style-breeze icewm x11-xserver-utils
    # two managers that minimise any window on another program's request
    fluxbox metacity
    # the desktop files and the Debian package
    desktop-file-utils appstream "${packaging_packages[@]}" lintian
    # the formatting check and the linter
    clang-format clang-tidy
    # the window's fonts with and without EB Garamond installed, a stand-in system Garamond, a
    # platform theme that names its own font, and fontconfig's tools for a set-up of 2000 fonts
    fonts-ebgaramond fonts-dejavu-core python3-fonttools qt6ct fontconfig
)

# Debian packages of the Windows build: the MinGW cross compiler, Wine with its 32-bit half, the installer maker,
# and what fetching Qt's source (dpkg-dev) and reading the resources back (icoutils) need; and for its tests under
# Wine an X server, a window manager, real input, the clipboard, screenshots and locale sources. Installing wine32
# upgrades the amd64 twins of its i386 libraries (libc6-dev, zlib1g-dev, ...) to the same version, which the Linux
# builds see too: the test command installs every package before it builds anything.
windows_build_packages=(
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-tools
    nsis icoutils file dpkg-dev xz-utils osslsigncode zip
)
windows_packages=(
    "${windows_build_packages[@]}"
    wine wine32:i386 fonts-wine
    "${x_display_packages[@]}" xclip imagemagick
    # the Russian and English locales that the installer's tests compile for Wine
    locales
)

# The benchmarks (scripts/bench.sh): an X server and valgrind to measure with, and the libraries that they build
# with beside the program's: Google Benchmark and the X libraries that the measuring programs link.
bench_packages=(xvfb valgrind libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev python3 fontconfig)
bench_compile_packages=(libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev)

# folder_packages <build folder>: the Debian packages whose files the build in that folder reads. The folder keys on
# these and on every package they depend on (scripts/lib/build.sh), not on the others installed.
folder_packages() {
    case "$1" in
        build-fuzz) echo "${compile_packages[@]}" "${fuzz_packages[@]}" ;;
        build-deb) echo "${compile_packages[@]}" "${packaging_packages[@]}" ;;
        build-windows) echo "${compile_packages[@]}" "${windows_build_packages[@]}" ;;
        build-bench) echo "${compile_packages[@]}" "${bench_compile_packages[@]}" ;;
        *) echo "${compile_packages[@]}" ;;
    esac
}

# The Debian 13 check (scripts/check-debian13.sh): a minimal root made with mmdebstrap.
debian13_packages=(mmdebstrap)

# Installs the named Debian packages that are not installed yet, all in one apt run; nothing is reinstalled and no
# general upgrade is run. wine32:i386 adds the i386 architecture first, once.
install_missing() {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    local missing=()
    local package
    for package in "$@"; do
        [[ " ${missing[*]} " != *" $package "* ]] || continue
        if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if [[ " ${missing[*]} " == *:i386\ * ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${sudo[@]}" dpkg --add-architecture i386
    fi
    echo "Installing ${#missing[@]} Debian packages and what they need: ${missing[*]}"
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
