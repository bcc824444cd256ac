#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test suite, then prints one summary line.
#
# Each suite is a step; a failed step does not stop the later ones. The last line of the output is
# "N passed, M failed" over everything that ran, and the exit status is 0 only when M is 0:
# - a ctest run adds each of its tests: passed when it ran and passed, failed otherwise (failed,
#   timed out, not run or skipped); a ctest run that fails with no failed test in its results
#   (no tests found, ctest itself failing) adds one failure;
# - any other step (the fuzzing, the Windows packages, the rebuild check) counts as one test, passed when it exits with 0;
# - an install or a build that fails counts as one failure, and the suite it was for does not run.
set -uo pipefail
source "$(dirname "$0")/common.sh"

suite_lines=()
total_passed=0
total_failed=0

# record <name> <passed> <failed> [note]
record() {
    suite_lines+=("$(printf '%-28s %s passed, %s failed%s' "$1:" "$2" "$3" "${4:+ ($4)}")")
    total_passed=$((total_passed + $2))
    total_failed=$((total_failed + $3))
}

step() {
    echo
    echo "==> $*"
}

# install_step <packages...>: a failed install is one failure; the steps after it still run.
install_step() {
    step "install what is missing"
    install_missing "$@" || record install 0 1 "apt failed"
}

# build_suite <name> <folder> [cmake options...]: configures and builds quietly into <folder>,
# showing the build's output only when it fails. Returns non-zero on failure, which it records.
build_suite() {
    local name=$1 folder=$2
    shift 2
    step "$name: build $folder/"
    local log="$repo_root/$folder/build.log"
    mkdir -p "$repo_root/$folder"
    if ! build_into "$folder" "$@" >"$log" 2>&1; then
        cat "$log"
        echo "Building $folder/ failed (its output above)."
        record "$name" 0 1 "build failed"
        return 1
    fi
}

# ctest_suite <name> <folder> [ctest options...]: runs the tests built in <folder>, counting each.
ctest_suite() {
    local name=$1 folder=$2
    shift 2
    step "$name: ctest in $folder/"
    local results="$repo_root/$folder/ctest-results.xml"
    rm -f "$results"
    ctest --test-dir "$repo_root/$folder" --output-on-failure --no-tests=error --output-junit "$results" "$@"
    local status=$? ran=0 passed=0
    if [ -f "$results" ]; then
        # ctest escapes the tests' output in its JUnit file: only its own lines start with <testcase.
        ran=$(grep -c '^[[:space:]]*<testcase ' "$results")
        passed=$(grep -c '^[[:space:]]*<testcase .* status="run"' "$results")
    fi
    local failed=$((ran - passed))
    [ "$status" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1
    record "$name" "$passed" "$failed"
}

# run_suite <name> <command...>: a suite that is one command, passed when it exits with 0.
run_suite() {
    local name=$1
    shift
    step "$name: $*"
    if "$@"; then
        record "$name" 1 0
    else
        record "$name" 0 1 "exit status $?"
    fi
}

test_packages=(
    # the end-to-end tests; their panels and what they read off the screen, and the texture decoded;
    # a Wayland desktop with XWayland, and Qt's Wayland plugin that would draw there; more window
    # managers (KDE's, and one that honours the Motif functions) and monitors made with xrandr
    "${x_session_packages[@]}" python3-xlib libjpeg-turbo-progs weston xwayland qt6-wayland
    kwin-x11 kwin-style-breeze icewm x11-xserver-utils
    # the desktop files and the Debian package
    desktop-file-utils appstream dpkg-dev file lintian
    # the formatting check and the linter
    clang-format clang-tidy
    # the window's fonts with and without EB Garamond installed, a stand-in system Garamond, a
    # platform theme that names its own font, and fontconfig's tools for a set-up of 2000 fonts
    fonts-ebgaramond fonts-dejavu-core python3-fonttools qt6ct fontconfig
)
install_step "${build_packages[@]}" "${test_packages[@]}"
# The packages the tests make carry the last commit's time.
export_source_date_epoch || record "SOURCE_DATE_EPOCH" 0 1

build_suite tests build -DVELMORA_WERROR=ON &&
    ctest_suite tests build --timeout 300

# The whole suite again under AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer:
# a report ends the process with an error, which fails its test.
build_suite sanitizers build-asan -DVELMORA_WERROR=ON -DVELMORA_SANITIZE=ON &&
    UBSAN_OPTIONS=print_stacktrace=1 ctest_suite sanitizers build-asan --timeout 600

# A minute of fuzzing the Calculate command.
run_suite fuzzing "$repo_root/scripts/fuzz.sh" 60

# The Windows build (Qt for Windows too, the first time), its ZIP and installer, and its tests under Wine.
windows_suite() {
    step "windows: install what is missing"
    install_windows_packages || { record windows 0 1 "apt failed"; return; }
    step "windows: Qt for Windows"
    prepare_windows_build || { record windows 0 1 "Qt for Windows failed"; return; }
    build_suite windows build-windows "${windows_options[@]}" -DVELMORA_WERROR=ON || return
    run_suite "windows packages" package_windows_build
    ctest_suite windows build-windows --timeout 300
}
# VELMORA_SKIP_WINDOWS=1 leaves it out of a quick local run; CI runs it always.
if [ "${VELMORA_SKIP_WINDOWS:-}" = 1 ] && [ -z "${CI:-}" ]; then
    step "windows: skipped (VELMORA_SKIP_WINDOWS=1)"
    rebuild_windows=--no-windows
else
    windows_suite
    rebuild_windows=--windows-packed
fi

# The packages made again from a second clone elsewhere, at another time: the same bytes.
run_suite "rebuild check" "$repo_root/scripts/check-rebuild.sh" "$rebuild_windows"

echo
echo "==> summary"
printf '%s\n' "${suite_lines[@]}"
echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
