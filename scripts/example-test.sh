#!/usr/bin/env bash
# The example host (examples/host) built as a host developer builds it:
# a project of its own that sees only the installed SDK.
#
#   scripts/example-test.sh BUILD_DIR [CONFIG]
#       installs BUILD_DIR into a new prefix, deletes nothing of the build
#       but never shows it to the example, configures and builds the example
#       with only that prefix on CMAKE_PREFIX_PATH, installs it beside the
#       core library and runs it headless: Diagnose starts the installed
#       NetTriage, Cancel closes the dialog. A project that cannot find the
#       plugin's Qt major, or uses the other one, is told which it needs.
#   scripts/example-test.sh --windows APP_DIR WORK_DIR
#       cross-builds the example with MinGW-w64 against the unpacked Windows
#       ZIP in APP_DIR (the Qt for Windows from EH_WINDOWS_QT) in WORK_DIR and
#       installs it into APP_DIR; scripts/test-package-windows.sh runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
example=$root/examples/host

fail() {
    echo "example-test: $*" >&2
    exit 1
}

if [ "${1:-}" = --windows ]; then
    app=${2:?usage: example-test.sh --windows APP_DIR WORK_DIR}
    work=${3:?usage: example-test.sh --windows APP_DIR WORK_DIR}
    : "${EH_WINDOWS_QT:?names no Qt for Windows}"
    # The toolchain file sets the prefix and root paths to the Qt for
    # Windows: the package is named by its folder.
    rm -rf "$work"
    cmake -S "$example" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        --toolchain "$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
        -DEH_WINDOWS_QT="$EH_WINDOWS_QT" -DErrorHandleUIPlugin_DIR="$app/lib/cmake/ErrorHandleUIPlugin" \
        >"$work.log" 2>&1 || { cat "$work.log" >&2; fail "the example did not configure against $app"; }
    cmake --build "$work" >>"$work.log" 2>&1 || { cat "$work.log" >&2; fail "the example did not build"; }
    cmake --install "$work" --prefix "$app" --strip >>"$work.log" 2>&1 ||
        { cat "$work.log" >&2; fail "the example did not install"; }
    echo "example-test: the example host built against $app"
    exit 0
fi

build=$(cd "${1:?usage: example-test.sh BUILD_DIR [CONFIG]}" && pwd)
config=${2:-}
major=$(sed -n 's/^EH_QT_MAJOR:STRING=//p' "$build/CMakeCache.txt")
[ -n "$major" ] || fail "$build is no configured build of the project"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/Link Harbor/app"

cmake --install "$build" --prefix "$prefix" ${config:+--config "$config"} >"$work/install.log" ||
    fail "the install failed: $(cat "$work/install.log")"
for file in include/IUIPlugin.h include/IErrorHandleUIService.h include/ErrorHandleUIDefines.h \
    include/CommonUtils.h include/core_export.h \
    lib/cmake/ErrorHandleUIPlugin/ErrorHandleUIPluginConfig.cmake \
    lib/cmake/ErrorHandleUIPlugin/ErrorHandleUIPluginConfigVersion.cmake; do
    [ -f "$prefix/$file" ] || fail "the install has no $file"
done

# Only the install and the machine's Qt: no path into the source or build
# tree reaches the example, which is copied out as a host's own project.
cp -r "$example" "$work/example-src"
configure() {
    cmake -S "$work/example-src" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" "${@:2}"
}
configure "$work/example" >"$work/configure.log" 2>&1 ||
    fail "the example did not configure: $(cat "$work/configure.log")"
! grep -rqF -e "$root/" -e "$build/" "$work/example/CMakeCache.txt" "$work/example/build.ninja" ||
    fail "the example's build names the project's own tree: $(grep -rhoF -e "$root/" -e "$build/" "$work/example/CMakeCache.txt" "$work/example/build.ninja" | sort -u)"
cmake --build "$work/example" >"$work/build.log" 2>&1 || fail "the example did not build: $(cat "$work/build.log")"
cmake --install "$work/example" --prefix "$prefix" >/dev/null
echo "example-test: the example host built against the Qt $major install"

# As a user starts it: from elsewhere, without the tests' variables, the
# plugin's trace out of the way.
run() {
    (cd / && env -u LD_LIBRARY_PATH -u CORE_PLUGIN_LIBRARY_PATH QT_QPA_PLATFORM=offscreen \
        QT_LOGGING_RULES='default.debug=false' "$prefix/ErrorHandleExampleHost" "$@")
}
out=$(run --press diagnose 2>&1) || fail "Diagnose: exit $?: $out"
for line in 'The error dialog is up.' 'The user asked for a diagnosis.' \
    'Diagnose: the diagnostic tool started.'; do
    grep -qxF "$line" <<<"$out" || fail "Diagnose: no line '$line': $out"
done
echo "example-test: a worker recorded 691, the dialog showed, Diagnose started the tool"
out=$(run --press cancel 2>&1) || fail "Cancel: exit $?: $out"
grep -qxF 'Cancel: the dialog closed.' <<<"$out" || fail "Cancel: $out"
echo "example-test: Cancel closed the dialog"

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
