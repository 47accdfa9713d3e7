#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The package check must fail, naming the package, for a copy of setup.sh that
# lacks one the build or the tests need.
#
#   check_packages_selftest.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# list  removed package  name the check must report. A Qt 6 build is not the
# demo's, so there every row shortens the test list.
major=$(sed -n 's/^EH_QT_MAJOR:[A-Z]*=//p' "$build/CMakeCache.txt")
# Without g++ the check names the package of the compiler the build runs:
# g++-12 on Debian 12, g++-14-x86-64-linux-gnu on Debian 13.
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
gxx=$(dpkg -S "$(readlink -f "$compiler")" 2>/dev/null | sed -n '1s/[:,].*//p')
if [ "${major:-5}" = 6 ]; then
    rows=(
        "test cmake cmake"
        "test ninja-build ninja-build"
        "test g++ $gxx"
        "test qt6-tools-dev qt6-tools-dev"
        "test clang clang"
        "test nsis nsis"
        "test abigail-tools abigail-tools"
    )
else
    rows=(
        "demo cmake cmake"
        "demo ninja-build ninja-build"
        "demo g++ $gxx"
        "demo qttools5-dev qttools5-dev"
        "test clang clang"
        "test nsis nsis"
        "test abigail-tools abigail-tools"
    )
fi

# Without the default clang's runtime the check names the versioned package
# of the libFuzzer it finds (scripts/needs/test.txt matches any version):
# libclang-rt-14-dev on Debian 12, libclang-rt-19-dev on Debian 13.
fuzzer=$(compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' | head -n 1 || true)
if [ -n "$fuzzer" ]; then
    rows+=("test libclang-rt-dev $(dpkg -S "$fuzzer" 2>/dev/null | sed -n '1s/[:,].*//p')")
else
    echo "FAIL: no libFuzzer of clang's on this machine"
    exit 1
fi

# A build made with CMake's default generator runs make, not Ninja; make
# comes with dpkg-dev (the Windows build) whether or not it is named, so there
# is no row to shorten the list by.
if grep -q '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles$' "$build/CMakeCache.txt"; then
    kept=()
    for row in "${rows[@]}"; do
        [[ $row == *" ninja-build ninja-build" ]] || kept+=("$row")
    done
    rows=("${kept[@]}")
fi

passed=0
failed=0
bash "$src/scripts/check-packages.sh" "$build" >/dev/null 2>&1 \
    || { echo "FAIL: the full list does not pass the check"; failed=$((failed + 1)); }
for row in "${rows[@]}"; do
    read -r list package expected <<< "$row"
    copy="$tmp/setup.sh"
    esc=$(printf '%s' "$package" | sed 's/[+.]/\\&/g')
    sed -E "s/(^|[[:space:]])$esc([[:space:]]|$)/\1\2/" "$src/scripts/setup.sh" > "$copy"
    if bash "$copy" --list "$list" | grep -qxF "$package"; then
        echo "FAIL: could not take $package out of the $list list"
        failed=$((failed + 1))
        continue
    fi
    output=$(bash "$src/scripts/check-packages.sh" --setup "$copy" --list "$list" "$build" 2>&1)
    status=$?
    if [ $status -ne 0 ] && grep -q "package $expected is used" <<< "$output"; then
        echo "PASS: without $package the $list list fails, naming $expected"
        passed=$((passed + 1))
    else
        echo "FAIL: without $package (exit $status): $output"
        failed=$((failed + 1))
    fi
done
echo "check_packages_selftest: $passed passed, $failed failed"
[ $failed -eq 0 ]
