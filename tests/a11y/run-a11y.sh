#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Runs an AT-SPI client against a Qt program the way a screen reader meets
# it on a desktop: a private X server, a D-Bus session bus, the
# accessibility bus with its registry, and the bus address on the root
# window, where Qt reads it before anything else.
#
#   run-a11y.sh CLIENT.py [CLIENT ARGS...]    an AT-SPI client in Python
#   run-a11y.sh PROGRAM [ARGS...]            a Qt program of the suite itself
#
# Fails, naming the Debian package, when a piece is missing: a test that
# cannot run must not pass. A step of the set-up that fails stops the run at
# once, naming the step, rather than leaving the client to time out.
set -eu

missing=0
need() { # command or file, Debian package
    if [ ! -e "$1" ] && ! command -v "$1" >/dev/null 2>&1; then
        echo "FAIL: $1 not found; install the Debian package $2 (scripts/setup.sh)" >&2
        missing=1
    fi
}
need Xvfb xvfb
need dbus-run-session dbus
need dbus-daemon dbus
need /usr/libexec/at-spi-bus-launcher at-spi2-core
need /usr/libexec/at-spi2-registryd at-spi2-core
need xprop x11-utils
need gdbus libglib2.0-bin
need /usr/bin/python3 python3
if [ -x /usr/bin/python3 ] && ! /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
    echo "FAIL: the Python module pyatspi is missing; install the Debian package python3-pyatspi (scripts/setup.sh)" >&2
    missing=1
fi
if [ -n "${EH_QT_XCB_PLUGIN:-}" ] && [ ! -e "$EH_QT_XCB_PLUGIN" ]; then
    echo "FAIL: Qt's X11 platform plugin $EH_QT_XCB_PLUGIN not found; install the Debian package libqt5gui5" >&2
    missing=1
fi
[ "$missing" -eq 0 ] || exit 1

if [ -z "${EH_A11Y_SESSION:-}" ]; then
    EH_A11Y_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

# eh_xvfb_start: an X server on a display it picks itself, stopped on exit.
. "$(dirname "$0")/../../scripts/wine-env.sh"
step=""
trap 'status=$?; [ "$status" -eq 0 ] || [ -z "$step" ] || echo "FAIL: $step failed (status $status)" >&2' EXIT
step="starting the X server (Xvfb)"
# -noreset: Xvfb would otherwise reset, and drop the bus address, when
# xprop disconnects as its last client.
eh_xvfb_start -noreset

step="starting the accessibility bus (at-spi-bus-launcher)"
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'status=$?; [ "$status" -eq 0 ] || [ -z "$step" ] || echo "FAIL: $step failed (status $status)" >&2; kill "$launcher" 2>/dev/null || true; wait "$launcher" 2>/dev/null || true; eh_xvfb_stop' EXIT

step="asking the session bus for the accessibility bus (gdbus call org.a11y.Bus.GetAddress)"
address=""
for _ in $(seq 100); do
    # Tried again while the launcher comes up: a failure here is expected.
    address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
                  --method org.a11y.Bus.GetAddress 2>/dev/null | sed "s/^('\(.*\)',)\$/\1/") || true
    [ -n "$address" ] && break
    sleep 0.1
done
if [ -z "$address" ]; then
    echo "FAIL: the accessibility bus did not come up (at-spi-bus-launcher)" >&2
    exit 1
fi
# Qt 5.15 takes the address from here synchronously; learnt only from the
# asynchronous GetAddress reply it registers too early and is never seen.
step="putting the bus address on the root window (xprop -set AT_SPI_BUS)"
xprop -root -format AT_SPI_BUS 8s -set AT_SPI_BUS "$address"
step="switching accessibility on (gdbus call org.a11y.Status IsEnabled)"
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null

# The client's own failures speak for themselves.
step=""
case "$1" in
*.py) /usr/bin/python3 "$@" ;;
*) "$@" ;;
esac
