#!/usr/bin/env bash
# What Windows shows of the PE files of both packages, read with
# pe_resources.py: each file we build carries the version resource of the
# project's version, each program is a GUI program, and the programs, the
# installer and its uninstaller carry the project's icon.
#
#   check_resources.sh SOURCE_DIR BUILD_DIR VERSION PRODUCT VENDOR OURS...
#
# OURS: the file names of the programs and DLLs the project builds.
set -euo pipefail
root=$1 build=$2 version=$3 product=$4 vendor=$5
shift 5
ours=("$@")
reader=$root/tests/package/pe_resources.py
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
icon_sizes="16 24 32 48 256"
failed=0
fail() {
    echo "check_resources: $*" >&2
    failed=1
}

work=$build/package-test-resources
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$build/$name.zip")
tree=$work/$name
[ -d "$tree" ] || { echo "check_resources: the ZIP has no $name/" >&2; exit 1; }

# The version in the fixed part has four numbers.
fixed=$version
while [ "$(tr -cd . <<<"$fixed" | wc -c)" -lt 3 ]; do fixed=$fixed.0; done

# field FILE KEY: one value the reader printed for FILE.
values=$(cd "$tree" && find . -iname '*.exe' -o -iname '*.dll' | sort | sed 's|^\./||' |
    xargs -d '\n' /usr/bin/python3 "$reader")
field() {
    awk -F '\t' -v f="$1" -v k="$2" '$1 == f && $2 == k { print $3; exit }' <<<"$values"
}

for file in "${ours[@]}"; do
    path=$(cd "$tree" && find . -name "$file" | sed 's|^\./||')
    [ -n "$path" ] || { fail "$file is not in the package"; continue; }
    for key in FileVersion ProductVersion; do
        [ "$(field "$path" $key)" = "$version" ] || fail "$path: $key '$(field "$path" $key)', not $version"
    done
    [ "$(field "$path" fixed-version)" = "$fixed" ] ||
        fail "$path: FILEVERSION '$(field "$path" fixed-version)', not $fixed"
    [ "$(field "$path" ProductName)" = "$product" ] || fail "$path: ProductName '$(field "$path" ProductName)'"
    [ "$(field "$path" CompanyName)" = "$vendor" ] || fail "$path: CompanyName '$(field "$path" CompanyName)'"
    [ "$(field "$path" OriginalFilename)" = "$file" ] ||
        fail "$path: OriginalFilename '$(field "$path" OriginalFilename)'"
    for key in FileDescription InternalName LegalCopyright; do
        [ -n "$(field "$path" $key)" ] || fail "$path: no $key"
    done
    case "$file" in
        *.exe)
            [ "$(field "$path" icons)" = "$icon_sizes" ] ||
                fail "$path: icon sizes '$(field "$path" icons)', not $icon_sizes"
            ;;
    esac
done

# Every program of the package opens no console window of its own.
while IFS=$'\t' read -r path key value; do
    [ "$key" = subsystem ] || continue
    case "$path" in
        *.exe) [ "$value" = "Windows GUI" ] || fail "$path: subsystem $value, not Windows GUI" ;;
    esac
done <<<"$values"

# The installer shows the icon too; its uninstaller is written at install
# time (the package tests install it).
installer_icons=$(/usr/bin/python3 "$reader" "$build/$name.exe" | awk -F '\t' '$2 == "icons" { print $3 }')
[ "$installer_icons" = "$icon_sizes" ] || fail "$name.exe: icon sizes '$installer_icons', not $icon_sizes"

# What the others carry, for the log.
for path in $(cut -f1 <<<"$values" | sort -u); do
    printf 'check_resources: %-48s %-12s %s\n' "$path" "$(field "$path" subsystem | tr -d ' ')" \
        "$(field "$path" FileVersion || true)"
done
[ "$failed" -eq 0 ] || exit 1
echo "check_resources: ${#ours[@]} files of ours carry version $version; every program is a GUI program; the programs and the installer carry the icon"
