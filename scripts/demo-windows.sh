#!/usr/bin/env bash
# The demo host for Windows as a user gets it: the installer of
# scripts/package-windows.sh run silently in a new Wine prefix with nothing
# else on it (no WINEPATH, no Qt settings, no drive Z:), into its default
# folder under Program Files; then the installed demo host on Qt's windows
# platform under Xvfb, end to end: the error dialog is shown and
# photographed, then Diagnose is pressed and the report of the installed
# NetTriage it started is read.
#
#   scripts/demo-windows.sh [--docs] [--qt 5|6] [BUILD_DIR]
#       default BUILD_DIR: build-windows (Qt 5) or build-windows-qt6 (Qt 6)
#
# Expects the Windows build of scripts/test-windows.sh in BUILD_DIR (builds
# it when missing, for --qt's major, default 5) and makes the packages; the
# build's own Qt major decides which. The screenshot goes to
# BUILD_DIR/demo-windows.png, and with --docs also to docs/dialog-windows.png,
# which is the Qt 5 package's: the one most users get.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
docs=0
major=5
while [ $# -gt 0 ]; do
    case "$1" in
        --docs) docs=1; shift ;;
        --qt) major=${2:?usage: demo-windows.sh [--docs] [--qt 5|6] [BUILD_DIR]}; shift 2 ;;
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
if [ "$docs" -eq 1 ] && [ "$major" != 5 ]; then
    echo "demo-windows: docs/dialog-windows.png is the Qt 5 package's; $build is a Qt $major build" >&2
    exit 2
fi
cpack_value() { sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$build/CPackConfig.cmake"; }
name=$(cpack_value CPACK_PACKAGE_FILE_NAME)
# The installer of this build: made anew, unless ctest's package_cpack just
# made it (EH_PACKAGES_MADE).
if [ -z "${EH_PACKAGES_MADE:-}" ] || [ ! -f "$build/$name.exe" ]; then
    "$root/scripts/package-windows.sh" "$build"
fi
export LC_ALL=C.UTF-8

. "$root/scripts/wine-env.sh"
eh_wine_bare_prefix "$build/wine-desktop"
drive=$WINEPREFIX/drive_c
cd "$drive"
# Wine has none of Windows' UI fonts; the sans serif of the machine stands
# in for them, as Segoe UI or Tahoma would on Windows.
for face in "Segoe UI" Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "MS Sans Serif"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "DejaVu Sans" /f \
        >/dev/null 2>&1
done
wineserver -w

cp "$build/$name.exe" "$drive/setup.exe"
wine cmd /c 'C:\setup.exe /S' || { echo "demo-windows: the installer failed: exit $?" >&2; exit 1; }
wineserver -w
rm "$drive/setup.exe"
app="$drive/Program Files/$(cpack_value CPACK_PACKAGE_INSTALL_DIRECTORY)"
[ -f "$app/ErrorHandleDemoHost.exe" ] ||
    { echo "demo-windows: the installer put nothing into $app" >&2; exit 1; }

shot=$build/demo-windows.png
report=$drive/demo-windows-report.txt
rm -f "$shot" "$report"
# The sample tool leaves its report where a script can read it: started
# detached, it has no standard output.
export NETTRIAGE_REPORT_FILE
NETTRIAGE_REPORT_FILE=$(eh_wine_c_path "$report")

run() {
    timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
        wine "$app/ErrorHandleDemoHost.exe" "$@" 2> >(
            grep -v -e 'fromWinHICON' -e 'X connection to' >&2)
}

run --screenshot 'C:\demo-windows.png'
mv "$drive/demo-windows.png" "$shot" 2>/dev/null || true
[ "$(od -An -tx1 -N8 "$shot" 2>/dev/null | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    { echo "demo-windows: no PNG was written to $shot" >&2; exit 1; }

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

if [ "$docs" -eq 1 ]; then
    cp "$shot" "$root/docs/dialog-windows.png"
    echo "Written: docs/dialog-windows.png"
fi
