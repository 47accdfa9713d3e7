#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# scripts/windows-qt.sh and a build of the same prefix in another run: while
# that one holds the prefix's lock, with the prefix half installed, a second
# run waits, leaves the prefix alone, and takes it once the first made it
# whole. In a cache folder of its own, with a Qt 5 prefix made of stand-ins:
# nothing is built, and apt-get, should the script get that far, fails.
#
#   windows_qt_lock.sh SOURCE_DIR
set -uo pipefail
src=$1
tmp=$(mktemp -d)
holder=
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*"
    [ ! -f "$tmp/run.log" ] || sed 's/^/    /' "$tmp/run.log"
    exit 1
}

export EH_WINDOWS_QT_CACHE=$tmp/cache
mkdir -p "$tmp/bin"
printf '#!/bin/sh\necho "apt-get: not here" >&2\nexit 1\n' >"$tmp/bin/apt-get"
chmod +x "$tmp/bin/apt-get"
export PATH=$tmp/bin:$PATH

prefix=$(bash "$src/scripts/windows-qt.sh" --prefix 5) || fail "windows-qt.sh --prefix 5: exit $?"
case "$prefix" in "$EH_WINDOWS_QT_CACHE"/qt-*-mingw-*) ;; *) fail "the prefix $prefix is not in the cache" ;; esac
[ ! -e "$prefix" ] || fail "--prefix made $prefix"

# The first build, half way through its install: no stamp yet.
mkdir -p "$prefix/bin"
echo "installed by the first build" >"$prefix/bin/Qt5Core.dll"
# The holder is the process that has the lock: when it ends, the lock is free.
(
    exec 8>"$prefix.lock"
    flock 8
    exec sleep 3600
) &
holder=$!
for _ in $(seq 1 300); do
    flock -n "$prefix.lock" true 2>/dev/null || break
    sleep 0.1
done
flock -n "$prefix.lock" true && fail "the stand-in build does not hold $prefix.lock"

bash "$src/scripts/windows-qt.sh" 5 >"$tmp/run.out" 2>"$tmp/run.log" &
run=$!
for _ in $(seq 1 600); do
    grep -q "waiting for another build of $prefix" "$tmp/run.log" && break
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
done
grep -q "waiting for another build of $prefix" "$tmp/run.log" ||
    fail "a second run did not wait for the build that holds the lock"
[ -s "$prefix/bin/Qt5Core.dll" ] || fail "the second run removed the half-installed prefix"
echo "PASS: a second run waits while the lock is held, the prefix untouched"

# The first build finishes: every file the project needs, then the stamp.
for file in bin/Qt5Core.dll bin/Qt5Gui.dll bin/Qt5Widgets.dll bin/Qt5Test.dll bin/Qt5Xml.dll \
    bin/rcc bin/uic plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll \
    lib/cmake/Qt5/Qt5Config.cmake lib/cmake/Qt5Widgets/Qt5WidgetsConfig.cmake; do
    mkdir -p "$(dirname "$prefix/$file")"
    echo "stand-in" >"$prefix/$file"
done
printf '#!/bin/sh\necho "moc 5"\n' >"$prefix/bin/moc"
chmod +x "$prefix/bin/moc"
echo "${prefix##*-}" >"$prefix/.eh-complete"
kill "$holder"
wait "$holder" 2>/dev/null
holder=

wait "$run"
status=$?
[ "$status" -eq 0 ] || fail "the second run, once the lock was free: exit $status"
[ "$(tail -n 1 "$tmp/run.out")" = "$prefix" ] || fail "the second run printed '$(cat "$tmp/run.out")', not $prefix"
grep -q "cached: $prefix" "$tmp/run.log" || fail "the second run did not take the finished prefix"
echo "PASS: once the lock is free, the second run takes the prefix the first made whole"
