#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Builds Qt's base module for Windows (x86_64-w64-mingw32) from Debian's own
# source package, the same Qt version as the machine's qtbase5-dev (Qt 5) or
# qt6-base-dev (Qt 6), and prints the install prefix on its last line of
# standard output.
#
#   scripts/windows-qt.sh [5|6]            (default: 5; or EH_QT_MAJOR)
#   scripts/windows-qt.sh --prefix [5|6]   prints where the prefix is or
#                                          would be, and builds nothing
#
# Qt 6 cross-builds with the machine's own Qt 6 host tools (QT_HOST_PATH,
# from qt6-base-dev-tools), which must be the same version.
#
# The prefix lives in a cache outside the clone, kept between runs on the
# same machine and keyed by the Qt version, the compiler and the configure
# options:
#   EH_WINDOWS_QT_CACHE  the cache folder; default FRESH_BUILD_CACHE/windows-qt
#                        when that is set (CI's fresh root), else
#                        ${XDG_CACHE_HOME:-~/.cache}/errorhandle/windows-qt
# A prefix is used only when its stamp says it is whole and the files the
# project needs are there; anything else is removed and built again. A lock
# beside it (<prefix>.lock) is held while it is looked at and built: a second
# run for the same prefix, from another clone sharing the cache, waits for
# the first instead of taking its half-installed prefix for a broken one.
#
# The source comes through a private apt state made from the machine's own
# "deb" entries turned into "deb-src" ones: the machine's configuration is
# not touched and no mirror is named here. scripts/setup.sh test installs
# the cross compiler and qtbase's build tools.
set -euo pipefail

log() { echo "windows-qt: $*" >&2; }

cache=${EH_WINDOWS_QT_CACHE:-}
if [ -z "$cache" ]; then
    if [ -n "${FRESH_BUILD_CACHE:-}" ]; then
        cache=$FRESH_BUILD_CACHE/windows-qt
    else
        cache=${XDG_CACHE_HOME:-$HOME/.cache}/errorhandle/windows-qt
    fi
fi
mkdir -p "$cache"

cross=x86_64-w64-mingw32-
command -v "${cross}g++-posix" >/dev/null ||
    { log "${cross}g++-posix not found (scripts/setup.sh test)"; exit 2; }

where_only=0
if [ "${1:-}" = --prefix ]; then
    where_only=1
    shift
fi
major=${1:-${EH_QT_MAJOR:-5}}
case "$major" in
    5) dev_package=qtbase5-dev source_package=qtbase-opensource-src ;;
    6) dev_package=qt6-base-dev source_package=qt6-base ;;
    *) log "unknown Qt major '$major' (5 or 6)"; exit 2 ;;
esac

# The Qt of the Linux build: Windows and Linux builds then test the same Qt.
qt_deb=$(dpkg-query -W -f='${Version}' "$dev_package" 2>/dev/null) ||
    { log "$dev_package is not installed (scripts/setup.sh test)"; exit 2; }
qt_version=${qt_deb%%+*}
qt_version=${qt_version%%-*}

if [ "$major" = 5 ]; then
    # Debian's source drops wintab.h, which the tablet support of the windows
    # platform plugin needs; nothing here uses a tablet.
    configure_options=(
        -opensource -confirm-license -release
        -xplatform win32-g++ -device-option CROSS_COMPILE=$cross
        -nomake examples -nomake tests
        -no-opengl -no-dbus -no-icu -no-feature-tabletevent
        -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype
        -no-sql-sqlite -no-sql-odbc
    )
    needed=(
        bin/Qt5Core.dll bin/Qt5Gui.dll bin/Qt5Widgets.dll bin/Qt5Test.dll bin/Qt5Xml.dll
        bin/moc bin/rcc bin/uic
        plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll
        lib/cmake/Qt5/Qt5Config.cmake lib/cmake/Qt5Widgets/Qt5WidgetsConfig.cmake
    )
    name=qt-$qt_version-mingw
else
    host_tools=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null) ||
        { log "qt6-base-dev-tools is not installed (scripts/setup.sh test)"; exit 2; }
    [ "$host_tools" = "$qt_deb" ] ||
        { log "qt6-base-dev-tools $host_tools and qt6-base-dev $qt_deb differ"; exit 2; }
    # CMake options of qtbase: the modules and plugins the project uses
    # (Core, Gui, Widgets, Test, Xml; the windows and offscreen platforms,
    # the vista style), nothing of Network, Sql, PrintSupport, Concurrent,
    # OpenGL or D-Bus, no direct2d platform (Direct2D itself stays: Qt's
    # DirectWrite font engine needs it), and the third-party libraries built
    # in so that the DLLs need nothing but Windows and MinGW's runtime. The
    # tablet support is off as for Qt 5.
    configure_options=(
        -DCMAKE_BUILD_TYPE=Release
        -DQT_HOST_PATH=/usr
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
        -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF
        -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF -DINPUT_opengl=no
        -DFEATURE_vulkan=OFF -DFEATURE_direct2d1_1=OFF -DFEATURE_icu=OFF
        -DFEATURE_tabletevent=OFF -DFEATURE_pkg_config=OFF
        -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
        -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
        -DFEATURE_system_doubleconversion=OFF
    )
    needed=(
        bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll bin/Qt6Xml.dll
        plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll
        plugins/styles/qwindowsvistastyle.dll
        lib/cmake/Qt6/Qt6Config.cmake lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake
    )
    name=qt6-$qt_version-mingw
