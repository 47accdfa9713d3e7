#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Runs the libFuzzer target fuzz_config for a bounded time on the seed
# corpus and what earlier runs found. Any finding (crash, leak, timeout,
# out-of-memory) fails the run and leaves its input in
# BUILD_DIR/fuzz-artifacts/; the fuzzer's own log is BUILD_DIR/fuzz.log.
# The sanitizers' options come from the fuzz test preset.
#
#   tests/fuzz/run.sh FUZZER BUILD_DIR SECONDS
set -euo pipefail

fuzzer=$1
build=$2
seconds=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus"
rm -rf "$artifacts"
mkdir -p "$artifacts"
cp -f "$here/corpus"/* "$corpus"/

log="$build/fuzz.log"
status=0
"$fuzzer" "$corpus" \
    -dict="$here/xml.dict" \
    -max_total_time="$seconds" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -max_len=65536 \
    -print_final_stats=1 \
    -artifact_prefix="$artifacts/" \
    >"$log" 2>&1 || status=$?

echo "fuzz: $(grep -E '^#[0-9]+[[:space:]]+INITED' "$log" | tail -n 1)"
echo "fuzz: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)"
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
    "$log" | sed 's/^/fuzz: /' || true

findings="$(find "$artifacts" -type f | wc -l)"
if [[ $status -ne 0 || $findings -ne 0 ]]; then
    echo "fuzz: FAILED (exit $status, $findings finding(s) in $artifacts); log: $log" >&2
    grep -E 'ERROR:|SUMMARY:|Test unit written|fuzz_config:' "$log" >&2 || tail -n 40 "$log" >&2
    exit 1
fi
echo "fuzz: no findings in ${seconds}s; corpus: $(find "$corpus" -type f | wc -l) inputs"
