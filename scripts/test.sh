#!/usr/bin/env bash
# From a fresh clone on Debian 12: installs what is missing, builds, and runs
# the test suite against Qt 6 and from a Ninja Multi-Config build, the
# moved-install test, the Windows syntax pass and the suite built for Windows
# against Qt 5 and against Qt 6 and run under Wine (scripts/test-windows.sh);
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

"$root/scripts/setup.sh" test
# README.md and docs/: no folder of this machine, every link found.
"$root/scripts/check-docs.sh" "$root"

# The demo's own list must carry the demo's build: configured apart with
# run-demo.sh's preset, and not built.
cmake -S "$root" --preset demo -B "$root/build-demo-check" >/dev/null
"$root/scripts/check-packages.sh" --list demo "$root/build-demo-check"

build="$root/build"
cmake -S "$root" --preset release -B "$build" -DEH_BUILD_TESTS=ON -DEH_BUILD_BENCH=ON
"$root/scripts/check-packages.sh" --list test "$build"
cmake --build "$build" -j "$jobs"

# The same suite against Qt 6, the other major a host may use.
cmake -S "$root" --preset qt6 -B "$root/build-qt6" >/dev/null
"$root/scripts/check-packages.sh" --list test "$root/build-qt6"
cmake --build "$root/build-qt6" -j "$jobs"
(cd "$root/build-qt6" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

"$root/scripts/multi-config.sh" "$root/build-multi"
"$root/scripts/install-test.sh"
"$root/scripts/windows-syntax.sh" "$root/build-winsyntax"
# The whole suite built for Windows and run under Wine, for a host of
# either Qt major.
"$root/scripts/test-windows.sh" --qt 5 "$root/build-windows"
"$root/scripts/test-windows.sh" --qt 6 "$root/build-windows-qt6"

"$root/scripts/sanitize.sh" "$root/build-asan"
"$root/scripts/tsan.sh" "$root/build-tsan"
"$root/scripts/fuzz.sh" "${EH_FUZZ_SECONDS:-60}"
"$root/scripts/check-packages.sh" --list test "$root/build-multi" "$root/build-asan" "$root/build-tsan" \
    "${EH_FUZZ_BUILD_DIR:-$root/build-fuzz}"

# The plain suite last, so that its summary closes the run.
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
