#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Every file of code in the tree names its licence and copyright holder in
# its first lines, as SPDX tags; data files (catalogs, pictures, sample
# Config.xml files, presets) are covered by REUSE.toml.
#
#   scripts/check-spdx.sh [SOURCE_DIR]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files)
else
    mapfile -t files < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f -print | sed 's|^\./||')
fi

missing=0
for f in "${files[@]}"; do
    case "$f" in
        *.cpp | *.h | *.rc.in | *.cmake | *.cmake.in | */CMakeLists.txt | CMakeLists.txt | *.sh | *.py | \
            *.supp | *.dict | *.nsh | .ci/run) ;;
        *) continue ;;
    esac
    [ -f "$f" ] || continue
    head -n 4 "$f" | grep -q 'SPDX-License-Identifier: MIT' &&
        head -n 4 "$f" | grep -q 'SPDX-FileCopyrightText: ' || {
        echo "check-spdx: $f has no SPDX lines at its head" >&2
        missing=$((missing + 1))
    }
done
[ -f REUSE.toml ] || { echo "check-spdx: REUSE.toml is missing" >&2; missing=$((missing + 1)); }
[ "$missing" -eq 0 ] || exit 1
echo "check-spdx: every file of code carries its SPDX lines"
