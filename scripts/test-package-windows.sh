#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The Windows packages of a build on a machine with nothing else on it: a new
# Wine prefix of its own for each kind, without WINEPATH, without Qt settings
# and without drive Z: (the build machine's files), the demo host on Qt's
# windows platform under Xvfb. The folder has a blank, an "&" and a "ü".
#
#   scripts/test-package-windows.sh KIND STEP BUILD_DIR
#
# Each step is one check, one ctest test (tests/package/CMakeLists.txt):
# a kind's first step makes its prefix anew in BUILD_DIR/package-test-KIND
# and installs (the fixture's setup), the checks read what it left there,
# and the uninstall, where there is one, closes it. Steps of one kind share
# that prefix and run one at a time; the kinds run side by side.
#
#   packages name          the package's name names the build's Qt major
#   installer install      silent install into C:\<folder>
#     tree                 the deployed tree (below)
#     sdk                  what integrators build against is not there
#     config               Config.xml is UTF-16 and names the installed NetTriage
#     start_menu           the start-menu entry, naming the Qt major, shows
#                          the demo host's icon
#     entry                the one Add/Remove Programs entry: name with the
#                          Qt major, version, publisher, icon, size, uninstaller
#     icons                the demo host and the uninstaller hold every size
#                          of the icon
#     licenses             the licence texts are installed
#     uninstaller_resources  the uninstaller carries the installer's version
#                          resource
#     diagnose             the demo host's Diagnose starts the installed
#                          NetTriage with the code
#     uninstall            nothing the installer wrote is left, files or
#                          registry keys, the vendor's key included
#   zip unpack             unpacked into C:\<folder>
#     tree, licenses       as the installer's
#     no_config            the ZIP carries no Config.xml
#     first_start          the dialog shows, Cancel ends with 0, and the demo
#                          host has written a Config.xml naming the NetTriage
#                          there
#     sdk                  the headers, import library and CMake package
#     example_build        the example host, cross-built against the
#                          unpacked SDK (scripts/example-test.sh --windows)
#     example_run          it runs there: its worker's 691, Diagnose starts
#                          NetTriage
#   zip-diagnose first_start  unpacked into C:\<folder>, the first start of
#                          the demo host presses Diagnose
#     report               NetTriage there reports the 691
#     config               the demo host has written a Config.xml naming it
#   upgrade install_old    an older installer (the same tree packed as
#                          version 0.9.0, with a file the newer one does not
#                          ship) into C:\<folder>
#     old_entry, old_icons   its Add/Remove Programs entry and icons
#     in_place             the build's installer over it
#     in_place_files       exactly the newer package's files
#     in_place_config      a Config.xml written anew
#     in_place_entry, in_place_icons, in_place_start_menu
#                          one entry, the newer version
#     other_folder         the same installer into another folder
#     other_folder_old_removed  the first copy is gone
#     other_folder_files, other_folder_config, other_folder_entry,
#     other_folder_icons, other_folder_start_menu   as in place
#     uninstall            one uninstall leaves nothing but a key of another
#                          package below the vendor's key, which it keeps
#
# The deployed tree passes scripts/check-deployed.sh and holds the Qt of
# the build's major and none of the other. The packages come from
# scripts/package-windows.sh (cpack in BUILD_DIR); their names and entries
# are read from BUILD_DIR's CPackConfig.cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: test-package-windows.sh packages|installer|zip|zip-diagnose|upgrade STEP BUILD_DIR"
kind=${1:?$usage}
step=${2:?$usage}
build=$(cd "${3:?$usage}" && pwd)

# Wine takes the command line and file names in the locale's encoding.
export LC_ALL=C.UTF-8

# What CPack was configured with.
cpack_value() {
    sed -n "s/^set($1 \"\\(.*\\)\")\$/\\1/p" "$build/CPackConfig.cmake"
}
name=$(cpack_value CPACK_PACKAGE_FILE_NAME)
version=$(cpack_value CPACK_PACKAGE_VERSION)
vendor=$(cpack_value CPACK_PACKAGE_VENDOR)
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\'$(cpack_value CPACK_PACKAGE_INSTALL_REGISTRY_KEY)
vendor_key="HKLM\\Software\\$vendor"
major=$(sed -n 's/^EH_QT_MAJOR:[A-Z]*=//p' "$build/CMakeCache.txt")
case "$major" in
    5) other=6 ;;
    6) other=5 ;;
    *) echo "test-package-windows: $build/CMakeCache.txt names no Qt major" >&2; exit 2 ;;
