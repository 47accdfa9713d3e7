#!/usr/bin/env bash
# Builds Qt's base module for Windows (x86_64-w64-mingw32) from Debian's own
# source package, the same Qt version as the machine's qtbase5-dev, and prints
# the install prefix on its last line of standard output.
#
#   scripts/windows-qt.sh
#
# The prefix lives in a cache outside the clone, kept between runs on the
# same machine and keyed by the Qt version, the compiler and the configure
# options:
#   EH_WINDOWS_QT_CACHE  the cache folder; default FRESH_BUILD_CACHE/windows-qt
#                        when that is set (CI's fresh root), else
#                        ${XDG_CACHE_HOME:-~/.cache}/errorhandle/windows-qt
# A prefix is used only when its stamp says it is whole and the files the
# project needs are there; anything else is removed and built again.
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

# The Qt of the Linux build: Windows and Linux builds then test the same Qt.
qt_deb=$(dpkg-query -W -f='${Version}' qtbase5-dev 2>/dev/null) ||
    { log "qtbase5-dev is not installed (scripts/setup.sh demo)"; exit 2; }
qt_version=${qt_deb%%+*}
qt_version=${qt_version%%-*}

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
compiler=$("${cross}g++-posix" -dumpfullversion)
key=$(printf '%s\n' "$qt_deb" "$compiler" "${configure_options[@]}" | sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-mingw-$key
stamp=$prefix/.eh-complete

# What the project's Windows build and its tests use.
needed=(
    bin/Qt5Core.dll bin/Qt5Gui.dll bin/Qt5Widgets.dll bin/Qt5Test.dll bin/Qt5Xml.dll
    bin/moc bin/rcc bin/uic
    plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll
    lib/cmake/Qt5/Qt5Config.cmake lib/cmake/Qt5Widgets/Qt5WidgetsConfig.cmake
)
whole() {
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] || return 1
    local f
    for f in "${needed[@]}"; do [ -s "$prefix/$f" ] || return 1; done
    "$prefix/bin/moc" -v >/dev/null 2>&1
}

if whole; then
    log "cached: $prefix"
    echo "$prefix"
    exit 0
fi
[ -e "$prefix" ] && { log "removing an incomplete build in $prefix"; rm -rf --one-file-system "$prefix"; }

work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT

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
log "fetching the source of qtbase $qt_deb"
apt-get "${apt_opts[@]}" -qq update
(cd "$work" && apt-get "${apt_opts[@]}" -qq source "qtbase-opensource-src=$qt_deb" >"$work/source.log" 2>&1) ||
    { tail -20 "$work/source.log" >&2; exit 1; }
src=$(find "$work" -maxdepth 1 -type d -name 'qtbase-opensource-src-*' | head -1)
[ -n "$src" ] || { log "the source package did not unpack"; exit 1; }

jobs=$(nproc)
log "configuring and building in $work with $jobs jobs (about 40 CPU-minutes)"
start=$SECONDS
mkdir -p "$work/build"
(
    cd "$work/build"
    "$src/configure" -prefix "$prefix" "${configure_options[@]}" >"$work/configure.log" 2>&1 ||
        { tail -40 "$work/configure.log" >&2; exit 1; }
    make -j "$jobs" >"$work/make.log" 2>&1 || { grep -m 20 -B 5 'rror' "$work/make.log" >&2; exit 1; }
    make install >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }
)
echo "$key" >"$stamp"
whole || { log "the build finished but $prefix lacks files the project needs"; exit 1; }
log "built in $((SECONDS - start)) s: $prefix"
echo "$prefix"
