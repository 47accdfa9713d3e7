#!/usr/bin/env bash
# Builds the project for Windows (preset windows-mingw: MinGW-w64 against the
# Qt for Windows of scripts/windows-qt.sh) and runs every suite under Wine
# with ctest, on Qt's offscreen platform; ctest's summary closes the run.
#
#   scripts/test-windows.sh [BUILD_DIR]      (default: build-windows)
#
# Wine keeps its own environment: variables whose names start with QT_ do not
# reach a Windows program from the Unix one. Qt's settings therefore live in
# the test prefix's registry (HKCU\Environment), where every program of that
# prefix, and each child it starts, finds them as its environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-windows}
jobs=$(nproc)

"$root/scripts/setup.sh" test
EH_WINDOWS_QT=$("$root/scripts/windows-qt.sh" | tail -n 1)
export EH_WINDOWS_QT

. "$root/scripts/wine-env.sh"
eh_wine_prefix "$build/wine"
eh_wine_setenv QT_QPA_PLATFORM offscreen
eh_wine_setenv QT_QPA_FONTDIR "$(eh_wine_path /usr/share/fonts/truetype/dejavu)"
eh_wine_setenv QT_FONT_DPI 96
# Without a console Qt sends its messages, Qt Test's report among them, to
# the debugger channel: ctest reads standard output and error.
eh_wine_setenv QT_FORCE_STDERR_LOGGING 1

cmake -S "$root" --preset windows-mingw -B "$build" -DEH_WINDOWS_QT="$EH_WINDOWS_QT" >/dev/null
cmake --build "$build" -j "$jobs"

# The programs find the Qt and MinGW DLLs and core.dll along WINEPATH.
eh_wine_dll_path "$build"
(cd "$build" && ctest --output-on-failure -j "$jobs")
