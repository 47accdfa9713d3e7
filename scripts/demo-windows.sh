#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The demo host for Windows as a user gets it: the installer of
# scripts/package-windows.sh run silently in a new Wine prefix with nothing
# else on it (no WINEPATH, no Qt settings, no drive Z:), into its default
# folder under Program Files; then the installed demo host on Qt's windows
# platform under Xvfb (one server for the whole run, or for each check run
# alone), end to end: the error
# dialog is shown and photographed, then Diagnose is pressed and the report
# of the installed NetTriage it started is read. Then at 125 % and 150 %
# (LogPixels 120 and 144), the installed demo host and the build tree's,
# each checks from its widgets that the dialog shows 691 (and German 718)
# whole.
#
#   scripts/demo-windows.sh [--docs] [--qt 5|6] [BUILD_DIR]
#       default BUILD_DIR: build-windows (Qt 5) or build-windows-qt6 (Qt 6)
#   scripts/demo-windows.sh --check CHECK BUILD_DIR
#       one check alone, as ctest runs each (tests/demohost): install (the
#       installer, into a new prefix, with the packages ctest made), then on
#       what it installed screenshot, diagnose, screenshot-125 (125 %,
#       --check-fit), and the fit table's rows fit:WHERE:DPI:CODE[:LANGUAGE],
#       WHERE installed or build-tree (e.g. fit:build-tree:144:718:de)
#
# Expects the Windows build of scripts/test-windows.sh in BUILD_DIR (builds
# it when missing, for --qt's major, default 5) and makes the packages; the
# build's own Qt major decides which. The screenshots go to
# BUILD_DIR/demo-windows.png and demo-windows-125.png, and with --docs also
# to docs/dialog-windows.png and docs/dialog-windows-125.png, which are the
# Qt 5 package's: the one most users get.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
docs=0
major=5
check=""
while [ $# -gt 0 ]; do
    case "$1" in
        --docs) docs=1; shift ;;
        --qt) major=${2:?usage: demo-windows.sh [--docs] [--qt 5|6] [BUILD_DIR]}; shift 2 ;;
        --check) check=${2:?usage: demo-windows.sh --check CHECK BUILD_DIR}; shift 2 ;;
        *) break ;;
    esac
done
case "$major" in
    5) preset=windows-mingw build=${1:-$root/build-windows} ;;
    6) preset=windows-mingw-qt6 build=${1:-$root/build-windows-qt6} ;;
    *) echo "demo-windows: unknown Qt major '$major' (5 or 6)" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh" test
if [ ! -f "$build/ErrorHandleDemoHost.exe" ]; then
    EH_WINDOWS_QT=$("$root/scripts/windows-qt.sh" "$major" | tail -n 1)
    export EH_WINDOWS_QT
    cmake -S "$root" --preset "$preset" -B "$build" -DEH_WINDOWS_QT="$EH_WINDOWS_QT" >/dev/null
    cmake --build "$build" -j "$(nproc)" >/dev/null
fi
build=$(cd "$build" && pwd)
major=$(sed -n 's/^EH_QT_MAJOR:[A-Z]*=//p' "$build/CMakeCache.txt")
# A build made earlier (by scripts/test.sh) names its Qt for Windows, whose
# DLLs the build tree's demo host runs with.
EH_WINDOWS_QT=${EH_WINDOWS_QT:-$(sed -n 's/^EH_WINDOWS_QT:[A-Z]*=//p' "$build/CMakeCache.txt")}
[ -d "$EH_WINDOWS_QT/bin" ] ||
    { echo "demo-windows: $build names no Qt for Windows (EH_WINDOWS_QT: '$EH_WINDOWS_QT')" >&2; exit 1; }
export EH_WINDOWS_QT
if [ "$docs" -eq 1 ] && [ "$major" != 5 ]; then
    echo "demo-windows: docs/dialog-windows.png is the Qt 5 package's; $build is a Qt $major build" >&2
    exit 2