esac
# The Start-menu entry names the major, as the Add/Remove Programs entry does.
start_menu_entry="ErrorHandle Demo Host (Qt $major)"
case "$kind" in
    packages) package= ;;
    installer | upgrade) package=$build/$name.exe ;;
    zip | zip-diagnose) package=$build/$name.zip ;;
    *) echo "test-package-windows: unknown kind '$kind' (packages, installer, zip, zip-diagnose or upgrade)" >&2; exit 2 ;;
esac
[ -z "$package" ] || [ -f "$package" ] ||
    { echo "test-package-windows: $package is missing (scripts/package-windows.sh)" >&2; exit 1; }

# The kind's prefix, and nothing else: the suite's own prefix (WINEPREFIX
# in ctest's environment) is not ours to stop.
work=$build/package-test-$kind
unset WINEPATH
export WINEPREFIX=$work/wine
export WINEARCH=win64
drive=$WINEPREFIX/drive_c
folder="Link & Harbor ü"

stop_wine() {
    [ ! -d "$WINEPREFIX" ] || wineserver -k 2>/dev/null || true
}

fail() {
    echo "test-package-windows $kind $step: $*" >&2
    stop_wine
    exit 1
}

. "$root/scripts/wine-env.sh"

# A step that starts Windows programs: an X server of its own, and the
# prefix's server stopped when the step ends, so that the next step's
# programs find no desktop of an X server gone.
wine_session() {
    trap stop_wine EXIT
    eh_xvfb_start
}

# The prefix the kind's first step made.
use_prefix() {
    [ -d "$drive" ] || fail "no prefix in $WINEPREFIX: the kind's first step has not run"
    cd "$drive"
}

# A new prefix for the kind's first step, and nothing of a run before.
new_prefix() {
    rm -rf --one-file-system "$work"
    mkdir -p "$work"
    eh_wine_bare_prefix "$WINEPREFIX"
    cd "$drive"
}

