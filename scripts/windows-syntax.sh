#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Compiles every unit of the project's own sources for Windows, syntax only,
# with Debian's mingw-w64 cross compiler and the flags CMake records for the
# Linux build (compile_commands.json): code behind Q_OS_WIN is parsed and
# type-checked, and a POSIX call outside a guard is found. Nothing is linked,
# the compiler is not MSVC and the Qt headers are Linux's; docs/windows.md
# says what that leaves open.
#
#   scripts/windows-syntax.sh [BUILD_DIR]      (default: build-winsyntax)
#
# EH_MINGW_CXX names the compiler (default: x86_64-w64-mingw32-g++-posix).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-winsyntax}"
cxx="${EH_MINGW_CXX:-x86_64-w64-mingw32-g++-posix}"
jobs="$(nproc)"

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "windows-syntax: $cxx not found (Debian package g++-mingw-w64-x86-64-posix)" >&2
    exit 2
fi

# The units include their moc output ("tst_core.moc"), so the moc steps run;
# nothing else is built.
cmake -S "$root" --preset release -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mapfile -t autogen < <(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_]*_autogen\): phony$/\1/p')
cmake --build "$build" -j "$jobs" --target "${autogen[@]}" >/dev/null

# One "file<TAB>command" line per unit of our own sources: generated units
# (moc, rcc) live in the build folder and are left out.
list="$build/windows-syntax.units"
cat >"$build/windows-syntax-units.cmake" <<'CMAKE'
file(READ "${db}" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(out "")
foreach(i RANGE ${last})
    string(JSON file GET "${json}" ${i} file)
    string(JSON command GET "${json}" ${i} command)
    string(FIND "${file}" "${build}/" in_build)
    string(FIND "${file}" "${root}/" in_root)
    if(in_root EQUAL 0 AND NOT in_build EQUAL 0)
        string(APPEND out "${file}\t${command}\n")
    endif()
endforeach()
file(WRITE "${list}" "${out}")
CMAKE
cmake -Ddb="$build/compile_commands.json" -Droot="$root" -Dbuild="$build" -Dlist="$list" \
    -P "$build/windows-syntax-units.cmake"

logs="$build/windows-syntax-logs"
rm -rf "$logs"
mkdir -p "$logs"

# The recorded command, for the Windows compiler: the same defines, include
# folders and language flags, Qt's win32-g++ platform headers in place of
# Linux's, no object file.
check_unit() {
    local index="$1" file="$2" command="$3"
    local -a words args
    eval "words=($command)"
    local skip=0 word
    for word in "${words[@]:1}"; do
        if ((skip)); then
            skip=0
            continue
        fi
        case "$word" in
        -o | -MF | -MT | -MQ) skip=1 ;;
        -c | -MD | -MMD | -fPIC) ;;
        */mkspecs/linux-g++) args+=("${word%/linux-g++}/win32-g++") ;;
        "$file") ;;
        *) args+=("$word") ;;
        esac
    done
    if "$cxx" "${args[@]}" -fsyntax-only "$file" >"$logs/$index.log" 2>&1; then
        echo ok >"$logs/$index.status"
    else
        echo failed >"$logs/$index.status"
    fi
}

index=0
files=()
while IFS=$'\t' read -r file command; do
    files+=("$file")
    check_unit "$index" "$file" "$command" &
    index=$((index + 1))
    while (($(jobs -rp | wc -l) >= jobs)); do
        wait -n || true
    done
done <"$list"
wait

passed=0
failed=0
for ((i = 0; i < ${#files[@]}; ++i)); do
    if [[ "$(cat "$logs/$i.status" 2>/dev/null)" == ok ]]; then
        passed=$((passed + 1))
        continue
    fi
    failed=$((failed + 1))
    echo "windows-syntax: FAILED ${files[i]#"$root"/}"
    # The first errors, with the lines that say where they come from.
    grep -m 5 -B 2 -A 3 'error' "$logs/$i.log" | sed 's/^/    /' || head -n 20 "$logs/$i.log" | sed 's/^/    /'
done

echo "windows-syntax: $passed passed, $failed failed"
if ((passed + failed == 0)); then
    echo "windows-syntax: no units found in $build/compile_commands.json" >&2
    exit 1
fi
((failed == 0))
