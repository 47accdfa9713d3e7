#!/usr/bin/env bash
# From a fresh clone on Debian 12: installs what is missing, builds, and runs
# the test suite; then the suite again from a Ninja Multi-Config build, the
# moved-install test and the Windows syntax pass; then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a bounded fuzz run of
# the configuration reader.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" --preset release -B "$build"
cmake --build "$build" -j "$jobs"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

"$root/scripts/multi-config.sh" "$root/build-multi"
"$root/scripts/install-test.sh"
"$root/scripts/windows-syntax.sh" "$root/build-winsyntax"

"$root/scripts/sanitize.sh" "$root/build-asan"
"$root/scripts/fuzz.sh" "${EH_FUZZ_SECONDS:-60}"
