#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz target with clang into build-fuzz/ and runs it on the committed seeds.
# Usage: scripts/fuzz.sh [seconds]   (default 60)
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$(dirname "$0")/lib/build.sh"

seconds=${1:-60}
install_missing "${build_packages[@]}" "${fuzz_packages[@]}"
# The folder first, as the build keeps it: the log goes into it.
same_packages_as_before build-fuzz
log="$repo_root/build-fuzz/build.log"
if ! build_into fuzz >"$log" 2>&1; then
    cat "$log"
    echo "Building the fuzz target failed (its output above)." >&2
    exit 1
fi

# New inputs go to the build folder; the committed seeds are only read.
corpus="$repo_root/build-fuzz/fuzz_corpus"
mkdir -p "$corpus"
cd "$repo_root/build-fuzz"
./tests/calc/fuzz_calculate -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    "$corpus" "$repo_root/tests/calc/fuzz_corpus" 2>&1 | grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)'
exit "${PIPESTATUS[0]}"
