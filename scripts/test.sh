#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test suite, then prints one summary line.
# Usage: scripts/test.sh [--linux] [--only SUITE]...
#   --linux: the Linux part only, without the Windows build and the Debian 13 check (what scripts/check-debian13.sh
#   runs in its root); --only SUITE: that suite alone (or those named), of: tests sanitizers fuzzing windows rebuild
#   debian13.
#
# Every package of every suite is installed first, in one apt run, so that every build of a run sees the same headers
# and libraries. Then the suites run side by side, as many at once as the machine has processors (nproc), each in a
# process group of its own with its output in build-logs/SUITE.log, which is shown when the suite fails; the rebuild
# check waits for the suites whose build folders it reads (tests: build-deb/, windows: build-windows/). No two suites
# share a build folder. A suite that does not end within its time-out is ended and counts one failure more. A line
# per suite gives its counts and its time; the last line of the output is "N passed, M failed" over everything that
# ran, and the exit status is 0 only when M is 0:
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

suites=(tests sanitizers fuzzing windows rebuild debian13)
logs="$repo_root/build-logs"

# ---- One suite, run by the scheduler below as `test.sh --suite SUITE COUNTS [option]`: each count is a line
# "<passed> <failed> [note]" in COUNTS.

# record <passed> <failed> [note]
record() {
    echo "$1 $2${3:+ $3}" >>"$counts"
}

step() {
    echo
    echo "==> $*"
}

# build_suite <preset>: configures and builds the preset's folder; a failure is recorded, and returned.
build_suite() {
    step "build $(preset_folder "$1")/ (preset $1)"
    build_into "$1" && return
    echo "Building $(preset_folder "$1")/ failed (its output above)."
    record 0 1 "build failed"
    return 1
}

# ctest_suite <preset> [ctest options...]: runs the tests of the preset's folder, counting each.
ctest_suite() {
    local preset=$1 folder
    shift
    folder=$(preset_folder "$preset")
    step "ctest in $folder/ (preset $preset)"
    # The test presets write it there.
    local results="$repo_root/$folder/ctest-results.xml"
    rm -f "$results"
    test_preset "$preset" "$@"
    local status=$? ran=0 passed=0
    if [ -f "$results" ]; then
        # ctest escapes the tests' output in its JUnit file: only its own lines start with <testcase.
        ran=$(grep -c '^[[:space:]]*<testcase ' "$results")
        passed=$(grep -c '^[[:space:]]*<testcase .* status="run"' "$results")
    fi
    local failed=$((ran - passed))
    [ "$status" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1
    record "$passed" "$failed"
}

# run_step <command...>: one command that counts as one test, passed when it exits with 0.
run_step() {
    step "$*"
    if "$@"; then
        record 1 0
    else
        record 0 1 "$(basename "$1") exit status $?"
    fi
}

windows_suite() {
    step "Qt for Windows"
    prepare_windows_build || { record 0 1 "Qt for Windows failed"; return; }
    build_suite windows || return
    run_step package_windows_build
    # Its tests mostly wait for Wine and its windows, each in a prefix and an X server of its own: as many run at once
    # as there are processors, and four at least.
    ctest_suite windows --parallel "${CTEST_PARALLEL_LEVEL:-$(($(nproc) > 4 ? $(nproc) : 4))}"
}

# The test command again on a fresh Debian 13, in a root of its own (with --windows its Windows half too): its summary
# line counts here.
debian13_suite() {
    step "scripts/check-debian13.sh $*"
    local log counts_line
    log=$(mktemp)
    "$repo_root/scripts/check-debian13.sh" "$@" 2>&1 | tee "$log"
    counts_line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)
    rm -f "$log"
    if [[ $counts_line =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
        record "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    else
        record 0 1 "no summary line"
    fi
}

if [ "${1:-}" = --suite ]; then
    suite=$2 counts=$3
    case "$suite" in
        tests) build_suite default && ctest_suite default ;;
        # The tests again under AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer: a report ends
        # the process with an error, which fails its test. Its test preset leaves out what they cannot change.
        sanitizers) build_suite sanitizers && ctest_suite sanitizers ;;
        # A minute of fuzzing the Calculate command.
        fuzzing) run_step "$repo_root/scripts/fuzz.sh" 60 ;;
        # The Windows build (Qt for Windows too, the first time), its ZIP and installer, and its tests under Wine.
        windows) windows_suite ;;
        # The packages made again from a second clone elsewhere, at another time: the same bytes.
        rebuild) run_step "$repo_root/scripts/check-rebuild.sh" ${4:+"$4"} ;;
        debian13) debian13_suite ${4:+"$4"} ;;
    esac
    awk '$2 != 0 { failed = 1 } END { exit failed }' "$counts"
    exit
