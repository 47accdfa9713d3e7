#!/usr/bin/env bash
# Runs a test program on two screens side by side, as Qt 5 sees a desktop of
# two monitors: Xvfb with two Xinerama screens, the second scaled by Qt to
# 125 % (a device pixel ratio of 1.25, its fonts at 77 DPI: Qt 5 does not
# round a factor given per screen). Xvfb lays the
# two on top of each other, without RandR, so that Qt reads them from Xinerama.
#
#   tests/screens/run-xvfb.sh PROGRAM [ARGS...]
set -euo pipefail
. "$(dirname "$0")/../../scripts/wine-env.sh"
eh_xvfb_start +xinerama -extension RANDR -screen 0 1920x1080x24 -screen 1 1920x1080x24 -dpi 96
export QT_QPA_PLATFORM=xcb
export QT_SCREEN_SCALE_FACTORS="1;1.25"
# It would set both screens' DPI alike.
unset QT_FONT_DPI
# No session bus and no OpenGL: neither is what the test is about, and
# both leave threads and libraries of their own behind (LeakSanitizer).
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_XCB_GL_INTEGRATION=none
status=0
"$@" || status=$?
exit "$status"
