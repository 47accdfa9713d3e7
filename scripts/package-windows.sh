#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Makes the Windows packages of a configured and built windows-mingw build
# with CPack, in BUILD_DIR, and prints their names, sizes and how long each
# took.
#
#   scripts/package-windows.sh [BUILD_DIR]       (default: build-windows)
#
#   <name>-<version>-qt<major>-win64.exe   the installer (NSIS, 64-bit)
#   <name>-<version>-qt<major>-win64.zip   the same tree for integrators
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
[ -f "$build/CPackConfig.cmake" ] ||
    { echo "package-windows: $build has no CPackConfig.cmake (configure the windows-mingw preset)" >&2; exit 2; }
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")

cd "$build"
for generator in NSIS ZIP; do
    case $generator in NSIS) file=$name.exe ;; ZIP) file=$name.zip ;; esac
    rm -f "$file"
    start=${EPOCHREALTIME/./}
    cpack -G "$generator" >"$build/cpack-$generator.log" 2>&1 ||
        { tail -30 "$build/cpack-$generator.log" >&2; exit 1; }
    tenths=$(( (${EPOCHREALTIME/./} - start) / 100000 ))
    [ -f "$file" ] || { echo "package-windows: cpack -G $generator made no $file" >&2; exit 1; }
    bytes=$(stat -c %s "$file")
    printf 'package-windows: %s, %s bytes (%d.%d MiB), cpack -G %s in %d.%d s\n' "$build/$file" \
        "$bytes" $((bytes * 10 / 1048576 / 10)) $((bytes * 10 / 1048576 % 10)) "$generator" \
        $((tenths / 10)) $((tenths % 10))
done
