#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# A bounded fuzz run of the configuration reader: the fuzz workflow (build-fuzz/,
# clang, AddressSanitizer and UndefinedBehaviorSanitizer on) for SECONDS, and
# what the run found and how fast, from its test's output.
#
#   scripts/fuzz.sh [SECONDS]      (default: EH_FUZZ_SECONDS, or 60)
#
# The same as `EH_FUZZ_SECONDS=SECONDS cmake --workflow --preset fuzz`; the
# run itself is tests/fuzz/run.sh.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
EH_FUZZ_SECONDS="${1:-${EH_FUZZ_SECONDS:-60}}" cmake --workflow --preset fuzz
grep -E '^fuzz: ' "$root/build-fuzz/Testing/Temporary/LastTest.log" || true
