#!/usr/bin/env bash
# Builds the thread suite (tst_threads: a host's workers recording, asking
# for the service and calling in while the GUI thread shows) with
# ThreadSanitizer in a build folder of its own and runs it. A data race in
# our own code fails the run; Qt's libraries, not built for the sanitizer,
# are suppressed (tests/sanitizer/tsan.supp).
#
#   scripts/tsan.sh [BUILD_DIR]      (default: build-tsan)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-tsan}"

cmake -S "$root" --preset tsan -B "$build" >/dev/null
cmake --build "$build" --parallel --target tst_threads

# halt_on_error: the first race ends the suite, and its report is the last
# thing it prints. report_signal_unsafe=0: Qt Test's crash handler is not ours.
export TSAN_OPTIONS="suppressions=$root/tests/sanitizer/tsan.supp:halt_on_error=1:exitcode=66:second_deadlock_stack=1:report_signal_unsafe=0"
ctest --test-dir "$build" --output-on-failure -R '^tst_threads$' --timeout 900
