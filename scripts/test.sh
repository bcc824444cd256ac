#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test suite, then prints one summary line.
# Usage: scripts/test.sh [--linux]   (--linux: the Linux part only, without the Windows build and the Debian 13
# check; what scripts/check-debian13.sh runs in its root)
#
# Every package of every step is installed first, in one apt run, so that every build of a run sees the same headers
# and libraries. Each suite is a step; a failed step does not stop the later ones. The last line of the output is
# "N passed, M failed" over everything that ran, and the exit status is 0 only when M is 0:
# - a ctest run adds each of its tests: passed when it ran and passed, failed otherwise (failed,
#   timed out, not run or skipped); a ctest run that fails with no failed test in its results
#   (no tests found, ctest itself failing) adds one failure;
# - the Debian 13 check adds the counts of its own summary line;
# - any other step (the fuzzing, the Windows packages, the rebuild check) counts as one test, passed when it exits
#   with 0;
# - an install or a build that fails counts as one failure, and the suite it was for does not run.
set -uo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$(dirname "$0")/lib/build.sh"
source "$(dirname "$0")/lib/packaging.sh"
source "$(dirname "$0")/lib/windows.sh"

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

case "${1:-}" in
    "") part=all ;;
    --linux) part=linux ;;
    *)
        echo "Usage: $0 [--linux]" >&2
        exit 2
        ;;
esac
# VELMORA_SKIP_WINDOWS=1 and VELMORA_SKIP_DEBIAN13=1 leave those steps out of a quick local run; CI runs them always.
# On Debian 13 itself the run is the Debian 13 check.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
skipped() {
    [ "$part" = linux ] && return 0
    [ "$1" = VELMORA_SKIP_DEBIAN13 ] && [ "$codename" = trixie ] && return 0
    [ "${!1:-}" = 1 ] && [ -z "${CI:-}" ]
}

packages=("${build_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}" "${rebuild_packages[@]}")
skipped VELMORA_SKIP_WINDOWS || packages+=("${windows_packages[@]}")
skipped VELMORA_SKIP_DEBIAN13 || packages+=("${debian13_packages[@]}")
install_step "${packages[@]}"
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
    step "windows: Qt for Windows"
    prepare_windows_build || { record windows 0 1 "Qt for Windows failed"; return; }
    build_suite windows build-windows "${windows_options[@]}" -DVELMORA_WERROR=ON || return
    run_suite "windows packages" package_windows_build
    ctest_suite windows build-windows --timeout 300
}
if skipped VELMORA_SKIP_WINDOWS; then
    step "windows: skipped"
    rebuild_windows=--no-windows
else
    windows_suite
    rebuild_windows=--windows-packed
fi

# The packages made again from a second clone elsewhere, at another time: the same bytes.
run_suite "rebuild check" "$repo_root/scripts/check-rebuild.sh" "$rebuild_windows"

# The Linux part again on a fresh Debian 13, in a root of its own: its summary line counts here.
debian13_suite() {
    step "debian 13: scripts/check-debian13.sh"
    local log="$repo_root/build/debian13.log" counts
    mkdir -p "$repo_root/build"
    "$repo_root/scripts/check-debian13.sh" 2>&1 | tee "$log"
    counts=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)
    if [[ $counts =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
        record "debian 13" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    else
        record "debian 13" 0 1 "no summary line"
    fi
}
if skipped VELMORA_SKIP_DEBIAN13; then
    step "debian 13: skipped"
else
    debian13_suite
fi

echo
echo "==> summary"
printf '%s\n' "${suite_lines[@]}"
echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
