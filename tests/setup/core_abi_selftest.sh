#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The ABI check must pass the library against its own baseline and fail,
# naming the break, against copies of the baseline with one planted: a
# function the library no longer has, a class that was smaller.
#
#   core_abi_selftest.sh SOURCE_DIR LIBRARY BASELINE HEADER...
set -uo pipefail
src=$1 library=$2 baseline=$3
shift 3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name  sed expression planted into the copy  what abidiff must report
rows=(
    "removed-function|s/_ZN6Change11catalogFileERK7QString/_ZN6Change12catalogFilesERK7QString/g|1 Removed function"
    "grown-class|s/(class-decl name='ExtendDialog' size-in-bits=')448'/\\1384'/|type size changed from 384 to 448"
)

passed=0
failed=0
if output=$(bash "$src/scripts/core-abi.sh" check "$library" "$baseline" "$@" 2>&1); then
    echo "PASS: the library keeps its own baseline"
    passed=$((passed + 1))
else
    echo "FAIL: the library against its own baseline: $output"
    failed=$((failed + 1))
fi
for row in "${rows[@]}"; do
    IFS='|' read -r name plant expected <<< "$row"
    copy="$tmp/$name.abi"
    sed -E "$plant" "$baseline" > "$copy"
    if cmp -s "$copy" "$baseline"; then
        echo "FAIL: $name: nothing to plant in $baseline"
        failed=$((failed + 1))
        continue
    fi
    output=$(bash "$src/scripts/core-abi.sh" check "$library" "$copy" "$@" 2>&1)
    status=$?
    if [ $status -ne 0 ] && grep -qF "$expected" <<< "$output" && grep -q 'breaks hosts' <<< "$output"; then
        echo "PASS: $name fails, reporting '$expected'"
        passed=$((passed + 1))
    else
        echo "FAIL: $name (exit $status): $output"
        failed=$((failed + 1))
    fi
done
echo "core_abi_selftest: $passed passed, $failed failed"
[ $failed -eq 0 ]
