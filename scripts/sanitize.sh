#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own and runs the whole test suite under them. Any error,
# undefined behaviour or leak in our code fails the run.
#
#   scripts/sanitize.sh [BUILD_DIR]      (default: build-asan)
#
# CTEST_PARALLEL_LEVEL sets how many tests run at once (default: all cores).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-asan}"
supp="$root/tests/sanitizer/lsan.supp"

cmake -S "$root" --preset asan -B "$build"
cmake --build "$build" --parallel

# Full stacks for every allocation: the suppressions name Qt frames that the
# fast unwinder cannot reach (Qt is built without frame pointers).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# A run that cannot see leaks would pass for the wrong reason: LeakSanitizer
# gives up under ptrace (a debugger, strace) and in some containers. Prove it
# works with the compiler of this build before trusting the suite's result.
cxx="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")"
probe_dir="$build/lsan-probe"
mkdir -p "$probe_dir"
printf '#include <cstdlib>\nvoid* volatile g;\nint main() { g = std::malloc(33); g = nullptr; return 0; }\n' \
    >"$probe_dir/leak.cpp"
"${cxx:-c++}" -fsanitize=address -g -O0 "$probe_dir/leak.cpp" -o "$probe_dir/leak"
if "$probe_dir/leak" 2>"$probe_dir/leak.log"; then
    echo "sanitize.sh: LeakSanitizer does not report leaks here; not running the suite" >&2
    cat "$probe_dir/leak.log" >&2
    exit 2
fi
if ! grep -q "LeakSanitizer: detected memory leaks" "$probe_dir/leak.log"; then
    echo "sanitize.sh: the leak probe failed without a leak report:" >&2
    cat "$probe_dir/leak.log" >&2
    exit 2
fi
echo "sanitize.sh: LeakSanitizer is active"

ctest --test-dir "$build" --output-on-failure \
    --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 600
