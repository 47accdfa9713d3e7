#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# A run that cannot see leaks would pass for the wrong reason: LeakSanitizer
# gives up under ptrace (a debugger, strace) and in some containers. Proves,
# with the build's compiler and the suite's sanitizer options, that a leak is
# reported here.
#
#   tests/sanitizer/lsan_active.sh CXX WORK_DIR
set -euo pipefail

cxx=$1
dir=$2
mkdir -p "$dir"
printf '#include <cstdlib>\nvoid* volatile g;\nint main() { g = std::malloc(33); g = nullptr; return 0; }\n' \
    >"$dir/leak.cpp"
"$cxx" -fsanitize=address -g -O0 "$dir/leak.cpp" -o "$dir/leak"
if "$dir/leak" 2>"$dir/leak.log"; then
    echo "lsan_active: LeakSanitizer does not report leaks here; the suite's pass means nothing" >&2
    cat "$dir/leak.log" >&2
    exit 2
fi
if ! grep -q "LeakSanitizer: detected memory leaks" "$dir/leak.log"; then
    echo "lsan_active: the leak probe failed without a leak report:" >&2
    cat "$dir/leak.log" >&2
    exit 2
fi
echo "lsan_active: LeakSanitizer is active"
