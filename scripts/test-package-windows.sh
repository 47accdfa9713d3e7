#!/usr/bin/env bash
# The Windows packages of a build on a machine with nothing else on it: a new
# Wine prefix of its own for each run, without WINEPATH, without Qt settings
# and without drive Z: (the build machine's files), the demo host on Qt's
# windows platform under Xvfb. The folder has a blank, an "&" and a "ü".
#
#   scripts/test-package-windows.sh installer BUILD_DIR
#       silent install into C:\<folder>; the installed Config.xml names the
#       installed NetTriage; the demo host's Diagnose starts it with the code;
#       the start-menu entry and the Add/Remove Programs entry are there; after
#       the uninstaller nothing the installer wrote is left
#   scripts/test-package-windows.sh zip BUILD_DIR
#       unpacked into C:\<folder>: the shipped Config.xml, the dialog shows,
#       Cancel ends with 0, and Diagnose says the tool cannot be started; the
#       example host, cross-built against the unpacked SDK
#       (scripts/example-test.sh --windows), runs there
#
# Both check the deployed tree with scripts/check-deployed.sh first. The
# packages come from scripts/package-windows.sh (cpack in BUILD_DIR).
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

name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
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
    for file in platforms/qwindows.dll styles/qwindowsvistastyle.dll qt.conf; do
        [ -f "$1/$file" ] || fail "the deployed tree has no $file"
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
    # What integrators build against is the ZIP's alone.
    [ ! -e "$app/include" ] && [ ! -e "$app/lib" ] || fail "the installer carries the SDK"

    config=$app/plugins/ErrorHandleUIPlugin/Config.xml
    expected="<NetTriagePath>$(sed 's/&/\&amp;/g' <<<"$target")\\NetTriage.exe</NetTriagePath>"
    text=$(iconv -f UTF-16 -t UTF-8 "$config") || fail "$config is not UTF-16: $(od -c "$config" | head -3)"
    grep -qF "$expected" <<<"$text" || fail "$config does not name the installed NetTriage: $text"
    # The reader of the plugin gets the same as any XML reader.
    grep -q 'encoding="UTF-16"' <<<"$text" || fail "$config does not declare its encoding: $text"

    link=$(find "$drive" -name 'ErrorHandle Demo Host.lnk' -print -quit)
    [ -n "$link" ] || fail "no start-menu entry for the demo host"
    key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ErrorHandleUIPlugin'
    # Exported, the value keeps every letter (reg writes UTF-16); on a pipe it
    # would come in the console's code page.
    wine reg export "$key" 'C:\uninstall.reg' >/dev/null 2>&1 || fail "no Add/Remove Programs entry $key"
    uninstaller=$(iconv -f UTF-16 -t UTF-8 "$drive/uninstall.reg" | tr -d '\r' |
        sed -n 's/^"UninstallString"="\(.*\)"$/\1/p' | sed 's/\\\\/\\/g; s/\\"/"/g')
    rm "$drive/uninstall.reg"
    [ "$uninstaller" = "\"$target\\Uninstall.exe\"" ] ||
        fail "Add/Remove Programs names no uninstaller in $target: '$uninstaller'"
    echo "test-package-windows installer: Config.xml names $target\\NetTriage.exe; start menu: ${link#"$drive"/}"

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

    # The SDK an integrator builds against: the example host, cross-built
    # against the unpacked ZIP alone, runs from its folder once Config.xml
    # names the tool there, as the integrator's installer would write it.
    for file in include/IUIPlugin.h include/CommonUtils.h include/core_export.h lib/libcore.dll.a \
        lib/cmake/ErrorHandleUIPlugin/ErrorHandleUIPluginConfig.cmake; do
        [ -f "$app/$file" ] || fail "the ZIP has no $file"
    done
    EH_WINDOWS_QT=${EH_WINDOWS_QT:-$(sed -n 's/^EH_WINDOWS_QT:[A-Z]*=//p' "$build/CMakeCache.txt")}
    export EH_WINDOWS_QT
    bash "$root/scripts/example-test.sh" --windows "$app" "$build/package-test-$mode/example" ||
        fail "the example host did not build against the ZIP"
    tool="$(eh_wine_c_path "$app")\\NetTriage.exe"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<Config><NetTriagePath>%s</NetTriagePath></Config>\n' \
        "$(sed 's/&/\&amp;/g' <<<"$tool")" >"$app/plugins/ErrorHandleUIPlugin/Config.xml"
    rm -f "$report_file"
    timeout 120 wine "$app/ErrorHandleExampleHost.exe" --press diagnose >"$out" 2>&1 ||
        fail "the example host: exit $?: $(cat "$out")"
    for line in 'The error dialog is up.' 'The user asked for a diagnosis.' \
        'Diagnose: the diagnostic tool started.'; do
        tr -d '\r' <"$out" | grep -qxF "$line" || fail "the example host: no line '$line': $(cat "$out")"
    done
    for _ in $(seq 1 100); do
        [ -s "$report_file" ] && break
        sleep 0.2
    done
    grep -q '^Error 691' "$report_file" 2>/dev/null ||
        fail "the example host's Diagnose started no NetTriage: $(cat "$report_file" 2>/dev/null)"
    echo "test-package-windows zip: the example host built against the ZIP; its worker's 691 showed, Diagnose started NetTriage"
fi
wineserver -k 2>/dev/null || true
echo "test-package-windows $mode: passed"
