#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The whole test suite under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, in build-asan/: the asan workflow of CMakePresets.json, whose
# test preset holds the sanitizers' options and suppressions. Any error,
# undefined behaviour or leak in our code fails the run; so does a machine
# where LeakSanitizer sees no leak at all (test lsan_active).
#
#   scripts/sanitize.sh      (the same as `cmake --workflow --preset asan`)
#
# CTEST_PARALLEL_LEVEL sets how many tests run at once.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec cmake --workflow --preset asan
