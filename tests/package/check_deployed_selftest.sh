#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# scripts/check-deployed.sh must pass the tree `cmake --install` gives, and
# fail, naming the DLL, for a copy of it that lacks one.
#
#   check_deployed_selftest.sh SOURCE_DIR BUILD_DIR QT_MAJOR
set -uo pipefail
src=$1
build=$2
major=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

app="$tmp/Link & Harbor ü"
cmake --install "$build" --prefix "$app" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }

passed=0
failed=0
if output=$(bash "$src/scripts/check-deployed.sh" "$app" 2>&1); then
    echo "PASS: the installed tree: $output"
    passed=$((passed + 1))
else
    echo "FAIL: the installed tree: $output"
    failed=$((failed + 1))
fi
# One of each kind: MinGW's runtime that only other DLLs import, a Qt DLL,
# our own library.
for dll in libwinpthread-1.dll "Qt${major}Gui.dll" core.dll; do
    copy="$tmp/without-$dll"
    cp -a "$app" "$copy"
    rm "$copy/$dll"
    output=$(bash "$src/scripts/check-deployed.sh" "$copy" 2>&1)
    status=$?
    if [ $status -ne 0 ] && grep -q "imports $dll, which is neither" <<<"$output"; then
        echo "PASS: without $dll: $(head -1 <<<"$output")"
        passed=$((passed + 1))
    else
        echo "FAIL: without $dll (exit $status): $output"
        failed=$((failed + 1))
    fi
    rm -rf "$copy"
done
echo "check_deployed_selftest: $passed passed, $failed failed"
[ $failed -eq 0 ]
