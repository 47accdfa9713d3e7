#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# From a fresh clone on Debian 12: installs what the demo needs when it is
# missing, builds the plugin, the demo host and the sample tool (no tests, no
# benchmarks), and runs the demo host with the error dialog. With a display it
# opens the window; without one it writes a screenshot and says where.
# Arguments go to the demo host (see build-demo/ErrorHandleDemoHost --help).
# It builds in a folder of its own, build-demo/: the test build in build/
# keeps its tests whichever of the two ran first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-demo"

"$root/scripts/setup.sh" demo

mkdir -p "$build"
log="$build/demo-build.log"
echo "Building the plugin and the demo host in $build ..."
if ! { cmake -S "$root" --preset demo -B "$build" &&
       cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "run-demo: the build failed; the whole log is in $log" >&2
    exit 1
fi

host="$build/ErrorHandleDemoHost"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$host" "$@"
fi
shot="${EH_SCREENSHOT:-$build/demo-screenshot.png}"
exec "$host" --screenshot "$shot" "$@"
