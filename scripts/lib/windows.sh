# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The CMake options of the Windows build, build-windows/, with Qt for Windows from its cache. Sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Builds Qt for Windows when its cache lacks it (scripts/windows-qt.sh), then fills windows_options with the CMake
# options of the Windows build: the toolchain, that Qt, and Wine to run the tests.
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
