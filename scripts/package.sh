#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program into build-deb/ with Debian's build flags (its
# hardening included) and makes the Debian package, with its SHA256SUMS beside it. Its bytes depend
# only on the commit (SOURCE_DATE_EPOCH: packaging_environment in scripts/lib/packaging.sh).
# Usage: scripts/package.sh [folder]   (where the .deb goes; default build-deb/package)
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$(dirname "$0")/lib/build.sh"
source "$(dirname "$0")/lib/packaging.sh"

install_missing "${build_packages[@]}" "${packaging_packages[@]}"
output=$(realpath -m "${1:-$repo_root/build-deb/package}")
packaging_environment

# dpkg-buildflags maps the folder it runs in to "." in the debugging information.
cd "$repo_root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
# The preset "deb" takes them from the environment: build type None, only these flags and the project's warnings,
# as Debian builds packages.
VELMORA_DEB_CXXFLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)"
VELMORA_DEB_LDFLAGS=$(flags LDFLAGS)
export VELMORA_DEB_CXXFLAGS VELMORA_DEB_LDFLAGS
# The folder first, as the build keeps it: the log goes into it.
same_packages_as_before build-deb
log="$repo_root/build-deb/build.log"
# A package of an earlier version would be listed and installed beside the new one.
rm -f "$output"/velmora_*.deb
if ! { build_into deb &&
    cpack --config build-deb/CPackConfig.cmake -B "$output" &&
    rm -rf "$output/_CPack_Packages" &&
    write_checksums "$output" '*.deb'; } >"$log" 2>&1; then
    cat "$log"
    echo "Making the Debian package failed (its output above)." >&2
    exit 1
fi
ls "$output"/*.deb
