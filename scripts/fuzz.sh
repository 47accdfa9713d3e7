#!/usr/bin/env bash
# Builds the libFuzzer target fuzz_config with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in a build folder of its own and runs it for
# a bounded time on a copy of the seed corpus. Any finding (crash, leak,
# timeout, out-of-memory) fails the run and leaves its input in
# <build>/fuzz-artifacts/.
#
#   scripts/fuzz.sh [SECONDS]            (default: 60)
#
# EH_FUZZ_BUILD_DIR overrides the build folder (default: build-fuzz); inputs
# found by earlier runs stay in <build>/fuzz-corpus and are fuzzed again.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${EH_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seeds="$root/tests/fuzz/corpus"
dict="$root/tests/fuzz/xml.dict"
supp="$root/tests/sanitizer/lsan.supp"

# The preset builds with clang, the code under test with coverage hooks so
# that the fuzzer can steer by it; EH_SANITIZE adds ASan and UBSan to every
# target.
cmake -S "$root" --preset fuzz -B "$build"
cmake --build "$build" --target fuzz_config --parallel

fuzzer="$(find "$build" -type f -name fuzz_config -perm -u+x | head -n 1)"
if [[ -z "$fuzzer" ]]; then
    echo "fuzz.sh: fuzz_config was not built (is tests/fuzz added with EH_FUZZ=ON?)" >&2
    exit 2
fi

corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus"
rm -rf "$artifacts"
mkdir -p "$artifacts"
cp -f "$seeds"/* "$corpus"/

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

log="$build/fuzz.log"
status=0
"$fuzzer" "$corpus" \
    -dict="$dict" \
    -max_total_time="$seconds" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -max_len=65536 \
    -print_final_stats=1 \
    -artifact_prefix="$artifacts/" \
    >"$log" 2>&1 || status=$?

echo "fuzz.sh: $(grep -E '^#[0-9]+[[:space:]]+INITED' "$log" | tail -n 1)"
echo "fuzz.sh: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)"
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
    "$log" | sed 's/^/fuzz.sh: /' || true

findings="$(find "$artifacts" -type f | wc -l)"
if [[ $status -ne 0 || $findings -ne 0 ]]; then
    echo "fuzz.sh: FAILED (exit $status, $findings finding(s) in $artifacts); log: $log" >&2
    grep -E 'ERROR:|SUMMARY:|Test unit written|fuzz_config:' "$log" >&2 || tail -n 40 "$log" >&2
    exit 1
fi
echo "fuzz.sh: no findings in ${seconds}s; corpus: $(find "$corpus" -type f | wc -l) inputs"
