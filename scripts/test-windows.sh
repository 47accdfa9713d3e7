#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Builds the project for Windows (preset windows-mingw: MinGW-w64 against the
# Qt for Windows of scripts/windows-qt.sh) and runs every suite under Wine
# with ctest, on Qt's offscreen platform; the list of reruns closes the run.
#
#   scripts/test-windows.sh [--qt 5|6] [BUILD_DIR]
#       --qt 5   Qt 5, preset windows-mingw, default BUILD_DIR build-windows
#       --qt 6   Qt 6, preset windows-mingw-qt6, default build-windows-qt6
#
# EH_WINDOWS_TEST_JOBS sets how many tests run at once (default: all cores),
# EH_WINDOWS_TEST_ATTEMPTS how often a failed test that starts programs runs
# (default 2, at most 2; 1 runs each test once).
#
# Wine, loaded far beyond its cores, now and then loses a program while it
# starts it ("Process failed to start: Internal error"); a real Windows does
# not. When the program is the diagnostic tool that the plugin starts, the
# test fails, and nothing in the test may try that start again: it is what
# the test checks. So a failed test that starts programs (CTest label
# starts_programs) runs once more, whole, and counts only if it fails again;
# any other failed test counts at once, unless Wine lost the start of the
# test program itself: a run that printed nothing at all is a start that
# never happened, and such a test runs once more too. Each rerun is listed at the end with
# the first failure of its first run, and kept in BUILD_DIR/reruns.txt for
# scripts/test.sh's summary: a fault that shows now and then shows there. The
# Linux suites run every test once.
#
# The Wine prefix the programs run in (BUILD_DIR/wine), with Qt's settings in
# its registry and its server, services and desktop started before the first
# test, is the CTest fixture wine_prefix (tests/wine/prefix.sh): ctest sets it
# up, and a later `ctest -R NAME` in BUILD_DIR does so by itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
major=5
if [ "${1:-}" = --qt ]; then
    major=${2:?usage: test-windows.sh [--qt 5|6] [BUILD_DIR]}
    shift 2
fi
case "$major" in
    5) preset=windows-mingw build=${1:-$root/build-windows} ;;
    6) preset=windows-mingw-qt6 build=${1:-$root/build-windows-qt6} ;;
    *) echo "test-windows.sh: unknown Qt major '$major' (5 or 6)" >&2; exit 2 ;;
esac
jobs=$(nproc)
# Tests at once (EH_WINDOWS_TEST_JOBS, default: one a core).
test_jobs=${EH_WINDOWS_TEST_JOBS:-$jobs}
test_attempts=${EH_WINDOWS_TEST_ATTEMPTS:-2}
case "$test_attempts" in
    1 | 2) ;;
    *) echo "test-windows.sh: EH_WINDOWS_TEST_ATTEMPTS is 1 or 2, not '$test_attempts'" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh" test
EH_WINDOWS_QT=$("$root/scripts/windows-qt.sh" "$major" | tail -n 1)
export EH_WINDOWS_QT

cmake -S "$root" --preset "$preset" -B "$build" -DEH_WINDOWS_QT="$EH_WINDOWS_QT" >/dev/null
cmake --build "$build" -j "$jobs"

# The first line of a test's output in a ctest log that says what failed,
# else ctest's own verdict from the console lines of that run.
first_failure() {
    local name=$1 log=$2 console=$3 line
    line=$(awk -v name="$name" '
        $0 ~ "^[0-9]+/[0-9]+ Test: " && $3 == name { found = 1; next }
        found && /^Output:$/ { inside = 1; next }
        inside && /^<end of output>$/ { exit }
        inside && (/^FAIL!/ || /^FAIL:/ || /^QFATAL/ || /Sanitizer/ || /runtime error:/ ||
                   /[Ff]ailed to start/ || /Exception/ || /Timeout/) { print; exit }' "$log")
    [ -n "$line" ] ||
        line=$(sed -n "s/^ *[0-9]*\/[0-9]* Test *#[0-9]*: $name \.* *//p" "$console" | head -n 1)
    printf '%s\n' "${line:-no failure line}" | tr -s ' \t' ' ' | cut -c1-240
}

# Whether a test's run in a ctest log printed nothing: Wine lost the start
# of the test program itself, before any of its code ran.
printed_nothing() {
    awk -v name="$1" '
        BEGIN { result = 1 }
        $0 ~ "^[0-9]+/[0-9]+ Test: " { found = ($3 == name); next }
        found && /^Output:$/ { inside = 1; next }
        inside && /^-+$/ { next }
        inside && /^<end of output>$/ { result = 0; exit }
        inside { exit }
        END { exit result }' "$2"
}

reruns="$build/reruns.txt"
temporary="$build/Testing/Temporary"
rm -f "$reruns" "$temporary/LastTestsFailed.log"
status=0
(cd "$build" && ctest --output-on-failure -j "$test_jobs") 2>&1 | tee "$build/first-run.txt" || status=$?
rerun=() counted=()
if [ "$status" -ne 0 ] && [ -s "$temporary/LastTestsFailed.log" ]; then
    cp "$temporary/LastTest.log" "$build/first-run.log"
    starts=" $(cd "$build" && ctest -N -L '^starts_programs$' | sed -n 's/^ *Test *#[0-9]*: //p' | paste -sd ' ') "
    while IFS=: read -r _ name; do
        if [ "$test_attempts" -gt 1 ] &&
            { [[ "$starts" == *" $name "* ]] || printed_nothing "$name" "$build/first-run.log"; }; then
            rerun+=("$name")
        else
            counted+=("$name")
        fi
    done <"$temporary/LastTestsFailed.log"
fi
if [ ${#rerun[@]} -gt 0 ]; then
    echo "== test-windows.sh: once more, the failed tests that start programs or never started: ${rerun[*]}"
    rm -f "$temporary/LastTestsFailed.log"
    pattern="^($(IFS='|'; echo "${rerun[*]}"))\$"
    (cd "$build" && ctest --output-on-failure -j "$test_jobs" -R "$pattern") 2>&1 |
        tee "$build/rerun.txt" || true
    for name in "${rerun[@]}"; do
        if grep -qx "[0-9]*:$name" "$temporary/LastTestsFailed.log" 2>/dev/null ||
            ! grep -q "Test *#[0-9]*: $name \.* *Passed" "$build/rerun.txt"; then
            verdict="failed again"
            counted+=("$name")
        else
            verdict="passed on the rerun"
        fi
        echo "rerun $name ($verdict); first failure: $(first_failure "$name" "$build/first-run.log" "$build/first-run.txt")" >>"$reruns"
    done
fi
echo "== test-windows.sh (Qt $major): reruns: ${#rerun[@]}"
[ ! -s "$reruns" ] || sed 's/^/== /' "$reruns"
if [ ${#counted[@]} -gt 0 ]; then
    echo "== test-windows.sh (Qt $major): failed: ${counted[*]}"
    exit 1
fi
# ctest failed and named no test (its own error): that stands.
if [ "$status" -ne 0 ] && [ ${#rerun[@]} -eq 0 ]; then
    exit "$status"
fi
