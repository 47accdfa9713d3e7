#!/usr/bin/env bash
# The demo host for Windows as a user gets it: the installer of
# scripts/package-windows.sh run silently in a new Wine prefix with nothing
# else on it (no WINEPATH, no Qt settings, no drive Z:), into its default
# folder under Program Files; then the installed demo host on Qt's windows
# platform under Xvfb, end to end: the error dialog is shown and
# photographed, then Diagnose is pressed and the report of the installed
# NetTriage it started is read.
#
#   scripts/demo-windows.sh [--docs] [BUILD_DIR]     (default: build-windows)
#
# Expects the Windows build of scripts/test-windows.sh in BUILD_DIR (builds
# it when missing) and makes the packages. The screenshot goes to
# BUILD_DIR/demo-windows.png, and with --docs also to docs/dialog-windows.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
docs=0
if [ "${1:-}" = "--docs" ]; then
    docs=1
    shift
fi
build=${1:-$root/build-windows}

"$root/scripts/setup.sh" test
EH_WINDOWS_QT=$("$root/scripts/windows-qt.sh" | tail -n 1)
export EH_WINDOWS_QT
if [ ! -f "$build/ErrorHandleDemoHost.exe" ]; then
    cmake -S "$root" --preset windows-mingw -B "$build" -DEH_WINDOWS_QT="$EH_WINDOWS_QT" >/dev/null
    cmake --build "$build" -j "$(nproc)" >/dev/null
fi
build=$(cd "$build" && pwd)
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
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
app="$drive/Program Files/ErrorHandleUIPlugin"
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