# What the prefix holds before the install; after the uninstall it must hold
# the same again. Wine's own folder is left out, and of the temporary folder only
# its files count: the uninstaller runs from a copy in ~nsuN.tmp, and the
# emptied folder goes at the next restart, as on Windows.
snapshot() {
    {
        find . \( -path ./windows -o -path './users/*/Temp' \) -prune -o -print
        find ./users/*/Temp -type f
    } 2>/dev/null | sort
}

# The demo host as a user starts it: no Qt settings, Qt's default platform.
# Its output goes to a file: NetTriage, which runs on, holds the host's
# standard handles, so a pipe would not end.
out=$work/host-$step.out
host() {
    local app=$1
    shift
    timeout 120 wine "$app/ErrorHandleDemoHost.exe" "$@" >"$out" 2>&1
}

# Every import there, and the Qt plugins no import names: without the
# platform nothing starts, without the style Qt falls back to another look.
check_tree() {
    bash "$root/scripts/check-deployed.sh" "$1" || fail "the deployed tree lacks a DLL"
    local file
    for file in platforms/qwindows.dll styles/qwindowsvistastyle.dll qt.conf \
        Qt${major}Core.dll Qt${major}Gui.dll Qt${major}Widgets.dll; do
        [ -f "$1/$file" ] || fail "the deployed tree has no $file"
    done
    # The plugins and DLLs of the build's own Qt: one of the other major
    # could not be loaded by them anyway.
    local strays
    strays=$(cd "$1" && find . -iname "Qt${other}*.dll")
    [ -z "$strays" ] || fail "the deployed tree of a Qt $major build holds Qt $other: $strays"
    local plugin
    for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
        x86_64-w64-mingw32-objdump -p "$1/$plugin" | grep -i "DLL Name: Qt${major}Core.dll" >/dev/null ||
            fail "$plugin is not a plugin of Qt $major"
    done
    echo "test-package-windows $kind: the deployed tree in $(eh_wine_c_path "$1") holds every DLL it imports and Qt $major alone"
}

# The installer, silent, into a folder of drive C: (/D= last and unquoted;
# cmd passes the line on as it is, ^& for &).
install() {
    local setup=$1 app=$2 start=$SECONDS
    cp "$setup" "$drive/setup.exe"
    wine cmd /c "C:\\setup.exe /S /D=$(eh_wine_c_path "$app" | sed 's/&/^\&/g')" ||
        fail "the installer $(basename "$setup") failed: exit $?"
    wineserver -w
    rm "$drive/setup.exe"
    echo "test-package-windows $kind: $(basename "$setup") installed into $(eh_wine_c_path "$app") in $((SECONDS - start)) s"
}

# The Add/Remove Programs entry, exported: the value keeps every letter (reg
# writes UTF-16); on a pipe it would come in the console's code page.
entry=
read_entry() {
    local said
    said=$(wine reg export "$key" 'C:\uninstall.reg' /y 2>&1) ||
        fail "no Add/Remove Programs entry $key: exit $?: $said"
    entry=$(iconv -f UTF-16 -t UTF-8 "$drive/uninstall.reg" | tr -d '\r')
    rm "$drive/uninstall.reg"
}
entry_value() {
    sed -n "s/^\"$1\"=\\(.*\\)\$/\\1/p" <<<"$entry" | sed 's/^"\(.*\)"$/\1/; s/\\\\/\\/g; s/\\"/"/g'
}

# The one entry of the package, as Add/Remove Programs shows it: name,
# version, publisher, icon, size and the uninstaller of the folder APP.
check_entry() {
    local app=$1 expected_version=$2 target icon size kib entries
    target=$(eh_wine_c_path "$app")
    entries=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null |
        tr -d '\r' | grep -ci "\\\\Uninstall\\\\${key##*\\}\$" || true)
    [ "$entries" -eq 1 ] || fail "$entries Add/Remove Programs entries named ${key##*\\}, not one"
    read_entry
    [[ "$(entry_value DisplayName)" == *"(Qt $major)"* ]] ||
        fail "Add/Remove Programs shows '$(entry_value DisplayName)', without Qt $major"
    [ "$(entry_value UninstallString)" = "\"$target\\Uninstall.exe\"" ] ||
        fail "Add/Remove Programs names no uninstaller in $target: '$(entry_value UninstallString)'"
    [ "$(entry_value DisplayVersion)" = "$expected_version" ] ||
        fail "Add/Remove Programs shows version '$(entry_value DisplayVersion)', not $expected_version"
    [ "$(entry_value Publisher)" = "$vendor" ] ||
        fail "Add/Remove Programs shows publisher '$(entry_value Publisher)', not $vendor"
    icon=$(entry_value DisplayIcon)
    [ "$icon" = "$target\\ErrorHandleDemoHost.exe" ] || fail "Add/Remove Programs shows the icon of '$icon'"
    size=$(entry_value EstimatedSize)
    kib=$(du -sk --apparent-size "$app" | cut -f1)
    [[ "$size" == dword:* ]] && (( 16#${size#dword:} * 10 > kib * 9 && 16#${size#dword:} * 10 < kib * 11 )) ||
        fail "Add/Remove Programs shows the size '$size', the folder has $kib KiB"
    echo "test-package-windows $kind: Add/Remove Programs: $(entry_value DisplayName), version $expected_version, $vendor, $((16#${size#dword:})) KiB, the icon of $icon"
}

# A program's icon group has every size of the project's icon.
check_icons() {
    local sizes
    sizes=$(/usr/bin/python3 "$root/tests/package/pe_resources.py" "$1" | sed -n 's/^.*\ticons\t//p')
    [ "$sizes" = "16 24 32 48 256" ] || fail "$(basename "$1") has the icon sizes '$sizes'"
}

# The demo host and the uninstaller of the folder APP.
check_program_icons() {
    check_icons "$1/ErrorHandleDemoHost.exe"
    check_icons "$1/Uninstall.exe"
    echo "test-package-windows $kind: the demo host and the uninstaller hold the icon at 16, 24, 32, 48 and 256 px"
}

# The Start-menu entry of the package, wherever the installer put it.
find_link() {
    find "$drive" -name "$start_menu_entry.lnk" -print -quit
}

# The Start-menu entry of the folder APP shows the demo host's icon.
check_start_menu() {
    local app=$1 target icon link
    target=$(eh_wine_c_path "$app")
    link=$(find_link)
    [ -n "$link" ] || fail "no start-menu entry '$start_menu_entry' for the demo host"
    icon=$(/usr/bin/python3 "$root/tests/package/lnk_icon.py" "$link") || fail "cannot read $link"
    [ "$icon" = "$target\\ErrorHandleDemoHost.exe,0" ] ||
        fail "the start-menu entry shows the icon '$icon', not the demo host's"
    echo "test-package-windows $kind: start menu: ${link#"$drive"/}, icon $icon"
}

# Config.xml of the folder APP names its NetTriage.
check_config() {
    local app=$1 target text expected config
    target=$(eh_wine_c_path "$app")
    config=$app/plugins/ErrorHandleUIPlugin/Config.xml
    expected="<NetTriagePath>$(sed 's/&/\&amp;/g' <<<"$target")\\NetTriage.exe</NetTriagePath>"
    text=$(iconv -f UTF-16 -t UTF-8 "$config") || fail "$config is not UTF-16: $(od -c "$config" | head -3)"
    grep -qF "$expected" <<<"$text" || fail "$config does not name the installed NetTriage: $text"
    # The reader of the plugin gets the same as any XML reader.
    grep -q 'encoding="UTF-16"' <<<"$text" || fail "$config does not declare its encoding: $text"
    echo "test-package-windows $kind: Config.xml names $target\\NetTriage.exe"
}

report_file=$drive/report.txt
export NETTRIAGE_REPORT_FILE
NETTRIAGE_REPORT_FILE=$(eh_wine_c_path "$report_file")

# NetTriage, started by a program and running on, writes its report file.
wait_for_report() {
    for _ in $(seq 1 100); do
        [ -s "$report_file" ] && break
        sleep 0.2
    done
}

# The keys below KEY that hold a value or a key, one a line, as reg lists
# them; nothing when KEY is not there.
subkeys() {
    wine reg query "$1" /s 2>/dev/null | tr -d '\r' | grep -i '^HKEY_' || true
}

# The uninstaller, as Add/Remove Programs starts it; silent, it returns at
# once and goes on from a copy of itself. Then nothing the installers wrote
# is left, compared with the prefix before the first install: the vendor's
# key goes with the package's own below it, unless another package keeps a
# key there (KEPT, as reg names it).
uninstall() {
    local app=$1 kept=${2:-} keys link left
    [ -f "$work/before.txt" ] || fail "no listing of the prefix before the install in $work"
    link=$(find_link)
    wine "$app/Uninstall.exe" /S || fail "the uninstaller failed: exit $?"
    wineserver -w
    [ ! -e "$app" ] || fail "left after the uninstall: $(cd "$app" && find . | head -20)"
    [ -z "$(find_link)" ] || fail "the start-menu entry is left: $(find_link)"
    wine reg query "$key" >/dev/null 2>&1 && fail "the Add/Remove Programs entry is left: $key"
    if [ -z "$kept" ]; then
        wine reg query "$vendor_key" >/dev/null 2>&1 && fail "the vendor's key is left: $vendor_key"
    else
        keys=$(subkeys "$vendor_key")
        [ "$keys" = "$kept" ] || fail "left below $vendor_key: '$keys', not '$kept'"
    fi
    wine reg query "HKCU\\Software\\$vendor" >/dev/null 2>&1 && fail "HKCU\\Software\\$vendor is left"
    left=$(comm -13 "$work/before.txt" <(snapshot))
    [ -z "$left" ] || fail "the uninstaller left: $left"
    echo "test-package-windows $kind: the uninstaller removed every file, the start-menu entry${link:+ ${link#"$drive"/}}, the Add/Remove Programs entry and the keys below $vendor_key${kept:+ but '$kept'}"
}

# The licence texts beside the files (tests/package/check_licenses.sh
# compares them with the source).
check_licenses() {
    local file
    for file in LICENSE.txt THIRD-PARTY-NOTICES.txt LICENSES/LGPL-3.0-only.txt LICENSES/GPL-3.0-only.txt \
        LICENSES/GCC-exception-3.1.txt LICENSES/winpthreads.txt LICENSES/qtbase-copyright.txt; do
        [ -s "$1/$file" ] || fail "$file is not in $(eh_wine_c_path "$1")"
    done
    echo "test-package-windows $kind: the licence texts are in $(eh_wine_c_path "$1")"
}

# What the build's installer holds, as CPack staged it, and its uninstaller.
shipped_files() {
    local staged
    staged=$(find "$build/_CPack_Packages" -mindepth 3 -maxdepth 3 -type d -path "*/NSIS/$name" -print -quit)
    [ -n "$staged" ] || fail "no staged tree of $name below $build/_CPack_Packages"
    (cd "$staged" && find . -type f && echo ./Uninstall.exe) | sort
}

# The folder APP holds what the build's installer ships and nothing else.
check_shipped() {
    local app=$1 shipped installed
    shipped=$(shipped_files)
    installed=$( (cd "$app" && find . -type f) | sort)
    [ "$installed" = "$shipped" ] ||
        fail "the folder $(eh_wine_c_path "$app") is not the newer package: $(diff <(echo "$shipped") <(echo "$installed") | grep '^[<>]')"
    echo "test-package-windows $kind: $(eh_wine_c_path "$app") holds the newer package's files, and only those"
}

# The ZIP unpacked into C:\<folder> of a new prefix.
unpack() {
    new_prefix
    mkdir -p "$drive/$folder"
    (cd "$drive/$folder" && cmake -E tar xf "$package")
    [ -f "$app/ErrorHandleDemoHost.exe" ] || fail "the ZIP has no $name/ErrorHandleDemoHost.exe"
}

# The demo host's Config.xml of an unpacked ZIP names the NetTriage there.
check_written_config() {
    grep -qF "<NetTriagePath>$(sed 's/&/\&amp;/g' <<<"$tool")</NetTriagePath>" "$config" ||
        fail "$1 wrote no Config.xml naming $tool: $(cat "$config" 2>/dev/null)"
    echo "test-package-windows $kind: $1 wrote a Config.xml naming $tool"
}

case "$kind" in
    installer | upgrade) app=$drive/$folder ;;
    zip | zip-diagnose)
        app=$drive/$folder/$name
        config=$app/plugins/ErrorHandleUIPlugin/Config.xml
        tool="$(eh_wine_c_path "$app")\\NetTriage.exe"
        ;;
