#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Velmora for 32-bit Windows into build-windows/ (Qt for Windows too, the first
# time) and packs it into build-windows/package/: a portable ZIP and an installer, with their SHA256SUMS. Options go
# to CMake. With VELMORA_SIGN_CERT, VELMORA_SIGN_KEY and VELMORA_SIGN_TIMESTAMP_URL set, every PE file of both is
# signed, its detached signature kept in build-windows/package/signatures/; with VELMORA_SIGNATURES alone, the
# signatures in that folder are attached (scripts/sign-windows.sh, docs/reproducing.md).
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$(dirname "$0")/lib/build.sh"
source "$(dirname "$0")/lib/packaging.sh"
source "$(dirname "$0")/lib/windows.sh"

install_missing "${build_packages[@]}" "${windows_packages[@]}"
prepare_windows_build
export_source_date_epoch
build_into windows "$@"
package_windows_build
