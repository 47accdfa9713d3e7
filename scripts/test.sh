#!/usr/bin/env bash
# From a fresh clone on Debian 12: installs what is missing, builds, and runs
# the test suite, then the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a bounded fuzz run of the configuration
# reader.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

"$root/scripts/sanitize.sh" "$root/build-asan"
"$root/scripts/fuzz.sh" "${EH_FUZZ_SECONDS:-60}"