esac
old_version=0.9.0
stale=plugins/ErrorHandleUIPlugin/translations/ErrorHandleUIPlugin_fr.qm
other_app="$drive/Other Folder"

case "$kind:$step" in
    packages:name)
        # An integrator tells the packages of the two majors apart by their names.
        [[ "$name" == *-qt$major-* ]] || fail "the package name $name does not name Qt $major"
        echo "test-package-windows: $name names Qt $major"
        ;;

    installer:install)
        wine_session
        new_prefix
        snapshot >"$work/before.txt"
        install "$package" "$app"
        [ -f "$app/ErrorHandleDemoHost.exe" ] || fail "nothing was installed into $app"
        ;;
    installer:tree | zip:tree)
        use_prefix
        check_tree "$app"
        ;;
    installer:sdk)
        use_prefix
        # What integrators build against is the ZIP's alone.
        [ ! -e "$app/include" ] && [ ! -e "$app/lib" ] || fail "the installer carries the SDK"
        echo "test-package-windows $kind: no include or lib folder was installed"
        ;;
    installer:config)
        use_prefix
        check_config "$app"
        ;;
    installer:start_menu)
        use_prefix
        check_start_menu "$app"
        ;;
    installer:entry)
        use_prefix
        wine_session
        check_entry "$app" "$version"
        ;;
    installer:icons)
        use_prefix
        check_program_icons "$app"
        ;;
    installer:licenses | zip:licenses)
        use_prefix
        check_licenses "$app"
        ;;
    installer:uninstaller_resources)
        use_prefix
        bash "$root/tests/package/check_resources.sh" installer "$root" "$build" "$version" \
            "$(cpack_value CPACK_PACKAGE_NAME)" "$vendor" "$app/Uninstall.exe" ||
            fail "the uninstaller's version resource"
        ;;
    installer:diagnose)
        use_prefix
        wine_session
        rm -f "$report_file"
        host "$app" --press diagnose 691 || fail "Diagnose: exit $?: $(cat "$out")"
        grep -q 'the error dialog is up' "$out" || fail "the dialog did not show: $(cat "$out")"
        wait_for_report
        stop_wine
        grep -q '^Error 691' "$report_file" 2>/dev/null ||
            fail "the installed NetTriage reported nothing for 691: $(cat "$report_file" 2>/dev/null)"
        echo "test-package-windows installer: Diagnose started the installed NetTriage with 691:"
        sed 's/^/    /' "$report_file"
        rm -f "$report_file"
        ;;
    installer:uninstall)
        use_prefix
        wine_session
        uninstall "$app"
        ;;

    zip:unpack | zip-diagnose:first_start)
        wine_session
        unpack
        if [ "$kind" = zip-diagnose ]; then
            # As a user who unpacks and runs: the first start, Diagnose.
            rm -f "$report_file"
            host "$app" --press diagnose 691 || fail "Diagnose at the first start: exit $?: $(cat "$out")"
            wait_for_report
        fi
        echo "test-package-windows $kind: unpacked into $(eh_wine_c_path "$app")"
        ;;
    zip:no_config)
        use_prefix
        # Only an installer knows the folder: the ZIP names none.
        [ ! -e "$config" ] || fail "the ZIP carries a Config.xml: $(cat "$config")"
        echo "test-package-windows zip: no Config.xml in the ZIP"
        ;;
    zip:first_start)
        use_prefix
        # What the first start writes is seen only where there was none.
        [ ! -e "$config" ] || fail "a Config.xml is there before the first start: $(cat "$config")"
        wine_session
        host "$app" --press cancel 691 || fail "Cancel: exit $?: $(cat "$out")"
        grep -q 'the error dialog is up' "$out" || fail "the dialog did not show: $(cat "$out")"
        check_written_config "the demo host's first start"
        echo "test-package-windows zip: the dialog showed, Cancel ended with 0"
        ;;
    zip:sdk)
        use_prefix
        for file in include/IUIPlugin.h include/CommonUtils.h include/core_export.h lib/libcore.dll.a \
            lib/cmake/ErrorHandleUIPlugin/ErrorHandleUIPluginConfig.cmake; do
            [ -f "$app/$file" ] || fail "the ZIP has no $file"
        done
        echo "test-package-windows zip: the SDK is there"
        ;;
    zip:example_build)
        # The SDK an integrator builds against: the example host, cross-built
        # against the unpacked ZIP alone.
        use_prefix
        wine_session
        EH_WINDOWS_QT=${EH_WINDOWS_QT:-$(sed -n 's/^EH_WINDOWS_QT:[A-Z]*=//p' "$build/CMakeCache.txt")}
        export EH_WINDOWS_QT
        bash "$root/scripts/example-test.sh" --windows "$app" "$work/example.log" ||
            fail "the example host did not build against the ZIP"
        ;;
    zip:example_run)
        # It runs from its folder once Config.xml names the tool there, as
        # the integrator's installer would write it.
        use_prefix
        [ -f "$app/ErrorHandleExampleHost.exe" ] || fail "no example host in $(eh_wine_c_path "$app")"
        wine_session
        printf '<?xml version="1.0" encoding="UTF-8"?>\n<Config><NetTriagePath>%s</NetTriagePath></Config>\n' \
            "$(sed 's/&/\&amp;/g' <<<"$tool")" >"$config"
        rm -f "$report_file"
        timeout 120 wine "$app/ErrorHandleExampleHost.exe" --press diagnose >"$out" 2>&1 ||
            fail "the example host: exit $?: $(cat "$out")"
        for line in 'The error dialog is up.' 'The user asked for a diagnosis.' \
            'Diagnose: the diagnostic tool started.'; do
            tr -d '\r' <"$out" | grep -qxF "$line" || fail "the example host: no line '$line': $(cat "$out")"
        done
        wait_for_report
        grep -q '^Error 691' "$report_file" 2>/dev/null ||
            fail "the example host's Diagnose started no NetTriage: $(cat "$report_file" 2>/dev/null)"
        echo "test-package-windows zip: the example host built against the ZIP; its worker's 691 showed, Diagnose started NetTriage"
        ;;

    zip-diagnose:report)
        use_prefix
        grep -q '^Error 691' "$report_file" 2>/dev/null ||
            fail "the unpacked NetTriage reported nothing for 691: $(cat "$report_file" 2>/dev/null)"
        echo "test-package-windows zip-diagnose: Diagnose at the first start started the NetTriage in $(eh_wine_c_path "$app") with 691:"
        sed 's/^/    /' "$report_file"
        ;;
    zip-diagnose:config)
        use_prefix
        check_written_config "the demo host's first start"
        ;;

    upgrade:install_old)
        # The older installer: the same tree packed as another version, with a
        # catalog the newer one no longer ships.
        wine_session
        new_prefix
        old=$work/old
        mkdir -p "$old/extra/$(dirname "$stale")"
        echo "a catalog of the older version only" >"$old/extra/$stale"
        defines=()
        for variable in CPACK_PACKAGE_VERSION CPACK_PACKAGE_FILE_NAME CPACK_NSIS_PACKAGE_NAME \
            CPACK_NSIS_DISPLAY_NAME; do
            value=$(cpack_value $variable)
            defines+=(-D "$variable=${value//"$version"/$old_version}")
        done
        start=$SECONDS
        (cd "$build" && cpack -G NSIS -B "$old" "${defines[@]}" \
            -D "CPACK_INSTALLED_DIRECTORIES=$old/extra;.") >"$old/cpack.log" 2>&1 ||
            { tail -20 "$old/cpack.log" >&2; fail "cpack made no installer of version $old_version"; }
        old_package=$old/${name//"$version"/$old_version}.exe
        [ -f "$old_package" ] || fail "cpack made no $old_package"
        echo "test-package-windows upgrade: $(basename "$old_package") made in $((SECONDS - start)) s"
        snapshot >"$work/before.txt"
        install "$old_package" "$app"
        [ -f "$app/$stale" ] || fail "the older installer did not install $stale"
        ;;
    upgrade:old_entry)
        use_prefix
        wine_session
        check_entry "$app" "$old_version"
        ;;
    upgrade:old_icons)
        use_prefix
        check_program_icons "$app"
        ;;
    upgrade:in_place)
        use_prefix
        [ -f "$app/$stale" ] || fail "no older version in $(eh_wine_c_path "$app")"
        # A Config.xml that is not the installer's: the upgrade writes its own.
        echo '<Config/>' >"$app/plugins/ErrorHandleUIPlugin/Config.xml"
        wine_session
        install "$package" "$app"
        ;;
    upgrade:in_place_files)
        use_prefix
        check_shipped "$app"
        ;;
    upgrade:in_place_config)
        use_prefix
        check_config "$app"
        ;;
    upgrade:in_place_entry)
        use_prefix
        wine_session
        check_entry "$app" "$version"
        ;;
    upgrade:in_place_icons)
        use_prefix
        check_program_icons "$app"
        ;;
    upgrade:in_place_start_menu)
        use_prefix
        check_start_menu "$app"
        ;;
    upgrade:other_folder)
        # The same version into another folder: the copy there goes first.
        use_prefix
        [ -f "$app/Uninstall.exe" ] || fail "nothing installed in $(eh_wine_c_path "$app")"
        wine_session
        install "$package" "$other_app"
        ;;
    upgrade:other_folder_old_removed)
        use_prefix
        [ ! -e "$app" ] || fail "the copy in $(eh_wine_c_path "$app") is left: $(cd "$app" && find . | head -20)"
        echo "test-package-windows upgrade: the copy in $(eh_wine_c_path "$app") was removed"
        ;;
    upgrade:other_folder_files)
        use_prefix
        check_shipped "$other_app"
        ;;
    upgrade:other_folder_config)
        use_prefix
        check_config "$other_app"
        ;;
    upgrade:other_folder_entry)
        use_prefix
        wine_session
        check_entry "$other_app" "$version"
        ;;
    upgrade:other_folder_icons)
        use_prefix
        check_program_icons "$other_app"
        ;;
    upgrade:other_folder_start_menu)
        use_prefix
        check_start_menu "$other_app"
        ;;
    upgrade:uninstall)
        use_prefix
        wine_session
        # Another package of the vendor's, such as the other Qt major's.
        wine reg add "$vendor_key\\Another Package" /ve /d 'C:\Another' /f >/dev/null 2>&1 ||
            fail "cannot add a key below $vendor_key"
        uninstall "$other_app" "HKEY_LOCAL_MACHINE\\Software\\$vendor\\Another Package"
        ;;

    *) echo "test-package-windows: the kind $kind has no step '$step'" >&2; exit 2 ;;
esac
stop_wine
echo "test-package-windows $kind $step: passed"