fi
compiler=$("${cross}g++-posix" -dumpfullversion)
key=$(printf '%s\n' "$qt_deb" "$compiler" "${configure_options[@]}" | sha256sum | cut -c1-12)
prefix=$cache/$name-$key
stamp=$prefix/.eh-complete

whole() {
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] || return 1
    local f
    for f in "${needed[@]}"; do [ -s "$prefix/$f" ] || return 1; done
    # Qt 5 installs its own host programs; Qt 6 uses the machine's.
    [ "$major" = 6 ] || "$prefix/bin/moc" -v >/dev/null 2>&1
}

if [ "$where_only" = 1 ]; then
    echo "$prefix"
    exit 0
fi

# Held to the end of this script: its children inherit the descriptor, and
# none of them outlives it.
exec {lock}>"$prefix.lock"
if ! flock -n "$lock"; then
    log "waiting for another build of $prefix"
    flock "$lock"
fi

if whole; then
    log "cached: $prefix"
    echo "$prefix"
    exit 0
fi
[ -e "$prefix" ] && { log "removing an incomplete build in $prefix"; rm -rf --one-file-system "$prefix"; }

work=$(mktemp -d "$cache/build.XXXXXX")
progress=
# EH_WINDOWS_QT_KEEP=1 keeps the sources, the build folder and the logs of
# a failed build, for a look.
cleanup() {
    local status=$?
    [ -z "$progress" ] || kill "$progress" 2>/dev/null || true
    if [ "$status" -ne 0 ] && [ "${EH_WINDOWS_QT_KEEP:-0}" = 1 ]; then
        log "kept for a look: $work"
        return
    fi
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# Private apt state: lists and package cache of its own, deb-src entries
# made from the machine's deb entries.
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*$/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
: >"$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^deb( |\t)/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
fi
apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root"
)
log "fetching the source of $source_package $qt_deb"
apt-get "${apt_opts[@]}" -qq update
(cd "$work" && apt-get "${apt_opts[@]}" -qq source "$source_package=$qt_deb" >"$work/source.log" 2>&1) ||
    { tail -20 "$work/source.log" >&2; exit 1; }
src=$(find "$work" -maxdepth 1 -type d -name "$source_package-*" | head -1)
[ -n "$src" ] || { log "the source package did not unpack"; exit 1; }

# A line a minute while the build runs: how far it is, from its own log.
report_progress() {
    local log_file=$1 begin=$SECONDS line sleeper=
    # The sleep goes with the reporter: nothing holds the caller's pipes.
    trap '[ -z "$sleeper" ] || kill "$sleeper" 2>/dev/null; exit 0' TERM
    while :; do
        sleep 60 &
        sleeper=$!
        wait "$sleeper" || true
        if [ "$major" = 6 ]; then
            # Ninja's status lines: [done/total]
            line=$(grep -ao '^\[[0-9]*/[0-9]*\]' "$log_file" 2>/dev/null | tail -n 1 || true)
            line="step ${line:-[0/?]}"
        else
            line="$(grep -c -- ' -c ' "$log_file" 2>/dev/null || true) files compiled"
        fi
        log "building Qt $qt_version: $((SECONDS - begin)) s, $line"
    done
}

jobs=${EH_WINDOWS_QT_JOBS:-$(nproc)}
if [ "$major" = 5 ]; then
    log "configuring and building in $work with $jobs jobs (about 40 CPU-minutes)"
else
    log "configuring and building in $work with $jobs jobs (about 30 CPU-minutes)"
fi
start=$SECONDS
mkdir -p "$work/build"
if [ "$major" = 5 ]; then
    (
        cd "$work/build"
        "$src/configure" -prefix "$prefix" "${configure_options[@]}" >"$work/configure.log" 2>&1 ||
            { tail -40 "$work/configure.log" >&2; exit 1; }
        report_progress "$work/make.log" >&2 &
        progress=$!
        trap 'kill $progress 2>/dev/null || true' EXIT
        make -j "$jobs" >"$work/make.log" 2>&1 || { grep -m 20 -B 5 'rror' "$work/make.log" >&2; exit 1; }
        make install >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }
    )
else
    cat >"$work/toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER ${cross}gcc-posix)
set(CMAKE_CXX_COMPILER ${cross}g++-posix)
set(CMAKE_RC_COMPILER ${cross}windres)
set(CMAKE_FIND_ROOT_PATH /usr/${cross%-})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
    (
        cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" "${configure_options[@]}" \
            >"$work/configure.log" 2>&1 ||
            { tail -40 "$work/configure.log" >&2; exit 1; }
        report_progress "$work/make.log" >&2 &
        progress=$!
        trap 'kill $progress 2>/dev/null || true' EXIT
        cmake --build "$work/build" -j "$jobs" >"$work/make.log" 2>&1 ||
            { grep -A 12 '^FAILED: ' "$work/make.log" | grep -v 'warning: .*dllimport' | head -60 >&2; exit 1; }
        cmake --install "$work/build" >"$work/install.log" 2>&1 ||
            { tail -20 "$work/install.log" >&2; exit 1; }
    )
fi
echo "$key" >"$stamp"
whole || { log "the build finished but $prefix lacks files the project needs"; exit 1; }
log "built in $((SECONDS - start)) s: $prefix"
echo "$prefix"
