#!/usr/bin/env bash
# The Windows packages of a build on a machine with nothing else on it: a new
# Wine prefix of its own for each run, without WINEPATH, without Qt settings
# and without drive Z: (the build machine's files), the demo host on Qt's
# windows platform under Xvfb. The folder has a blank, an "&" and a "ü".
#
#   scripts/test-package-windows.sh installer BUILD_DIR
#       silent install into C:\<folder>; the installed Config.xml names the
#       installed NetTriage; the demo host's Diagnose starts it with the code;
#       the start-menu entry and the Add/Remove Programs entry are there, both
#       naming the build's Qt major; after the uninstaller nothing the
#       installer wrote is left
#   scripts/test-package-windows.sh zip BUILD_DIR
#       unpacked into C:\<folder>: the shipped Config.xml, the dialog shows,
#       Cancel ends with 0, and Diagnose says the tool cannot be started
#
# Both check the deployed tree with scripts/check-deployed.sh first, and that
# it holds the Qt of the build's major and none of the other. The packages
# come from scripts/package-windows.sh (cpack in BUILD_DIR); their names and
# entries are read from BUILD_DIR's CPackConfig.cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:?usage: test-package-windows.sh installer|zip BUILD_DIR}
build=$(cd "${2:?usage: test-package-windows.sh installer|zip BUILD_DIR}" && pwd)

# One X server for the whole run.
if [ -z "${EH_PACKAGE_TEST_XVFB:-}" ]; then
    exec env EH_PACKAGE_TEST_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
# Wine takes the command line and file names in the locale's encoding.
export LC_ALL=C.UTF-8

cpack_value() { sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$build/CPackConfig.cmake"; }
name=$(cpack_value CPACK_PACKAGE_FILE_NAME)
major=$(sed -n 's/^EH_QT_MAJOR:[A-Z]*=//p' "$build/CMakeCache.txt")
case "$major" in
    5) other=6 ;;
    6) other=5 ;;
    *) echo "test-package-windows: $build/CMakeCache.txt names no Qt major" >&2; exit 2 ;;
esac
case "$mode" in
    installer) package=$build/$name.exe ;;
    zip) package=$build/$name.zip ;;
    *) echo "test-package-windows: unknown mode '$mode' (installer or zip)" >&2; exit 2 ;;
esac
[ -f "$package" ] || { echo "test-package-windows: $package is missing (scripts/package-windows.sh)" >&2; exit 1; }

fail() {
    echo "test-package-windows $mode: $*" >&2
    wineserver -k 2>/dev/null || true
    exit 1
}

# An integrator tells the packages of the two majors apart by their names.
[[ "$name" == *-qt$major-* ]] || fail "the package name $name does not name Qt $major"

. "$root/scripts/wine-env.sh"
eh_wine_bare_prefix "$build/package-test-$mode/wine"
drive=$WINEPREFIX/drive_c
folder="Link & Harbor ü"
cd "$drive"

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
out=$build/package-test-$mode/host.out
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
}

report_file=$drive/report.txt
export NETTRIAGE_REPORT_FILE
NETTRIAGE_REPORT_FILE=$(eh_wine_c_path "$report_file")

