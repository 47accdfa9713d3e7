#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Fails when a configured build, or a program the tests start, uses a file of a
# Debian package that scripts/setup.sh does not install. A machine that has
# every package already builds and tests fine without them, so only this check
# sees a list that a new machine would find short.
#
#   scripts/check-packages.sh [--setup FILE] [--list demo|test] BUILD_DIR...
#
# Looked at: every package configuration folder (*_DIR) and program or file
# (FILEPATH) in BUILD_DIR/CMakeCache.txt, every file under /usr that the
# build's Ninja files (or top Makefiles) name, and every program or file listed in
# scripts/needs/<list>.txt (for the test list, demo.txt as well; a * in a path
# matches each release's version). A file is covered when its package is in the list or is installed
# with one that is (dependencies, as apt-get --no-install-recommends takes
# them), or is part of every Debian base system.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
setup="$root/scripts/setup.sh"
list=test
builds=()
while [ $# -gt 0 ]; do
    case "$1" in
        --setup) setup=$2; shift 2 ;;
        --list) list=$2; shift 2 ;;
        *) builds+=("$1"); shift ;;
    esac
done

mapfile -t listed < <(bash "$setup" --list "$list")
# What installing the list brings along.
mapfile -t covered < <(apt-cache depends --recurse --installed --no-recommends --no-suggests \
    --no-conflicts --no-breaks --no-replaces --no-enhances "${listed[@]}" 2>/dev/null \
    | grep -v '^ ' | sed 's/:.*//' | sort -u)
# Every Debian system has the required packages (debootstrap's minimal base).
mapfile -t base < <(dpkg-query -W -f='${Package} ${Priority} ${Essential}\n' \
    | awk '$2 == "required" || $3 == "yes" { print $1 }')
declare -A is_covered=()
for p in "${listed[@]}" "${covered[@]}" "${base[@]}"; do is_covered[$p]=1; done

# used[path]=why
declare -A used=()
for build in "${builds[@]}"; do
    cache="$build/CMakeCache.txt"
    [ -f "$cache" ] || { echo "check-packages: $cache does not exist (configure first)" >&2; exit 2; }
    src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    bin=$(cd "$build" && pwd)
    while IFS='=' read -r key value; do
        case "$value" in /*) ;; *) continue ;; esac
        case "$value" in "$src"/* | "$bin"/* | "$src" | "$bin") continue ;; esac
        [ "${key##*:}" = INTERNAL ] && continue
        [ -e "$value" ] || continue
        used[$value]="${key%%:*} in $cache"
    done < <(grep -E '^[A-Za-z0-9_.+-]+:(PATH|FILEPATH)=' "$cache" | grep -v '^CMAKE_INSTALL_PREFIX')
    # What the generator's files run: Ninja's, or the Makefiles of CMake's
    # default generator.
    for rules in "$build"/*.ninja "$build"/CMakeFiles/*.ninja "$build"/Makefile \
        "$build"/CMakeFiles/Makefile2; do
        [ -f "$rules" ] || continue
        while read -r path; do
            [ -f "$path" ] && used[$path]="named in $rules"
        done < <(grep -ohE '/usr/[A-Za-z0-9_.+/-]+' "$rules" | sort -u)
    done
done
needs=("$root/scripts/needs/demo.txt")
[ "$list" = test ] && needs+=("$root/scripts/needs/test.txt")
for runtime in "${needs[@]}"; do
    while read -r entry package _; do
        case "$entry" in '' | '#'*) continue ;; esac
        # A path with a * stands for each release's own version of it (the
        # compiler's in its folder name): every file it matches is used.
        paths=()
        if [[ $entry == /* ]]; then
            mapfile -t paths < <(compgen -G "$entry" || true)
        else
            paths=("$(command -v "$entry" || true)")
        fi
        if [ -z "${paths[0]:-}" ] || [ ! -e "${paths[0]}" ]; then
            echo "check-packages: $(basename "$runtime") needs '$entry' (Debian package $package) and this machine has none; '$(basename "$setup") $list' does not install it" >&2
            exit 1
        fi
        for path in "${paths[@]}"; do
            used[$path]="needed at run time ($(basename "$runtime"))"
        done
    done < "$runtime"
done

# The packages that own each path, asked of dpkg in one go: the path as
# given, resolved (alternatives), and under /bin or /lib, where Debian
# registers the files of the merged /usr. Several used paths may resolve to
# one file (gmake and make), so a candidate keeps every path it stands for,
# one a line.
declare -A owners_of=()
declare -A candidates=()
for path in "${!used[@]}"; do
    for p in "$path" "$(readlink -f "$path")"; do
        for c in "$p" $(case "$p" in /usr/bin/* | /usr/sbin/* | /usr/lib/*) echo "${p#/usr}" ;; esac); do
            case $'\n'"${candidates[$c]:-}"$'\n' in *$'\n'"$path"$'\n'*) ;; *)
                candidates[$c]="${candidates[$c]:+${candidates[$c]}$'\n'}$path" ;;
            esac
        done
    done
done
while IFS= read -r line; do
    pkgs=${line%%: /*}
    file=/${line#*: /}
    [ -n "${candidates[$file]:-}" ] || continue
    pkgs=$(echo "$pkgs" | tr ',' ' ' | sed 's/:[a-z0-9]*//g')
    while IFS= read -r path; do
        owners_of[$path]="${owners_of[$path]:-} $pkgs"
    done <<< "${candidates[$file]}"
done < <(dpkg -S "${!candidates[@]}" 2>/dev/null | grep -v '^diversion by')

failures=0
declare -A reported=()
for path in "${!used[@]}"; do
    read -r -a owners <<< "${owners_of[$path]:-}"
    if [ ${#owners[@]} -eq 0 ]; then
        echo "check-packages: $path (${used[$path]}) belongs to no Debian package; a new machine will not have it" >&2
        failures=$((failures + 1))
        continue
    fi
    ok=0
    for o in "${owners[@]}"; do [ -n "${is_covered[$o]:-}" ] && ok=1; done
    if [ $ok -eq 0 ] && [ -z "${reported[${owners[0]}]:-}" ]; then
        reported[${owners[0]}]=1
        echo "check-packages: package ${owners[0]} is used ($path, ${used[$path]}) but '$(basename "$setup") $list' does not install it" >&2
        failures=$((failures + 1))
    fi
done
if [ $failures -ne 0 ]; then
    exit 1
fi
echo "check-packages: ${#used[@]} files of the build and the tests, all installed by the '$list' list"
