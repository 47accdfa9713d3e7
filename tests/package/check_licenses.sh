#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Both packages carry the licence texts of everything they hold, beside
# their files, as the source has them, and the installer's licence page
# shows them all.
#
#   check_licenses.sh SOURCE_DIR BUILD_DIR
#
# Read without Wine: the ZIP unpacked, the tree CPack staged for the
# installer (what it packs), and the script CPack wrote for it.
set -euo pipefail
root=$1 build=$2
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
major=$(sed -n 's/^EH_QT_MAJOR:[A-Z]*=//p' "$build/CMakeCache.txt")
failed=0
fail() {
    echo "check_licenses: $*" >&2
    failed=1
}

# Each file a package carries and the source it must equal: the licence
# texts as they are in the source; the notice and Qt's copyright list as
# the build made them.
texts=(
    "LICENSE.txt=$root/LICENSE"
    "LICENSES/LGPL-3.0-only.txt=$root/LICENSES/LGPL-3.0-only.txt"
    "LICENSES/GPL-3.0-only.txt=$root/LICENSES/GPL-3.0-only.txt"
    "LICENSES/GCC-exception-3.1.txt=$root/LICENSES/GCC-exception-3.1.txt"
    "LICENSES/winpthreads.txt=$root/LICENSES/winpthreads.txt"
    "LICENSES/qtbase-copyright.txt=$build/licenses/qtbase-copyright.txt"
    "THIRD-PARTY-NOTICES.txt=$build/licenses/THIRD-PARTY-NOTICES.txt"
)

# A tree holds every text, and each DLL it redistributes is named in the
# notice with its licence.
check_tree() {
    local what=$1 tree=$2 entry file dll
    for entry in "${texts[@]}"; do
        file=${entry%%=*}
        [ -f "$tree/$file" ] || { fail "$what has no $file"; continue; }
        cmp -s "$tree/$file" "${entry#*=}" || fail "$what: $file is not ${entry#*=}"
    done
    [ -f "$tree/THIRD-PARTY-NOTICES.txt" ] || return 0
    for dll in $(cd "$tree" && find . -maxdepth 2 -iname '*.dll' ! -path './plugins/*' | sed 's|^\./||'); do
        case "$dll" in core.dll) continue ;; esac
        grep -qF "$dll" "$tree/THIRD-PARTY-NOTICES.txt" ||
            fail "$what: THIRD-PARTY-NOTICES.txt does not name $dll, which the package carries"
    done
    # Where Qt's source is: the source package and its exact version.
    grep -qE "apt-get source [a-z0-9-]+=$(sed -n 's/^EH_QT_SOURCE_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt" | sed 's/[.+]/\\&/g')\$" \
        "$tree/THIRD-PARTY-NOTICES.txt" || fail "$what: THIRD-PARTY-NOTICES.txt does not say where Qt's source is"
    echo "check_licenses: $what carries ${#texts[@]} licence files"
}

work=$build/package-test-licenses
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$build/$name.zip")
check_tree "the ZIP" "$work/$name"

staged=$(find "$build/_CPack_Packages" -mindepth 3 -maxdepth 3 -type d -path "*/NSIS/$name" -print -quit)
[ -n "$staged" ] || { echo "check_licenses: no staged tree of $name below $build/_CPack_Packages" >&2; exit 1; }
check_tree "the installer" "$staged"

# The installer's licence page: on, and its text holds ours, the notice
# and every licence in full.
script=$(find "$build/_CPack_Packages" -path '*/NSIS/project.nsi' -print -quit)
page=$(sed -n 's/^ *!insertmacro MUI_PAGE_LICENSE *"\(.*\)"$/\1/p' "$script")
if [ -z "$page" ]; then
    fail "the installer has no licence page"
elif [ ! -f "$page" ]; then
    fail "the licence page shows $page, which is not there"
else
    for entry in "${texts[@]}"; do
        file=${entry%%=*}
        [ "$file" = LICENSES/qtbase-copyright.txt ] && continue
        # Each text whole, as one run of the page's lines.
        /usr/bin/python3 -c 'import sys; sys.exit(open(sys.argv[2], encoding="utf-8").read().replace("\r\n", "\n") not in open(sys.argv[1], encoding="utf-8").read().replace("\r\n", "\n"))' \
            "$page" "${entry#*=}" || fail "the licence page lacks $file"
    done
    LC_ALL=C grep -q '[^ -~[:space:]]' "$page" && fail "the licence page has letters beyond ASCII, which NSIS reads in the ANSI code page"
fi
[ "$failed" -eq 0 ] || exit 1
echo "check_licenses: both packages of Qt $major carry the licences of what they ship; the installer's licence page shows them"
