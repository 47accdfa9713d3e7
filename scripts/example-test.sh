#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The example host (examples/host) built as a host developer builds it: a
# project of its own that sees only the installed SDK, by the commands of
# docs/integration.md as they are written there.
#
#   scripts/example-test.sh BUILD_DIR [CONFIG]
#       runs the page's Linux block from a folder where BUILD_DIR is `build`
#       and examples/host a copy, with HOME a new folder with a blank in its
#       name and no display: it installs BUILD_DIR, builds the example
#       against that install alone, installs it beside the core library and
#       runs it: Diagnose starts the installed NetTriage. Then Cancel closes
#       the dialog, the example run before its install names the plugin path
#       it tried, and a project that cannot find the plugin's Qt major, or
#       uses the other one, is told which it needs.
#   scripts/example-test.sh --windows APP_DIR LOG
#       runs the page's Windows block against the unpacked Windows ZIP in
#       APP_DIR (HOME is its parent; major=6 for a Qt 6 ZIP): cross-built
#       with MinGW-w64, installed into APP_DIR, run under Wine (the caller's
#       prefix and display) with Cancel. The commands' output goes to LOG.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
example=$root/examples/host

fail() {
    echo "example-test: $*" >&2
    exit 1
}

# The lines of docs/integration.md's code block whose first line starts
# with "# NAME:".
doc_steps() {
    awk -v head="# $1:" '
        /^```/ { if (inside) exit; opened = !opened; first = opened; next }
        first { first = 0; inside = index($0, head) == 1 }
        inside { print }' "$root/docs/integration.md"
}

if [ "${1:-}" = --windows ]; then
    app=$(cd "${2:?usage: example-test.sh --windows APP_DIR LOG}" && pwd)
    log=${3:?usage: example-test.sh --windows APP_DIR LOG}
    major=5
    [[ $(basename "$app") == *-qt6-* ]] && major=6
    steps=$(doc_steps Windows)
    [ -n "$steps" ] || fail "docs/integration.md has no block that starts with '# Windows:'"
    grep -qx 'major=5 .*' <<<"$steps" || fail "the Windows block sets no major=5"
    # The Qt for Windows stays the machine's own cache, whatever HOME is.
    export XDG_CACHE_HOME=${XDG_CACHE_HOME:-$HOME/.cache}
    mkdir -p "$(dirname "$log")"
    steps=$(sed "s/^major=5 /major=$major /" <<<"$steps")
    (cd "$root" && HOME=$(dirname "$app") bash -euo pipefail -c "$steps") \
        >"$log" 2>&1 || { cat "$log" >&2; fail "the Windows steps of docs/integration.md failed against $app"; }
    [ -f "$app/ErrorHandleExampleHost.exe" ] || fail "the Windows steps installed no ErrorHandleExampleHost.exe"
    tr -d '\r' <"$log" | grep -qxF 'Cancel: the dialog closed.' || fail "the Windows steps' example: $(cat "$log")"
    echo "example-test: the Windows steps of docs/integration.md built the example host against $app; Cancel closed its dialog"
    exit 0
fi

build=$(cd "${1:?usage: example-test.sh BUILD_DIR [CONFIG]}" && pwd)
config=${2:-}
major=$(sed -n 's/^EH_QT_MAJOR:STRING=//p' "$build/CMakeCache.txt")
[ -n "$major" ] || fail "$build is no configured build of the project"
work=$(mktemp -d)
trap '[ -n "${EH_KEEP:-}" ] || rm -rf "$work"' EXIT
home="$work/Link Harbor"
mkdir -p "$home" "$work/checkout/examples"
ln -s "$build" "$work/checkout/build"
# Only the install and the machine's Qt: no path into the source or build
# tree reaches the example, which is copied out as a host's own project.
cp -r "$example" "$work/checkout/examples/host"
steps=$(doc_steps Linux)
[ -n "$steps" ] || fail "docs/integration.md has no block that starts with '# Linux:'"
# A multi-config build installs the configuration under test.
[ -z "$config" ] || steps=${steps//cmake --install build /cmake --install build --config $config }
prefix="$home/LinkHarbor"
built="$home/LinkHarbor-build"

# As a user runs them: no display, none of the tests' variables, the
# plugin's trace out of the way.
user() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LD_LIBRARY_PATH -u CORE_PLUGIN_LIBRARY_PATH \
        HOME="$home" QT_LOGGING_RULES='default.debug=false' "$@"
}
(cd "$work/checkout" && user bash -euo pipefail -c "$steps") >"$work/steps.log" 2>&1 ||
    fail "the Linux steps of docs/integration.md failed: $(cat "$work/steps.log")"
for file in include/IUIPlugin.h include/IErrorHandleUIService.h include/ErrorHandleUIDefines.h \
    include/CommonUtils.h include/core_export.h \
    lib/cmake/ErrorHandleUIPlugin/ErrorHandleUIPluginConfig.cmake \
    lib/cmake/ErrorHandleUIPlugin/ErrorHandleUIPluginConfigVersion.cmake ErrorHandleExampleHost; do
    [ -f "$prefix/$file" ] || fail "the install has no $file"
done
named=$(grep -rlF -e "$root/" -e "$build/" "$built/CMakeCache.txt" "$built/Makefile" "$built/CMakeFiles" 2>/dev/null || true)
[ -z "$named" ] || fail "the example's build names the project's own tree: $named"
for line in 'The error dialog is up.' 'The user asked for a diagnosis.' \
    'Diagnose: the diagnostic tool started.'; do
    grep -qxF "$line" "$work/steps.log" || fail "Diagnose: no line '$line': $(cat "$work/steps.log")"
done
echo "example-test: the Linux steps of docs/integration.md built the example host against the Qt $major install; headless, a worker recorded 691, the dialog showed, Diagnose started the tool"

run() {
    (cd / && user "$@")
}
out=$(run "$prefix/ErrorHandleExampleHost" --press cancel 2>&1) || fail "Cancel: exit $?: $out"
grep -qxF 'Cancel: the dialog closed.' <<<"$out" || fail "Cancel: $out"
echo "example-test: Cancel closed the dialog"
status=0
out=$(run "$built/ErrorHandleExampleHost" --press cancel 2>&1) || status=$?
((status == 1)) && grep -qF "$built/plugins/ErrorHandleUIPlugin/ErrorHandleUIPlugin: " <<<"$out" ||
    fail "run before its install: exit $status, not the path it tried: $out"
echo "example-test: before its install, the example says which plugin path it tried"

configure() {
    cmake -S "$work/checkout/examples/host" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" "${@:2}"
}

# Without the plugin's Qt, and with the other major, the package says which
# one it needs.
needs="was built with Qt $major and needs its host to use Qt $major"
# CMake wraps its messages: read them with the line ends as blanks.
says() {
    tr -s ' \n' '  ' <"$1" | grep -qF "$2"
}
status=0
configure "$work/no-qt" -DCMAKE_DISABLE_FIND_PACKAGE_Qt$major=ON >"$work/no-qt.log" 2>&1 || status=$?
((status != 0)) && says "$work/no-qt.log" "$needs" ||
    fail "without Qt $major the package did not say so: $(cat "$work/no-qt.log")"
other=$((major == 5 ? 6 : 5))
mkdir -p "$work/other-src"
cat >"$work/other-src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.22)
project(OtherMajor LANGUAGES CXX)
find_package(Qt$other REQUIRED COMPONENTS Core)
find_package(ErrorHandleUIPlugin REQUIRED)
CMAKE
if cmake -S "$work/other-src" -B "$work/other" -DCMAKE_PREFIX_PATH="$prefix" >"$work/other.log" 2>&1; then
    fail "a Qt $other project found the Qt $major package"
fi
if grep -q "Qt$other.*not find\|Could not find a package configuration file provided by \"Qt$other\"" "$work/other.log"; then
    echo "example-test: no Qt $other on this machine; the mismatch is not tried"
else
    says "$work/other.log" "$needs" && says "$work/other.log" "this project uses Qt$other." ||
        fail "a Qt $other project was not told: $(cat "$work/other.log")"
fi
echo "example-test: without Qt $major, or with Qt $other, the package says it needs Qt $major"
echo "example-test: passed"
