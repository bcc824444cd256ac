# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt for Windows from its cache for the Windows build, build-windows/ (the preset "windows" of CMakePresets.json).
# Sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Builds Qt for Windows when its cache lacks it (scripts/windows-qt.sh), then exports what the preset "windows" takes
# from the environment: that Qt's prefix, and the folder of the host Qt's CMake files (its moc, rcc and uic).
prepare_windows_build() {
    VELMORA_WINDOWS_QT=$("$repo_root/scripts/windows-qt.sh") || return 1
    VELMORA_HOST_QT_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
    export VELMORA_WINDOWS_QT VELMORA_HOST_QT_CMAKE_DIR
}
