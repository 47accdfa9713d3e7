#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# What Windows shows of the PE files of the packages, read with
# pe_resources.py.
#
#   check_resources.sh files SOURCE_DIR BUILD_DIR VERSION PRODUCT VENDOR OURS...
#       the files of the ZIP: each file we build carries the version resource
#       of the project's version, with the build's Qt major in its
#       description; each program is a GUI program; the programs carry the
#       project's icon. OURS: the file names of the programs and DLLs the
#       project builds.
#   check_resources.sh installer SOURCE_DIR BUILD_DIR VERSION PRODUCT VENDOR [EXE...]
#       the installer (default), or the programs named, such as the
#       uninstaller it wrote: the same version resource and the icon; the
#       installer's pages show our branding line
#
# In both, every version resource's Translation names the language and
# code page of its string table: readers that look the strings up through
# it find nothing otherwise.
set -euo pipefail
mode=$1 root=$2 build=$3 version=$4 product=$5 vendor=$6
shift 6
reader=$root/tests/package/pe_resources.py
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
major=$(sed -n 's/^EH_QT_MAJOR:[A-Z]*=//p' "$build/CMakeCache.txt")
icon_sizes="16 24 32 48 256"
failed=0
fail() {
    echo "check_resources $mode: $*" >&2
    failed=1
}

# The version in the fixed part has four numbers.
fixed=$version
while [ "$(tr -cd . <<<"$fixed" | wc -c)" -lt 3 ]; do fixed=$fixed.0; done

values=
# field FILE KEY: the first value the reader printed for FILE; fields: all.
field() {
    awk -F '\t' -v f="$1" -v k="$2" '$1 == f && $2 == k { print $3; exit }' <<<"$values"
}
fields() {
    awk -F '\t' -v f="$1" -v k="$2" '$1 == f && $2 == k { print $3 }' <<<"$values" | sort -u | paste -sd ' '
}

# The version resource of one of our files, installers included.
check_version() {
    local path=$1 key
    for key in FileVersion ProductVersion; do
        [ "$(field "$path" $key)" = "$version" ] || fail "$path: $key '$(field "$path" $key)', not $version"
    done
    [ "$(field "$path" fixed-version)" = "$fixed" ] ||
        fail "$path: FILEVERSION '$(field "$path" fixed-version)', not $fixed"
    [ "$(field "$path" ProductName)" = "$product" ] || fail "$path: ProductName '$(field "$path" ProductName)'"
    [ "$(field "$path" CompanyName)" = "$vendor" ] || fail "$path: CompanyName '$(field "$path" CompanyName)'"
    [ -n "$(field "$path" LegalCopyright)" ] || fail "$path: no LegalCopyright"
    [[ "$(field "$path" FileDescription)" == *"Qt $major"* ]] ||
        fail "$path: FileDescription '$(field "$path" FileDescription)' does not name Qt $major"
}

# Every file with a version resource: its Translation and its string
# tables name the same pairs.
check_translations() {
    local path tables translations
    for path in $(cut -f1 <<<"$values" | sort -u); do
        tables=$(fields "$path" string-table)
        translations=$(fields "$path" translation)
        [ -n "$tables$translations" ] || continue
        [ "$tables" = "$translations" ] ||
            fail "$path: the Translation names '$translations', the string tables are '$tables'"
    done
}

if [ "$mode" = files ]; then
    ours=("$@")
    work=$build/package-test-resources
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && cmake -E tar xf "$build/$name.zip")
    tree=$work/$name
    [ -d "$tree" ] || { echo "check_resources: the ZIP has no $name/" >&2; exit 1; }
    values=$(cd "$tree" && find . -iname '*.exe' -o -iname '*.dll' | sort | sed 's|^\./||' |
        xargs -d '\n' /usr/bin/python3 "$reader")

    for file in "${ours[@]}"; do
        path=$(cd "$tree" && find . -name "$file" | sed 's|^\./||')
        [ -n "$path" ] || { fail "$file is not in the package"; continue; }
        check_version "$path"
        [ "$(field "$path" OriginalFilename)" = "$file" ] ||
            fail "$path: OriginalFilename '$(field "$path" OriginalFilename)'"
        [ -n "$(field "$path" InternalName)" ] || fail "$path: no InternalName"
        case "$file" in
            *.exe)
                [ "$(field "$path" icons)" = "$icon_sizes" ] ||
                    fail "$path: icon sizes '$(field "$path" icons)', not $icon_sizes"
                ;;
        esac
    done
    check_translations

    # Every program of the package opens no console window of its own.
    while IFS=$'\t' read -r path key value; do
        [ "$key" = subsystem ] || continue
        case "$path" in
            *.exe) [ "$value" = "Windows GUI" ] || fail "$path: subsystem $value, not Windows GUI" ;;
        esac
    done <<<"$values"

    # What the others carry, for the log.
    for path in $(cut -f1 <<<"$values" | sort -u); do
        printf 'check_resources: %-48s %-12s %s\n' "$path" "$(field "$path" subsystem | tr -d ' ')" \
            "$(field "$path" FileVersion || true)"
    done
    [ "$failed" -eq 0 ] || exit 1
    echo "check_resources files: ${#ours[@]} files of ours carry version $version and Qt $major; every program is a GUI program; the programs carry the icon"
elif [ "$mode" = installer ]; then
    programs=("$@")
    [ ${#programs[@]} -gt 0 ] || programs=("$build/$name.exe")
    values=$(/usr/bin/python3 "$reader" "${programs[@]}")
    for path in "${programs[@]}"; do
        check_version "$path"
        [ "$(field "$path" icons)" = "$icon_sizes" ] ||
            fail "$(basename "$path"): icon sizes '$(field "$path" icons)', not $icon_sizes"
        echo "check_resources installer: $(basename "$path"): $(field "$path" FileDescription), $(field "$path" FileVersion), $(fields "$path" translation)"
    done
    check_translations

    # The line at the foot of the installer's pages, from the script CPack
    # wrote for it.
    script=$(find "$build/_CPack_Packages" -path '*/NSIS/project.nsi' -print -quit)
    [ -n "$script" ] || { echo "check_resources: no NSIS script below $build/_CPack_Packages" >&2; exit 1; }
    branding=$(sed -n 's|^ *BrandingText *\(/TRIM[A-Z]* *\)\{0,1\}\(.*\)$|\2|p' "$script" | tr -d '"')
    [[ "$branding" == "$vendor $product $version "*"Qt $major"* ]] ||
        fail "the installer's branding line is '$branding', not ours"
    [ "$failed" -eq 0 ] || exit 1
    echo "check_resources installer: ${#programs[@]} programs carry version $version and Qt $major; the pages say '$branding'"
else
    echo "check_resources: unknown mode '$mode' (files or installer)" >&2
    exit 2
fi
