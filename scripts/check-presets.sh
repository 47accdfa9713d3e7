#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Every preset in CMakePresets.json parses (the Windows ones included), the
# build and test presets that scripts and docs name are there, and each
# configure preset meant for this system configures, into a throw-away
# folder. The cross builds for Windows need their Qt 5 and Qt 6 (built once
# and cached by scripts/windows-qt.sh).
#
#   scripts/check-presets.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

echo "check-presets: presets"
cmake -S "$root" --list-presets=all >/dev/null
# The build and test presets of docs/windows.md, and the workflows that
# scripts/test.sh runs by name.
listed="$(cd "$root" && cmake --build --list-presets 2>&1; ctest --list-presets 2>&1)" || true
workflows="$(cd "$root" && cmake --workflow --list-presets 2>&1)" || true
for preset in windows-msvc-release multi-release; do
    if [[ "$listed" != *"\"$preset\""* ]]; then
        echo "check-presets: the build and test presets lack $preset:" >&2
        echo "$listed" >&2
        exit 1
    fi
done
for preset in release qt6 multi asan tsan fuzz windows-mingw windows-mingw-qt6; do
    if [[ "$workflows" != *"\"$preset\""* ]]; then
        echo "check-presets: the workflow presets lack $preset:" >&2
        echo "$workflows" >&2
        exit 1
    fi
done
if [ -z "${EH_WINDOWS_QT:-}" ]; then
    EH_WINDOWS_QT=$("$root/scripts/windows-qt.sh" 5 | tail -n 1)
    export EH_WINDOWS_QT
fi
if [ -z "${EH_WINDOWS_QT6:-}" ]; then
    EH_WINDOWS_QT6=$("$root/scripts/windows-qt.sh" 6 | tail -n 1)
    export EH_WINDOWS_QT6
fi
mapfile -t presets < <(cmake -S "$root" --list-presets | sed -n 's/^ *"\([^"]*\)".*/\1/p')
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for preset in "${presets[@]}"; do
    if ! cmake -S "$root" --preset "$preset" -B "$scratch/$preset" >"$scratch/$preset.log" 2>&1; then
        echo "check-presets: preset $preset does not configure:" >&2
        tail -n 20 "$scratch/$preset.log" >&2
        exit 1
    fi
    echo "check-presets: preset $preset configures"
done
