#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Fails, naming the DLL, when a deployed Windows application folder lacks
# one: every PE file in the tree (programs, DLLs, Qt's and our plugins) is
# read with MinGW's objdump, and each DLL it imports must be in the folder
# of the programs, where the Windows loader looks, or be part of Windows
# (cmake/windows-system-dlls.txt).
#
#   scripts/check-deployed.sh APP_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
app=${1:?usage: check-deployed.sh APP_DIR}
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null ||
    { echo "check-deployed: $objdump not found (binutils-mingw-w64-x86-64)" >&2; exit 2; }
[ -d "$app" ] || { echo "check-deployed: $app is no folder" >&2; exit 2; }

system=()
while IFS= read -r line; do
    case "$line" in '' | '#'*) continue ;; esac
    system+=(-e "^($line)\$")
done <"$root/cmake/windows-system-dlls.txt"

# What the folder of the programs holds, by lower-case name: Windows matches
# DLL names without regard to case.
declare -A present=()
while IFS= read -r -d '' file; do
    name=${file##*/}
    present[${name,,}]=1
done < <(find "$app" -maxdepth 1 -type f -print0)

files=0
missing=0
while IFS= read -r -d '' file; do
    # Only PE files: MZ at the start.
    [ "$(head -c 2 "$file")" = MZ ] || continue
    files=$((files + 1))
    imports=$("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r')
    while IFS= read -r dll; do
        [ -n "$dll" ] || continue
        lower=${dll,,}
        [ -n "${present[$lower]:-}" ] && continue
        grep -qE "${system[@]}" <<<"$lower" && continue
        echo "check-deployed: ${file#"$app"/} imports $dll, which is neither in $app nor part of Windows" >&2
        missing=$((missing + 1))
    done <<<"$imports"
done < <(find "$app" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | sort -z)

if [ "$files" -eq 0 ]; then
    echo "check-deployed: no program or DLL in $app" >&2
    exit 1
fi
if [ "$missing" -ne 0 ]; then
    exit 1
fi
echo "check-deployed: $files programs and DLLs in $app, every import there or part of Windows"
