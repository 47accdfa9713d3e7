#!/usr/bin/env bash
# The demo host for Windows on Qt's own windows platform plugin, under Wine
# and Xvfb, end to end: the error dialog is shown and photographed, then
# Diagnose is pressed and the report of the NetTriage it started is read.
#
#   scripts/demo-windows.sh [--docs] [BUILD_DIR]     (default: build-windows)
#
# Expects the Windows build of scripts/test-windows.sh in BUILD_DIR (builds
# it when missing). The screenshot goes to BUILD_DIR/demo-windows.png, and
# with --docs also to docs/dialog-windows.png.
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

. "$root/scripts/wine-env.sh"
# A prefix of its own: the test prefix names the offscreen platform.
eh_wine_prefix "$build/wine-desktop"
eh_wine_setenv QT_FORCE_STDERR_LOGGING 1
# Wine has none of Windows' UI fonts; the sans serif of the machine stands
# in for them, as Segoe UI or Tahoma would on Windows.
for face in "Segoe UI" Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "MS Sans Serif"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "DejaVu Sans" /f \
        >/dev/null 2>&1
done
wineserver -w
eh_wine_dll_path "$build"

shot=$build/demo-windows.png
report=$build/demo-windows-report.txt
rm -f "$shot" "$report"
# The sample tool leaves its report where a script can read it: started
# detached, it has no standard output.
export NETTRIAGE_REPORT_FILE
NETTRIAGE_REPORT_FILE=$(eh_wine_path "$report")

run() {
    timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
        wine "$build/ErrorHandleDemoHost.exe" -platform windows "$@" 2> >(
            grep -v -e 'fromWinHICON' -e 'X connection to' >&2)
}

run --screenshot "$(eh_wine_path "$shot")"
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
    echo "demo-windows: NetTriage wrote no report to $report" >&2
    exit 1
fi
echo "NetTriage reported:"
sed 's/^/    /' "$report"

if [ "$docs" -eq 1 ]; then
    cp "$shot" "$root/docs/dialog-windows.png"
    echo "Written: docs/dialog-windows.png"
fi
