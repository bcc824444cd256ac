#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test.
set -euo pipefail
source "$(dirname "$0")/common.sh"

test_packages=(
    xvfb xauth openbox x11-utils xdotool
)

install_missing "${build_packages[@]}" "${test_packages[@]}"
build_into build -DVELMORA_WERROR=ON
ctest --test-dir "$repo_root/build" --output-on-failure --timeout 300
