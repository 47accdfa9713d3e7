#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The installed tree stands on its own. Builds in a throw-away folder, stages
# an install for a prefix whose name holds "&", "<", ">" and a quote, deletes
# the build, moves the tree into its prefix and runs the demo host there end
# to end: Diagnose starts the installed NetTriage that the installed
# Config.xml names. Then the tree is moved once more (the programs and the
# plugin find the core library relative to themselves), and without the core
# library the host must fail with the loader's message.
#
#   scripts/install-test.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

build="$work/build"
stage="$work/stage"
prefix="$work/Link & <Harbor> \"Tools\"/app"
moved="$work/elsewhere/app"

fail() {
    echo "install-test: $*" >&2
    exit 1
}

# The host as a user starts it: no build folder, no library path, no
# override of the application folder, the trace kept out of the way.
run_host() {
    local app="$1" out="$2" err="$3"
    shift 3
    (cd / && env -u LD_LIBRARY_PATH -u CORE_PLUGIN_LIBRARY_PATH QT_QPA_PLATFORM=offscreen \
        QT_LOGGING_RULES='*.debug=false' "$app/ErrorHandleDemoHost" "$@" >"$out" 2>"$err")
}

cmake -S "$root" --preset release -B "$build" -DEH_BUILD_TESTS=OFF -DEH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
rm -rf "$build"
mkdir -p "$(dirname "$prefix")"
mv "$stage$prefix" "$prefix"
rm -rf "$stage"
echo "install-test: installed into $prefix; the build is deleted"

# Only paths relative to the binary itself.
while IFS= read -r -d '' binary; do
    runpath="$(readelf -d "$binary" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')"
    IFS=: read -ra entries <<<"$runpath"
    for entry in "${entries[@]}"; do
        [[ "$entry" == '$ORIGIN'* ]] || fail "${binary#"$prefix"/} has the search path $entry"
    done
done < <(find "$prefix" -type f \( -name '*.so' -o -perm -u+x \) -print0)

config="$prefix/plugins/ErrorHandleUIPlugin/Config.xml"
expected='Link &amp; &lt;Harbor&gt; &quot;Tools&quot;/app/NetTriage</NetTriagePath>'
grep -qF "$expected" "$config" || fail "$config does not name the installed NetTriage: $(cat "$config")"

# Diagnose: NetTriage inherits the host's output and writes its advice there.
run_host "$prefix" "$work/diagnose.out" "$work/diagnose.err" --press diagnose 691 ||
    fail "Diagnose in the installed tree: exit $?: $(cat "$work/diagnose.out" "$work/diagnose.err")"
for ((i = 0; i < 100; ++i)); do
    grep -q '^Error 691:' "$work/diagnose.out" && break
    sleep 0.1
done
grep -q '^Error 691:' "$work/diagnose.out" ||
    fail "the installed NetTriage did not report: $(cat "$work/diagnose.out" "$work/diagnose.err")"
echo "install-test: Diagnose in the installed tree started its NetTriage"

mkdir -p "$(dirname "$moved")"
mv "$prefix" "$moved"
run_host "$moved" "$work/cancel.out" "$work/cancel.err" --press cancel 691 ||
    fail "the moved tree: exit $?: $(cat "$work/cancel.out" "$work/cancel.err")"
echo "install-test: the moved tree runs"

rm "$moved/libcore.so"
status=0
run_host "$moved" "$work/nocore.out" "$work/nocore.err" --press cancel 691 || status=$?
((status != 0)) || fail "the tree without libcore.so ran"
grep -q 'libcore\.so: cannot open shared object file' "$work/nocore.err" ||
    fail "the tree without libcore.so failed otherwise (exit $status): $(cat "$work/nocore.err")"
echo "install-test: without libcore.so the host stops with the loader's message (exit $status)"
echo "install-test: passed"