fi

# ---- The run: which suites, what they need installed, then the suites side by side.

part=all only=""
while [ $# -gt 0 ]; do
    if [ "$1" = --linux ]; then
        part=linux
    elif [ "$1" = --only ] && [[ " ${suites[*]} " == *" ${2:-} "* ]]; then
        only+=" $2 "
        shift
    else
        echo "Usage: $0 [--linux] [--only SUITE]...   (SUITE: ${suites[*]})" >&2
        exit 2
    fi
    shift
done
# VELMORA_SKIP_WINDOWS=1 and VELMORA_SKIP_DEBIAN13=1 leave those suites out of a quick local run; CI runs them always.
# On Debian 13 itself the run is the Debian 13 check.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
skipped() {
    [ "$part" = linux ] && return 0
    [ "$1" = VELMORA_SKIP_DEBIAN13 ] && [ "$codename" = trixie ] && return 0
    [ "${!1:-}" = 1 ] && [ -z "${CI:-}" ]
}
run=()
for suite in "${suites[@]}"; do
    if [ -n "$only" ]; then
        [[ $only != *" $suite "* ]] || run+=("$suite")
    elif { [ "$suite" != windows ] || ! skipped VELMORA_SKIP_WINDOWS; } &&
        { [ "$suite" != debian13 ] || ! skipped VELMORA_SKIP_DEBIAN13; }; then
        run+=("$suite")
    fi
done
runs() { [[ " ${run[*]} " == *" $1 "* ]]; }

# Where Windows is built, Debian 13 builds and tests it too, with its own Qt and Wine. The Windows build is made and
# tested once, with Qt 6.8 LTS: on Debian 12 that is in the Debian 13 root, and the Windows suite here is left out
# (it runs with Debian 12's Qt 6.4 only where the Debian 13 check is left out, or named with --only).
debian13_windows=--windows
skipped VELMORA_SKIP_WINDOWS && debian13_windows=""
if [ -z "$only" ] && [ "$codename" != trixie ] && runs debian13 && [ -n "$debian13_windows" ]; then
    kept=()
    for suite in "${run[@]}"; do
        [ "$suite" = windows ] || kept+=("$suite")
    done
    run=("${kept[@]}")
fi

# The rebuild check compares the Windows packages that the windows suite made, or makes them itself when it runs
# alone; without Windows it leaves them out.
if runs windows; then
    rebuild_windows=--windows-packed
elif [ -n "$only" ] && ! skipped VELMORA_SKIP_WINDOWS; then
    rebuild_windows=""
else
    rebuild_windows=--no-windows
fi

packages=()
runs tests || runs sanitizers && packages+=("${build_packages[@]}" "${test_packages[@]}")
runs fuzzing && packages+=("${build_packages[@]}" "${fuzz_packages[@]}")
runs rebuild && packages+=("${build_packages[@]}" "${packaging_packages[@]}" "${rebuild_packages[@]}")
runs windows || { runs rebuild && [ "$rebuild_windows" != --no-windows ]; } &&
    packages+=("${build_packages[@]}" "${windows_packages[@]}")
runs debian13 && packages+=("${debian13_packages[@]}" git)

lines=()
total_passed=0 total_failed=0

echo
echo "==> install what is missing"
if ! install_missing "${packages[@]}"; then
    total_failed=1
    lines+=("$(printf '%-12s 0 passed, 1 failed (apt failed)' install:)")
fi
# The packages the tests make carry the last commit's time.
if ! export_source_date_epoch; then
    total_failed=$((total_failed + 1))
    lines+=("$(printf '%-12s 0 passed, 1 failed' SOURCE_DATE_EPOCH:)")
fi

# Longest first. Each build gets twice its share of the processors: builds seldom overlap over their whole length.
slots=${VELMORA_TEST_JOBS:-$(nproc)}
order=(debian13 windows sanitizers tests fuzzing rebuild)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(((2 * $(nproc) + ${#run[@]} - 1) / ${#run[@]}))}
[ "$CMAKE_BUILD_PARALLEL_LEVEL" -ge 2 ] || CMAKE_BUILD_PARALLEL_LEVEL=2
# Seconds each may take, the first run's builds of Qt for Windows and of the Debian 13 root on two processors
# included; VELMORA_SUITE_TIMEOUT sets one for all.
declare -A limit=([tests]=1800 [sanitizers]=2700 [fuzzing]=900 [windows]=4500 [rebuild]=1800 [debian13]=4500)
# What each waits for, when that runs too.
declare -A after=([rebuild]="tests windows")

mkdir -p "$logs"
declare -A pid_of=() started=() state=()
for suite in "${run[@]}"; do
    state[$suite]=waiting
    rm -f "$logs/$suite.log" "$logs/$suite.counts"
done

start() {
    local suite=$1 option=""
    [ "$suite" != rebuild ] || option=$rebuild_windows
    [ "$suite" != debian13 ] || option=$debian13_windows
    echo "==> $suite: started (its output: build-logs/$suite.log)"
    : >"$logs/$suite.counts"
    # timeout runs it in a process group of its own, and ends the whole group.
    timeout --kill-after=30 "${VELMORA_SUITE_TIMEOUT:-${limit[$suite]}}" \
        "$repo_root/scripts/test.sh" --suite "$suite" "$logs/$suite.counts" $option \
        </dev/null >"$logs/$suite.log" 2>&1 &
    pid_of[$!]=$suite
    started[$suite]=$SECONDS
    state[$suite]=running
}

# finish <suite> <exit status>: adds up its counts, prints its line, and its log when it failed.
finish() {
    local suite=$1 status=$2 p=0 f=0 note="" line_passed line_failed line_note seconds
    seconds=$((SECONDS - started[$suite]))
    while read -r line_passed line_failed line_note; do
        p=$((p + line_passed)) f=$((f + line_failed))
        [ -z "$line_note" ] || note+="${note:+; }$line_note"
    done <"$logs/$suite.counts"
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        f=$((f + 1)) note+="${note:+; }ended after its time-out of ${VELMORA_SUITE_TIMEOUT:-${limit[$suite]}} s"
    elif [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then
        f=1 note+="${note:+; }exit status $status"
    fi
    state[$suite]=done
    total_passed=$((total_passed + p)) total_failed=$((total_failed + f))
    local line
    line=$(printf '%-12s %s passed, %s failed in %d min %02d s%s' "$suite:" "$p" "$f" $((seconds / 60)) \
        $((seconds % 60)) "${note:+ ($note)}")
    lines+=("$line")
    if [ "$f" -ne 0 ]; then
        echo
        echo "==> $suite: failed; its output (build-logs/$suite.log):"
        cat "$logs/$suite.log"
        echo "==> end of build-logs/$suite.log"
    fi
    echo "==> $line"
}

ready() {
    local suite=$1 before
    for before in ${after[$suite]:-}; do
        [ "${state[$before]:-done}" = done ] || return 1
    done
}

# Ends the suites still running when the run itself is ended.
trap 'for pid in "${!pid_of[@]}"; do kill -TERM "$pid" 2>/dev/null; done; exit 130' INT TERM

echo
echo "==> the suites, up to $slots at once: ${run[*]}"
while :; do
    running=${#pid_of[@]}
    for suite in "${order[@]}"; do
        [ "${state[$suite]:-}" = waiting ] && [ "$running" -lt "$slots" ] && ready "$suite" || continue
        start "$suite"
        running=$((running + 1))
    done
    [ "$running" -gt 0 ] || break
    wait -n -p ended
    status=$?
    suite=${pid_of[$ended]}
    unset "pid_of[$ended]"
    finish "$suite" "$status"
done

echo
echo "==> summary"
for suite in install SOURCE_DATE_EPOCH "${suites[@]}"; do
    for line in "${lines[@]}"; do
        [[ $line != "$suite:"* ]] || echo "$line"
    done
done
echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