fi
cpack_value() { sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$build/CPackConfig.cmake"; }
name=$(cpack_value CPACK_PACKAGE_FILE_NAME)
# The installer of this build: made anew, unless ctest's package_cpack just
# made it (EH_PACKAGES_MADE).
if [ -z "$check" ] || [ "$check" = install ] &&
    { [ -z "${EH_PACKAGES_MADE:-}" ] || [ ! -f "$build/$name.exe" ]; }; then
    "$root/scripts/package-windows.sh" "$build"
fi
export LC_ALL=C.UTF-8

. "$root/scripts/wine-env.sh"
installed=$build/wine-desktop
app="$installed/drive_c/Program Files/$(cpack_value CPACK_PACKAGE_INSTALL_DIRECTORY)"
shot=$build/demo-windows.png
shot125=$build/demo-windows-125.png
report=$installed/drive_c/demo-windows-report.txt
# The sample tool leaves its report where a script can read it: started
# detached, it has no standard output.
export NETTRIAGE_REPORT_FILE='C:\demo-windows-report.txt'

run_host() {
    local host=$1
    shift
    timeout 120 wine "$host" "$@" 2> >(grep -v -e 'fromWinHICON' -e 'X connection to' >&2)
}
run() {
    run_host "$app/ErrorHandleDemoHost.exe" "$@"
}

# The prefix the installer made, as it is; the programs end with the script.
use_installed() {
    unset WINEPATH
    export WINEPREFIX=$installed WINEARCH=win64
    [ -f "$app/ErrorHandleDemoHost.exe" ] ||
        { echo "demo-windows: nothing is installed in $app (check install)" >&2; exit 1; }
    cd "$WINEPREFIX/drive_c"
}

# The build tree's demo host, with Qt and the runtime from the build machine.
use_build_tree() {
    eh_wine_prefix "$build/wine-dpi"
    eh_wine_ui_fonts
    eh_wine_dll_path "$build"
}

check_install() {
    eh_wine_bare_prefix "$installed"
    local drive=$WINEPREFIX/drive_c
    cd "$drive"
    eh_wine_ui_fonts
    cp "$build/$name.exe" "$drive/setup.exe"
    wine cmd /c 'C:\setup.exe /S' || { echo "demo-windows: the installer failed: exit $?" >&2; exit 1; }
    wineserver -w
    rm "$drive/setup.exe"
    [ -f "$app/ErrorHandleDemoHost.exe" ] ||
        { echo "demo-windows: the installer put nothing into $app" >&2; exit 1; }
}

check_screenshot() {
    rm -f "$shot" "$WINEPREFIX/drive_c/demo-windows.png"
    run --screenshot 'C:\demo-windows.png'
    mv "$WINEPREFIX/drive_c/demo-windows.png" "$shot" 2>/dev/null || true
    [ "$(od -An -tx1 -N8 "$shot" 2>/dev/null | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        { echo "demo-windows: no PNG was written to $shot" >&2; exit 1; }
}

check_diagnose() {
    rm -f "$report"
    run --press diagnose
    # The tool runs on in its own window: wait for its report, then end the
    # prefix's programs.
    for _ in $(seq 1 100); do
        [ -s "$report" ] && break
        sleep 0.2
    done
    wineserver -k 2>/dev/null || true
    if [ ! -s "$report" ]; then
        echo "demo-windows: the installed NetTriage wrote no report to $report" >&2
        exit 1
    fi
    echo "The installed NetTriage reported:"
    sed 's/^/    /' "$report"
}

# 125 %, as most laptops ship: the demo host turns Qt's scaling on, which
# leaves a ratio of 1 and the fonts at 120 DPI.
check_screenshot_125() {
    rm -f "$shot125" "$WINEPREFIX/drive_c/demo-windows-125.png"
    run --check-fit --screenshot 'C:\demo-windows-125.png'
    mv "$WINEPREFIX/drive_c/demo-windows-125.png" "$shot125" 2>/dev/null || true
    [ -s "$shot125" ] || { echo "demo-windows: no PNG was written to $shot125" >&2; exit 1; }
}

# The host's own check at one DPI that the dialog is whole (--check-fit
# exits 1 when a text is cut); `host` and `where` name what is run, `args`
# the error shown.
check_fit() {
    local host=$1 where=$2 dpi=$3 args=$4 out status=0
    # shellcheck disable=SC2086
    out=$(run_host "$host" --check-fit $args) || status=$?
    if [ "$status" -ne 0 ] || ! grep -q '^Fit:' <<<"$out"; then
        echo "demo-windows: $where at $dpi DPI, $args: the dialog is not whole" \
            "(exit $status): ${out:-no output}" >&2
        exit 1
    fi
    grep '^Fit:' <<<"$out" | sed "s/^/$where, $dpi DPI, $args: /"
}

# The rows of the fit table: each DPI with 691, German 691 and German 718.
fit_dpis="120 144"
fit_cases=("691" "691 --language de" "718 --language de")
check_fit_at() {
    local host=$1 where=$2 dpi args
    for dpi in $fit_dpis; do
        eh_wine_dpi "$dpi"
        for args in "${fit_cases[@]}"; do
            check_fit "$host" "$where" "$dpi" "$args"
        done
    done
}

if [ -n "$check" ]; then
    # One check of the table above, with an X server of its own. Wine's
    # desktop is started first, without this script's handles: left to
    # start with the first window, it would keep the output of a program
    # read below open.
    trap 'wineserver -k 2>/dev/null || true' EXIT
    eh_xvfb_start
    case "$check" in
        install) check_install ;;
        screenshot | diagnose | screenshot-125)
            use_installed
            if [ "$check" = screenshot-125 ]; then eh_wine_dpi 120; else eh_wine_dpi 96; fi
            eh_wine_desktop
            "check_${check//-/_}"
            ;;
        fit:installed:* | fit:build-tree:*)
            IFS=: read -r _ where dpi code language <<<"$check"
            args=$code${language:+ --language $language}
            if [ "$where" = installed ]; then
                use_installed
                host=$app/ErrorHandleDemoHost.exe
            else
                use_build_tree
                host=$build/ErrorHandleDemoHost.exe
                where="build tree"
            fi
            eh_wine_dpi "$dpi"
            eh_wine_desktop
            check_fit "$host" "$where" "$dpi" "$args"
            ;;
        *) echo "demo-windows: unknown check '$check'" >&2; exit 2 ;;
    esac
    exit 0
fi

# Every check in one run, with one X server for every program started.
eh_xvfb_start
check_install
use_installed
check_screenshot
check_diagnose
eh_wine_dpi 120
check_screenshot_125
check_fit_at "$app/ErrorHandleDemoHost.exe" installed
wineserver -k 2>/dev/null || true

use_build_tree
check_fit_at "$build/ErrorHandleDemoHost.exe" "build tree"
eh_wine_dpi 96
wineserver -k 2>/dev/null || true

if [ "$docs" -eq 1 ]; then
    cp "$shot" "$root/docs/dialog-windows.png"
    cp "$shot125" "$root/docs/dialog-windows-125.png"
    echo "Written: docs/dialog-windows.png, docs/dialog-windows-125.png"
fi
