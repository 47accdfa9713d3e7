#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The Wine prefix that the Windows suite's programs run in, as the CTest
# fixture wine_prefix: "setup" makes it on first use, writes Qt's settings
# into its registry and starts its server, services and desktop, which live
# until "cleanup" ends the server.
#
#   tests/wine/prefix.sh setup|cleanup PREFIX FONTS_DIR
#
# Wine keeps its own environment: variables whose names start with QT_ do not
# reach a Windows program from the Unix one. Qt's settings therefore live in
# the prefix's registry (HKCU\Environment), where every program of that
# prefix, and each child it starts, finds them as its environment.
set -euo pipefail
step=$1 prefix=$2 fonts=$3

. "$(dirname "$0")/../../scripts/wine-env.sh"
export WINEPREFIX=$prefix

if [ "$step" = cleanup ]; then
    wineserver -k 2>/dev/null || true
    exit 0
fi
[ "$step" = setup ] || { echo "prefix.sh: setup or cleanup, not '$step'" >&2; exit 2; }

# A server left by a run that was stopped holds the registry of then.
wineserver -k 2>/dev/null || true
eh_wine_prefix "$prefix"
eh_wine_setenv QT_QPA_PLATFORM offscreen
# On Windows the offscreen platform takes its fonts from QT_QPA_FONTDIR alone,
# with nothing to map a family to, so the default one ("Helvetica") becomes
# the first family there by name. In Debian's DejaVu folder that is the math
# font, which has no Cyrillic or Arabic: lines mixed with stand-ins from
# DejaVu Sans differ in height, and the dialog measured there is not one a
# user sees. A folder of DejaVu Sans alone gives what fontconfig gives on
# Linux (its regular and bold faces, the ones fonts-dejavu-core installs,
# have every letter of the catalogs).
rm -rf "$fonts"
mkdir -p "$fonts"
for face in DejaVuSans DejaVuSans-Bold; do
    file=/usr/share/fonts/truetype/dejavu/$face.ttf
    [ -f "$file" ] || { echo "prefix.sh: $file is missing (fonts-dejavu-core)" >&2; exit 1; }
    ln -s "$file" "$fonts/$face.ttf"
done
eh_wine_setenv QT_QPA_FONTDIR "$(eh_wine_path "$fonts")"
eh_wine_setenv QT_FONT_DPI 96
# Without a console Qt sends its messages, Qt Test's report among them, to
# the debugger channel: ctest reads standard output and error.
eh_wine_setenv QT_FORCE_STDERR_LOGGING 1

# Wine's server, services and desktop start with the first programs of a
# prefix that need them (RpcSs with the first use of COM, the desktop with
# the first window) and keep those programs' standard handles open to their
# end: ctest would wait for the output of those tests until the last test
# of the run is over, or time them out. Started here, with none of ctest's
# handles (nor this test's), they live until the cleanup.
wineserver -p </dev/null >/dev/null 2>&1
wine net start RpcSs </dev/null >/dev/null 2>&1
eh_wine_desktop
# The first program of a new server takes some 10 s more than any later one,
# and its timers stall meanwhile: run alone (ctest -R), a test whose timer
# must fire within 2 s failed 2 runs of 2, after this none of 3.
wine cmd /c exit </dev/null >/dev/null 2>&1
echo "prefix.sh: $prefix is ready, its server running"