if [ "$mode" = installer ]; then
    before=$(snapshot)
    cp "$package" "$drive/setup.exe"
    app=$drive/$folder
    target=$(eh_wine_c_path "$app")
    # /D= last and unquoted; cmd passes the line on as it is (^& for &).
    start=$SECONDS
    wine cmd /c "C:\\setup.exe /S /D=$(sed 's/&/^\&/g' <<<"$target")" ||
        fail "the installer failed: exit $?"
    wineserver -w
    rm "$drive/setup.exe"
    before=$(grep -vxF './setup.exe' <<<"$before")
    echo "test-package-windows installer: installed into $target in $((SECONDS - start)) s"
    [ -f "$app/ErrorHandleDemoHost.exe" ] || fail "nothing was installed into $app"
    check_tree "$app"

    config=$app/plugins/ErrorHandleUIPlugin/Config.xml
    expected="<NetTriagePath>$(sed 's/&/\&amp;/g' <<<"$target")\\NetTriage.exe</NetTriagePath>"
    text=$(iconv -f UTF-16 -t UTF-8 "$config") || fail "$config is not UTF-16: $(od -c "$config" | head -3)"
    grep -qF "$expected" <<<"$text" || fail "$config does not name the installed NetTriage: $text"
    # The reader of the plugin gets the same as any XML reader.
    grep -q 'encoding="UTF-16"' <<<"$text" || fail "$config does not declare its encoding: $text"

    # The Start-menu entry and the Add/Remove Programs entry name the major.
    entry=$(cpack_value CPACK_PACKAGE_EXECUTABLES)
    entry=${entry#*;}
    [[ "$entry" == *"(Qt $major)"* ]] || fail "the start-menu entry '$entry' does not name Qt $major"
    link=$(find "$drive" -name "$entry.lnk" -print -quit)
    [ -n "$link" ] || fail "no start-menu entry '$entry' for the demo host"
    key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(cpack_value CPACK_PACKAGE_INSTALL_REGISTRY_KEY)"
    # Exported, the value keeps every letter (reg writes UTF-16); on a pipe it
    # would come in the console's code page.
    wine reg export "$key" 'C:\uninstall.reg' >/dev/null 2>&1 || fail "no Add/Remove Programs entry $key"
    exported=$(iconv -f UTF-16 -t UTF-8 "$drive/uninstall.reg" | tr -d '\r')
    rm "$drive/uninstall.reg"
    uninstaller=$(sed -n 's/^"UninstallString"="\(.*\)"$/\1/p' <<<"$exported" | sed 's/\\\\/\\/g; s/\\"/"/g')
    shown=$(sed -n 's/^"DisplayName"="\(.*\)"$/\1/p' <<<"$exported")
    [[ "$shown" == *"(Qt $major)"* ]] || fail "Add/Remove Programs shows '$shown', without Qt $major"
    [ "$uninstaller" = "\"$target\\Uninstall.exe\"" ] ||
        fail "Add/Remove Programs names no uninstaller in $target: '$uninstaller'"
    echo "test-package-windows installer: Config.xml names $target\\NetTriage.exe; start menu: ${link#"$drive"/}; Add/Remove Programs: $shown"

    rm -f "$report_file"
    host "$app" --press diagnose 691 || fail "Diagnose: exit $?: $(cat "$out")"
    grep -q 'the error dialog is up' "$out" || fail "the dialog did not show: $(cat "$out")"
    for _ in $(seq 1 100); do
        [ -s "$report_file" ] && break
        sleep 0.2
    done
    wineserver -k 2>/dev/null || true
    grep -q '^Error 691' "$report_file" 2>/dev/null ||
        fail "the installed NetTriage reported nothing for 691: $(cat "$report_file" 2>/dev/null)"
    echo "test-package-windows installer: Diagnose started the installed NetTriage with 691:"
    sed 's/^/    /' "$report_file"
    rm -f "$report_file"

    # As Add/Remove Programs starts it; silent, it returns at once and
    # goes on from a copy of itself.
    wine "$app/Uninstall.exe" /S || fail "the uninstaller failed: exit $?"
    wineserver -w
    [ ! -e "$app" ] || fail "left after the uninstall: $(cd "$app" && find . | head -20)"
    [ ! -e "$link" ] || fail "the start-menu entry is left: $link"
    wine reg query "$key" >/dev/null 2>&1 && fail "the Add/Remove Programs entry is left: $key"
    left=$(comm -13 <(echo "$before") <(snapshot))
    [ -z "$left" ] || fail "the uninstaller left: $left"
    echo "test-package-windows installer: the uninstaller removed every file, the start-menu entry and the Add/Remove Programs entry"
else
    mkdir -p "$drive/$folder"
    (cd "$drive/$folder" && cmake -E tar xf "$package")
    app=$drive/$folder/$name
    [ -f "$app/ErrorHandleDemoHost.exe" ] || fail "the ZIP has no $name/ErrorHandleDemoHost.exe"
    check_tree "$app"
    cmp -s "$app/plugins/ErrorHandleUIPlugin/Config.xml" "$root/data/Config.xml" ||
        fail "the ZIP's Config.xml is not the shipped one: $(cat "$app/plugins/ErrorHandleUIPlugin/Config.xml")"

    host "$app" --press cancel 691 || fail "Cancel: exit $?: $(cat "$out")"
    grep -q 'the error dialog is up' "$out" || fail "the dialog did not show: $(cat "$out")"
    echo "test-package-windows zip: unpacked into $(eh_wine_c_path "$app"); the dialog showed, Cancel ended with 0"

    # The shipped Config.xml names the host's folder, which is not there.
    status=0
    host "$app" --press diagnose 691 || status=$?
    [ "$status" -eq 1 ] && grep -q 'diagnostic tool was not started' "$out" ||
        fail "Diagnose with the shipped Config.xml: exit $status: $(cat "$out")"
    [ ! -e "$report_file" ] || fail "a NetTriage ran: $(cat "$report_file")"
    echo "test-package-windows zip: Diagnose says the tool cannot be started (exit 1)"
fi
wineserver -k 2>/dev/null || true
echo "test-package-windows $mode: passed"
