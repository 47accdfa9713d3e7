#!/usr/bin/env bash
# Builds the thread suite (tst_threads: a host's workers recording, asking
# for the service and calling in while the GUI thread shows) with
# ThreadSanitizer in a build folder of its own and runs it. A data race in
# our own code fails the run; Qt's libraries, not built for the sanitizer,
# are suppressed (tests/sanitizer/tsan.supp). tsan_tls_block checks the
# runtime's options against the way it once died on its own.
#
#   scripts/tsan.sh [BUILD_DIR]      (default: build-tsan)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-tsan}"

cmake -S "$root" --preset tsan -B "$build" >/dev/null
cmake --build "$build" --parallel --target tst_threads tls_block tls_module

# halt_on_error: the first race ends the suite, and its report is the last
# thing it prints. report_signal_unsafe=0: Qt Test's crash handler is not ours.
# intercept_tls_get_addr=0: the plugin, loaded with dlopen, has thread-local
# data, and glibc gives each thread its block of it from malloc. GCC 12's
# runtime takes a block that starts 16 bytes past a 4 KiB boundary for one of
# glibc 2.19 with a header, reads that "header" out of the chunk before it,
# and clears the shadow of whatever range it names: a garbage size aborts the
# run ("ThreadSanitizer failed to allocate 0xfffffffbfffff000 ... bytes",
# errno 12), depending on which chunks the other threads took before
# (tsan_tls_block lays such a block on purpose). Without the hook the block is
# what TSan's malloc made of it, fresh shadow included, like any allocation.
export TSAN_OPTIONS="suppressions=$root/tests/sanitizer/tsan.supp:halt_on_error=1:exitcode=66:second_deadlock_stack=1:report_signal_unsafe=0:intercept_tls_get_addr=0"
ctest --test-dir "$build" --output-on-failure -R '^(tst_threads|tsan_tls_block)$' --timeout 900
