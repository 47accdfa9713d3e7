#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# From a fresh clone on Debian 12: installs what is missing, builds, and runs
# the test suite against Qt 6, the Qt 5 and Qt 6 suites on Debian 13 in a root
# of their own (scripts/test-debian13.sh; needs root, or sudo), the suite from
# a Ninja Multi-Config build, the
# moved-install test and the suite built for Windows against Qt 5 and
# against Qt 6 and run under Wine, both at once (scripts/test-windows.sh);
# then the suite under AddressSanitizer and UndefinedBehaviorSanitizer, the
# thread suite under ThreadSanitizer and a bounded fuzz run of the
# configuration reader; last the normal (Qt 5) suite, whose summary closes
# the run. Every
# configured build is held to the package lists of scripts/setup.sh, so a
# package that only this machine happens to have fails here as it would on a
# new one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Most tests wait (on child processes, timers, Wine) more than they compute:
# twice as many at once as there are cores. The workflows' test steps read
# it, their build steps CMAKE_BUILD_PARALLEL_LEVEL.
export CTEST_PARALLEL_LEVEL=$((jobs * 2))
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}

# When a suite fails, its failing checks once more at the very end: a log
# cut to its head and tail then still names them. A sanitizer's abort prints
# none of Qt Test's lines but its own report, whose first lines say what and
# where.
started=$(mktemp)
# The Windows suites' reruns of this run (scripts/test-windows.sh), each
# with its test and the first failure of its first run.
print_reruns() {
    local list dir
    while IFS= read -r list; do
        dir=$(dirname "$list")
        sed "s|^|== ${dir#"$root"/}: |" "$list"
    done < <(find "$root" -maxdepth 2 -name reruns.txt -newer "$started" 2>/dev/null | sort)
}
failure_summary() {
    local rc=$? failed dir log
    if [ "$rc" -ne 0 ]; then
        print_reruns
        while IFS= read -r failed; do
            dir=$(dirname "$(dirname "$(dirname "$failed")")")
            echo "== failed in ${dir#"$root"/}: $(cut -d: -f2 "$failed" | paste -sd ' ')"
            for log in "$(dirname "$failed")"/LastTest*.log; do
                [ "$log" = "$failed" ] || grep -a -A4 -e '^FAIL!' -e 'Timeout' -e 'Exception' \
                    -e 'ERROR: [A-Za-z]*Sanitizer' -e 'WARNING: ThreadSanitizer' -e 'FATAL: [A-Za-z]*Sanitizer' \
                    -e 'runtime error:' -e '^SUMMARY: ' "$log" | head -n 60
            done
        done < <(find "$root" -maxdepth 5 -path '*/Testing/Temporary/LastTestsFailed*.log' -newer "$started" 2>/dev/null)
    fi
    rm -f "$started"
    return "$rc"
}
trap failure_summary EXIT
# Where the time goes: each step's start, from the start of the run.
step() {
    printf '== test.sh %dm%02ds: %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*"
}
# A suite by its workflow in CMakePresets.json: configure, build and test
# presets of one name, with the suite's environment, filter and timeouts.
workflow() {
    (cd "$root" && cmake --workflow --preset "$1")
}
# Commands run side by side, each as a label and its words, the next after
# a "--"; each line of their output says whose it is. Fails, naming them,
# when any of them failed.
side_by_side() {
    local label pids=() labels=() failed="" i
    while [ $# -gt 0 ]; do
        label=$1
        shift
        local command=()
        while [ $# -gt 0 ] && [ "$1" != -- ]; do
            command+=("$1")
            shift
        done
        [ $# -eq 0 ] || shift
        "${command[@]}" 2>&1 | sed -u "s/^/[$label] /" &
        pids+=($!)
        labels+=("$label")
    done
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || failed+=" [${labels[$i]}]"
    done
    [ -z "$failed" ] || { echo "test.sh: failed:$failed" >&2; return 1; }
}

step setup
"$root/scripts/setup.sh" test
# README.md and docs/: no folder of this machine, every link found.
"$root/scripts/check-docs.sh" "$root"

# The demo's own list must carry the demo's build: configured apart with
# run-demo.sh's preset, and not built.
cmake -S "$root" --preset demo -B "$root/build-demo-check" >/dev/null
"$root/scripts/check-packages.sh" --list demo "$root/build-demo-check"

step "Qt 5 build"
build="$root/build"
# Configured and built here, for the Debian 13 suites to load its plugin;
# its tests run last (the release workflow).
(cd "$root" && cmake --preset release)
"$root/scripts/check-packages.sh" --list test "$build"
(cd "$root" && cmake --build --preset release)

step "Qt 6 build and suite"
# The same suite against Qt 6, the other major a host may use.
(cd "$root" && cmake --preset qt6 >/dev/null)
"$root/scripts/check-packages.sh" --list test "$root/build-qt6"
workflow qt6

step "Debian 13 suites"
# The Linux suites on Debian 13 (Qt 5.15.15, Qt 6.8, GCC 14), where they
# also load the plugins just built here against Debian 12's older Qt.
"$root/scripts/test-debian13.sh" --older-qt5 "$build" --older-qt6 "$root/build-qt6" \
    "$root/build-debian13"

step "presets and multi-config suite"
"$root/scripts/check-presets.sh"
workflow multi
step "install test"
"$root/scripts/install-test.sh"
step "Windows suites"
# The whole suite built for Windows and run under Wine, for a host of
# either Qt major. Each major has its own Qt, build, Wine prefix and Wine
# server, and its tests spend most of their time waiting on Wine, so the
# two run side by side, each with half the cores' tests at once (at least
# two): together as many as one suite had alone, where Wine's own start of
# a program is the slowest part.
windows_tests=$((jobs / 2 > 2 ? jobs / 2 : 2))
EH_WINDOWS_TEST_JOBS=$windows_tests side_by_side "Windows, Qt 5" "$root/scripts/test-windows.sh" --qt 5 "$root/build-windows" -- \
    "Windows, Qt 6" "$root/scripts/test-windows.sh" --qt 6 "$root/build-windows-qt6"

step "ASan and UBSan suite"
workflow asan
# The thread suite mostly waits, the fuzzer computes: side by side.
step "TSan suite and fuzzing"
side_by_side TSan workflow tsan -- \
    fuzz "$root/scripts/fuzz.sh" "${EH_FUZZ_SECONDS:-60}"
# The presets' build folders (binaryDir).
"$root/scripts/check-packages.sh" --list test "$root/build-multi" "$root/build-asan" "$root/build-tsan" \
    "$root/build-fuzz"

# Every rerun the Windows suites needed, where the end of the log shows it;
# above the last suite, whose summary closes the run.
echo "== test.sh: reruns of the Windows suites: $(print_reruns | grep -c . || true)"
print_reruns
step "Qt 5 suite"
# The plain suite last, so that its summary closes the run (ctest's pass
# count, without the time of each label after it).
workflow release
