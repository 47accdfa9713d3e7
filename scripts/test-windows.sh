#!/usr/bin/env bash
# Builds the project for Windows (preset windows-mingw: MinGW-w64 against the
# Qt for Windows of scripts/windows-qt.sh) and runs every suite under Wine
# with ctest, on Qt's offscreen platform; ctest's summary closes the run.
#
#   scripts/test-windows.sh [--qt 5|6] [BUILD_DIR]
#       --qt 5   Qt 5, preset windows-mingw, default BUILD_DIR build-windows
#       --qt 6   Qt 6, preset windows-mingw-qt6, default build-windows-qt6
#
# EH_WINDOWS_TEST_JOBS sets how many tests run at once (default: all cores),
# EH_WINDOWS_TEST_ATTEMPTS how often a failed test runs before it counts as
# failed (default 2; 1 runs each test once).
#
# Wine, loaded far beyond its cores, now and then loses a program while it
# starts it ("Process failed to start: Internal error"); a real Windows does
# not. When the program is the diagnostic tool that the plugin starts, the
# test fails, and nothing in the test may try that start again: it is what
# the test checks. So a failed test runs once more, whole, and counts only if
# it fails again. Its first run stays in the log, marked ***Failed; a fault
# of the plugin fails both runs, and the Linux suites run every test once.
#
# Wine keeps its own environment: variables whose names start with QT_ do not
# reach a Windows program from the Unix one. Qt's settings therefore live in
# the test prefix's registry (HKCU\Environment), where every program of that
# prefix, and each child it starts, finds them as its environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
major=5
if [ "${1:-}" = --qt ]; then
    major=${2:?usage: test-windows.sh [--qt 5|6] [BUILD_DIR]}
    shift 2
fi
case "$major" in
    5) preset=windows-mingw build=${1:-$root/build-windows} ;;
    6) preset=windows-mingw-qt6 build=${1:-$root/build-windows-qt6} ;;
    *) echo "test-windows.sh: unknown Qt major '$major' (5 or 6)" >&2; exit 2 ;;
esac
jobs=$(nproc)
# Tests at once (EH_WINDOWS_TEST_JOBS, default: one a core).
test_jobs=${EH_WINDOWS_TEST_JOBS:-$jobs}
test_attempts=${EH_WINDOWS_TEST_ATTEMPTS:-2}

"$root/scripts/setup.sh" test
EH_WINDOWS_QT=$("$root/scripts/windows-qt.sh" "$major" | tail -n 1)
export EH_WINDOWS_QT

. "$root/scripts/wine-env.sh"
eh_wine_prefix "$build/wine"
eh_wine_setenv QT_QPA_PLATFORM offscreen
# On Windows the offscreen platform takes its fonts from QT_QPA_FONTDIR alone,
# with nothing to map a family to, so the default one ("Helvetica") becomes
# the first family there by name. In Debian's DejaVu folder that is the math
# font, which has no Cyrillic or Arabic: lines mixed with stand-ins from
# DejaVu Sans differ in height, and the dialog measured there is not one a
# user sees. A folder of DejaVu Sans alone gives what fontconfig gives on
# Linux (its regular and bold faces, the ones fonts-dejavu-core installs,
# have every letter of the catalogs).
fonts="$build/fonts"
rm -rf "$fonts"
mkdir -p "$fonts"
for face in DejaVuSans DejaVuSans-Bold; do
    file=/usr/share/fonts/truetype/dejavu/$face.ttf
    [ -f "$file" ] || { echo "test-windows.sh: $file is missing (fonts-dejavu-core)" >&2; exit 1; }
    ln -s "$file" "$fonts/$face.ttf"
done
eh_wine_setenv QT_QPA_FONTDIR "$(eh_wine_path "$fonts")"
eh_wine_setenv QT_FONT_DPI 96
# Without a console Qt sends its messages, Qt Test's report among them, to
# the debugger channel: ctest reads standard output and error.
eh_wine_setenv QT_FORCE_STDERR_LOGGING 1

cmake -S "$root" --preset "$preset" -B "$build" -DEH_WINDOWS_QT="$EH_WINDOWS_QT" >/dev/null
cmake --build "$build" -j "$jobs"

# The programs find the Qt and MinGW DLLs and core.dll along WINEPATH.
eh_wine_dll_path "$build"
# Wine's server, services and desktop start with the first programs of a
# prefix that need them (RpcSs with the first use of COM, the desktop with
# the first window) and keep those programs' standard handles open to their
# end: ctest would wait for the output of those tests until the last test
# of the run is over, or time them out. Started here, without handles of a
# test, they live until the suite is done.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine net start RpcSs </dev/null >/dev/null 2>&1
eh_wine_desktop
(cd "$build" && ctest --output-on-failure -j "$test_jobs" --repeat until-pass:"$test_attempts")
