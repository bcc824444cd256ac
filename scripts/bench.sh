#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the benchmarks into build-bench/ (Release) and runs them:
# start-up, memory and message boxes against a bare Qt window, the same by the number of installed
# fonts (fontconfig set-ups of its own in build-bench/fonts, with Noto faces fetched from Debian into
# ${XDG_CACHE_HOME:-~/.cache}/velmora/noto-fonts/, not installed), then the logic's microbenchmarks.
# Usage: scripts/bench.sh [runs]   (default 40)
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$(dirname "$0")/lib/build.sh"

install_missing "${build_packages[@]}" "${bench_packages[@]}"
build_into bench >/dev/null

/usr/bin/python3 "$repo_root/bench/measure.py" "$repo_root/build-bench" "${1:-40}"
echo
"$repo_root/build-bench/bench/bench_calc" --benchmark_min_time=0.2
