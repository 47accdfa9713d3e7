#!/usr/bin/env bash
# The build as a multi-config generator lays it out (as Visual Studio's do):
# checks that every preset in CMakePresets.json parses (the Windows ones
# included) and that each preset meant for this system configures, then
# builds the Release configuration with Ninja Multi-Config, checks that its
# folder is a whole application folder the demo host runs from, and runs the
# whole suite against it (ctest -C Release).
#
#   scripts/multi-config.sh [BUILD_DIR]        (default: build-multi)
#
# CTEST_PARALLEL_LEVEL sets how many tests run at once (default: all cores).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-multi}"
jobs="$(nproc)"

echo "multi-config: presets"
cmake -S "$root" --list-presets=all >/dev/null
listed="$(cd "$root" && cmake --build --list-presets 2>&1; ctest --list-presets 2>&1)" || true
for preset in windows-msvc-release multi-release; do
    if [[ "$listed" != *"\"$preset\""* ]]; then
        echo "multi-config: the build and test presets lack $preset:" >&2
        echo "$listed" >&2
        exit 1
    fi
done
# A dry configure of each, into a throw-away folder. The cross builds for
# Windows need their Qt 5 and Qt 6 (built once and cached by
# scripts/windows-qt.sh).
if [ -z "${EH_WINDOWS_QT:-}" ]; then
    EH_WINDOWS_QT=$("$root/scripts/windows-qt.sh" 5 | tail -n 1)
    export EH_WINDOWS_QT
fi
if [ -z "${EH_WINDOWS_QT6:-}" ]; then
    EH_WINDOWS_QT6=$("$root/scripts/windows-qt.sh" 6 | tail -n 1)
    export EH_WINDOWS_QT6
fi
mapfile -t presets < <(cmake -S "$root" --list-presets | sed -n 's/^ *"\([^"]*\)".*/\1/p')
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for preset in "${presets[@]}"; do
    if ! cmake -S "$root" --preset "$preset" -B "$scratch/$preset" >"$scratch/$preset.log" 2>&1; then
        echo "multi-config: preset $preset does not configure:" >&2
        tail -n 20 "$scratch/$preset.log" >&2
        exit 1
    fi
    echo "multi-config: preset $preset configures"
done

cmake -S "$root" --preset multi -B "$build" >/dev/null
cmake --build "$build" --config Release -j "$jobs"

app="$build/Release"
missing=0
for file in ErrorHandleDemoHost NetTriage libcore.so \
    plugins/ErrorHandleUIPlugin/libErrorHandleUIPlugin.so \
    plugins/ErrorHandleUIPlugin/Config.xml plugins/ErrorHandleUIPlugin/warning.png \
    plugins/ErrorHandleUIPlugin/translations/ErrorHandleUIPlugin_en.qm; do
    if [[ ! -f "$app/$file" ]]; then
        echo "multi-config: $app/$file is missing" >&2
        missing=1
    fi
done
if ! grep -qF "<NetTriagePath>$app/NetTriage</NetTriagePath>" \
    "$app/plugins/ErrorHandleUIPlugin/Config.xml"; then
    echo "multi-config: $app/plugins/ErrorHandleUIPlugin/Config.xml does not name $app/NetTriage" >&2
    missing=1
fi
((missing == 0))

# From its own folder, as a user starts it.
(cd / && env -u CORE_PLUGIN_LIBRARY_PATH QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*.debug=false' \
    "$app/ErrorHandleDemoHost" --press cancel 691 2>/dev/null)
echo "multi-config: the demo host runs from $app"

QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" -C Release --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$jobs}"
