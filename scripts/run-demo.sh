#!/usr/bin/env bash
# From a fresh clone on Debian 12: installs what is missing, builds, and runs
# the demo host with the error dialog. With a display it opens the window;
# without one it writes a screenshot and says where.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"
cmake -S "$root" --preset release -B "$root/build" >/dev/null
cmake --build "$root/build" -j "$(nproc)" >/dev/null

host="$root/build/ErrorHandleDemoHost"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$host" "$@"
fi
shot="${EH_SCREENSHOT:-$root/build/demo-screenshot.png}"
exec "$host" --screenshot "$shot" "$@"
