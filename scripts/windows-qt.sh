#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds qtbase for 32-bit Windows (i686-w64-mingw32) from Debian's own qt6-base source, once, into
# ${XDG_CACHE_HOME:-~/.cache}/velmora/qt-<version>-<key>/, and prints that prefix on standard output (progress goes to
# standard error). The key is a hash of the versions of the Debian packages that build it (the qt6-base source, the
# cross compiler and its runtime, binutils, the MinGW headers, CMake, Ninja), the configure options and the toolchain
# file, so an update of any of them builds a new prefix and an unchanged one is reused. The build happens in a
# temporary folder and is moved into place only when it is complete; a failed or interrupted build leaves nothing that
# could be taken for a good one.
# Needs the packages of windows_packages (scripts/lib/packages.sh) and qt6-base-dev for the host tools.
#
# Two builds of one key give the same files wherever they run (scripts/check-windows-qt.sh checks it): the time is the
# source package's, the linker writes no time (the toolchain file), and the temporary folder's name is mapped away.
set -euo pipefail
umask 022
export TZ=UTC LC_ALL=C.UTF-8
repo_root=$(cd "$(dirname "$0")/.." && pwd)
toolchain="$repo_root/cmake/toolchain-i686-w64-mingw32.cmake"

# The host's Qt (moc, rcc, uic) builds the cross Qt, so both are the same Debian version.
qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt_version=${qt_source_version%%+*}
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

# The smallest qtbase the program and its tests need: Core, Gui, Widgets, Test, the windows platform, the JPEG
# plugin and the Vista style. Freetype gives the offscreen platform, on which the widget tests run. The dfsg source
# has no wintab, hence no tablet events. A Debian patch turns androiddeployqt on for cross builds. SSE2 doubles, as
# in the program (cmake/BuildFlags.cmake): the x87 unit would round Qt's own number conversions differently.
configure_options=(
    -release -shared -nomake tests -nomake examples
    -no-opengl -no-dbus -no-icu -no-zstd -no-pkg-config
    -qt-freetype -qt-zlib -qt-pcre -qt-harfbuzz -qt-libpng -qt-libjpeg -qt-doubleconversion
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent -no-feature-printsupport
    -no-feature-vulkan -no-feature-tabletevent -no-feature-androiddeployqt
    -qt-host-path /usr
)
cmake_options=(
    -G Ninja
    "-DCMAKE_TOOLCHAIN_FILE=$toolchain"
    "-DQT_HOST_PATH_CMAKE_DIR=$host_cmake_dir"
)
compiler_flags="-msse2 -mfpmath=sse"
# Qt is configured for a prefix of no folder of this machine and is used where the cache holds it: Qt 6 finds its
# CMake files, plugins and DLLs relative to each other.
configured_prefix=/velmora-qt

# The key names what the build's output depends on: the Debian packages that build Qt, by version, the configure
# options and the toolchain file. The options name the toolchain by its place in this clone: the key takes its
# content instead, so that every clone of the same tree shares one Qt.
toolchain_packages=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix-runtime binutils-mingw-w64-i686 mingw-w64-i686-dev
    qt6-base-dev cmake ninja-build)
key=$({
    echo "qt6-base source $qt_source_version"
    dpkg-query -W -f='${Package} ${Version}\n' "${toolchain_packages[@]}"
    printf '%s\n' "${configure_options[@]}" "${cmake_options[@]//$repo_root\//}" "$compiler_flags" "$configured_prefix"
    cat "$toolchain"
} | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velmora
prefix="$cache/qt-$qt_version-$key"
stamp="$prefix/.velmora-qt-complete"

if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
work=$(cd "$(mktemp -d "$cache/building-qt-$qt_version-$key.XXXXXX")" && pwd -P)
trap 'rm -rf "$work"' EXIT
log="$work/build.log"
fail() {
    echo "windows-qt.sh: $1 failed; the end of its log:" >&2
    tail -n 40 "$log" >&2
    exit 1
}

echo "Building Qt $qt_version for 32-bit Windows into $prefix (minutes; once)" >&2
started=$SECONDS

# The system's apt lists carry binaries only: fetch the source through a private list of the same archives.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial"
apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' | sort -u |
    while read -r uri release; do
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release main"
    done >"$apt_dir/sources.list"
apt_options=(
    -o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=/nonexistent
    -o "Dir::State::Lists=$apt_dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
    -o APT::Sandbox::User="$(id -un)"
)
echo "  fetching the qt6-base $qt_source_version source" >&2
(
    cd "$work"
    apt-get "${apt_options[@]}" update &&
        apt-get "${apt_options[@]}" source "qt6-base=$qt_source_version"
) >"$log" 2>&1 || fail "fetching the source"
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
# rcc writes this as the time of Qt's own resources: the source package's last changelog entry, as Debian's builds do.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -STimestamp)
export SOURCE_DATE_EPOCH
# The DLLs name source files (__FILE__): relative to the temporary folder, not in it.
path_map="-ffile-prefix-map=$work=."

echo "  configuring" >&2
mkdir "$work/build"
(
    cd "$work/build"
    nice "$source_dir/configure" -prefix "$configured_prefix" "${configure_options[@]}" -- "${cmake_options[@]}" \
        "-DCMAKE_C_FLAGS=$compiler_flags $path_map" "-DCMAKE_CXX_FLAGS=$compiler_flags $path_map"
) >"$log" 2>&1 || fail "configure"

# ninja's progress, one line per 5 %.
echo "  building" >&2
if ! NINJA_STATUS='[%p %f/%t] ' nice cmake --build "$work/build" 2>&1 | tee "$log" |
    awk 'match($0, /^\[ *[0-9]+%/) {
             percent = substr($0, RSTART + 1, RLENGTH - 2) + 0
             if (percent >= shown + 5) { shown = percent - percent % 5; print "  " shown " %"; fflush() }
         }' >&2; then
    fail "the build"
fi

staged="$work/stage$configured_prefix"
DESTDIR="$work/stage" cmake --install "$work/build" >"$log" 2>&1 || fail "installing"
# qmake's .prl and .pri files name the build and source folders, as the compiler's path map does in the DLLs.
grep -rlIZ --fixed-strings "$work" "$staged" | xargs -0 -r sed -i "s|$work|.|g"
# The licence texts go with the DLLs: Qt's, and Debian's record of every bundled library's copyright and licence.
licences="$staged/share/licenses/qtbase"
mkdir -p "$licences"
cp -r "$source_dir/LICENSES" "$source_dir/debian/copyright" "$licences/"
touch "$staged/.velmora-qt-complete"
# Another run may have finished the same prefix meanwhile; that one is as good.
mv -T "$staged" "$prefix" 2>/dev/null || [ -f "$stamp" ]
echo "Qt for Windows is ready after $((SECONDS - started)) s: $prefix" >&2
echo "$prefix"
