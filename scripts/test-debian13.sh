#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The Linux suites on Debian 13, from a Debian 12 machine: a brand-new Debian
# 13 root made with debootstrap, this clone mounted in it at its own path,
# `scripts/setup.sh test` run there, then the Qt 5 and the Qt 6 build (the
# presets release and qt6, without benchmarks) made with Debian 13's
# compilers and their suites run.
#
#   scripts/test-debian13.sh [--keep] [--older-qt5 DIR] [--older-qt6 DIR] [WORK_DIR]
#
# WORK_DIR (default build-debian13/) holds the root (root/) and the builds
# (qt5/, qt6/). --older-qt5/--older-qt6 name the application folder of a
# build made on Debian 12 (Qt 5.15.8, Qt 6.4), whose plugin the suites of the
# same major then also load in their newer host (tests/tst_olderplugin.cpp).
# --keep leaves the root in place. Needs root (debootstrap, chroot, mount),
# through sudo when not run as root.
#
# Kept between runs, in $FRESH_BUILD_CACHE/debian13 (CI's build cache) or
# ~/.cache/errorhandle/debian13: the base system as a tarball and the
# downloaded .deb files; every run unpacks a new root and installs into it.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
suite=trixie

stage=outside
case "${1:-}" in
    --in-namespace) stage=namespace; shift ;;
    --in-root) stage=root; shift ;;
esac

keep=0
older5=""
older6=""
work=""
while [ $# -gt 0 ]; do
    case "$1" in
        --keep) keep=1; shift ;;
        --older-qt5) older5=$(cd "$2" && pwd); shift 2 ;;
        --older-qt6) older6=$(cd "$2" && pwd); shift 2 ;;
        -*) echo "test-debian13.sh: unknown option $1" >&2; exit 2 ;;
        *) work=$1; shift ;;
    esac
done
work=${work:-$src/build-debian13}
mkdir -p "$work"
work=$(cd "$work" && pwd)
rootfs=$work/root
passed=()
[ -z "$older5" ] || passed+=(--older-qt5 "$older5")
[ -z "$older6" ] || passed+=(--older-qt6 "$older6")

case $stage in
root)
    # Inside the Debian 13 root, as root.
    jobs=$(nproc)
    . /etc/os-release
    echo "test-debian13.sh: $PRETTY_NAME"
    "$src/scripts/setup.sh" test
    # Only what a later run can still download again stays in the cache.
    apt-get autoclean -qq
    for major in 5 6; do
        preset=release
        older=$older5
        if [ "$major" = 6 ]; then
            preset=qt6
            older=$older6
        fi
        build=$work/qt$major
        args=(-DEH_BUILD_BENCH=OFF)
        [ -z "$older" ] || args+=("-DEH_OLDER_PLUGIN_DIR=$older")
        echo "test-debian13.sh: Qt $major build ($(g++ -dumpfullversion), preset $preset)"
        cmake -S "$src" --preset "$preset" -B "$build" "${args[@]}" >/dev/null
        "$src/scripts/check-packages.sh" --list test "$build"
        cmake --build "$build" -j "$jobs"
        (cd "$build" && ctest --output-on-failure -j "$((jobs * 2))")
    done
    exit
    ;;
namespace)
    # In a mount namespace of its own, its mounts private where it can make
    # them so (not inside a chroot, such as CI's, whose / is no mount point):
    # there a killed run leaves nothing mounted. Unmounted in the end all
    # the same.
    mount --make-rprivate / 2>/dev/null || true
    mounted=()
    unmount() {
        local i
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}"
        done
    }
    trap unmount EXIT
    bind() {
        mount "$@"
        mounted+=("${!#}")
    }
    bind -t proc proc "$rootfs/proc"
    bind --bind /dev "$rootfs/dev"
    bind -t devpts devpts "$rootfs/dev/pts" 2>/dev/null || true
    bind -t tmpfs tmpfs "$rootfs/dev/shm"
    cache=${FRESH_BUILD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/errorhandle}/debian13
    mkdir -p "$cache/archives/partial"
    bind --bind "$cache/archives" "$rootfs/var/cache/apt/archives"
    # The clone (and the older builds when they lie elsewhere) at their own
    # paths, where their builds' paths point.
    for dir in "$src" "$older5" "$older6"; do
        [ -n "$dir" ] || continue
        case "$dir/" in "$src"/?*) continue ;; esac
        mkdir -p "$rootfs$dir"
        bind --bind "$dir" "$rootfs$dir"
    done
    chroot "$rootfs" /usr/bin/env -i HOME=/root LANG=C.UTF-8 CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash "$src/scripts/test-debian13.sh" --in-root "${passed[@]}" "$work"
    exit
    ;;
esac

# Never deletes through a mount: a root with something still mounted in it
# (a run killed where mounts could not be private) stays, and this fails.
remove_root() {
    # Inside the root the clone shows the root itself there.
    [ ! "$rootfs" -ef / ] || { echo "test-debian13.sh: $rootfs is /" >&2; return 1; }
    if grep -q " $rootfs/" /proc/mounts; then
        echo "test-debian13.sh: $rootfs still has mounts; unmount them first" >&2
        return 1
    fi
    rm -rf --one-file-system "$rootfs"
}

if [ "$(id -u)" -ne 0 ]; then
    [ "$keep" -eq 0 ] || passed+=(--keep)
    exec sudo "$0" "${passed[@]}" "$work"
fi
cache=${FRESH_BUILD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/errorhandle}/debian13
base=$cache/$suite-minbase.tar.gz
mkdir -p "$cache"

# The Debian mirror this machine's apt uses (not its security archive or a
# vendor's repository).
mirror() {
    local m
    m=$(grep -h -E '^URIs:.*/debian/?$' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' | head -1)
    [ -n "$m" ] || m=$(grep -h -E '^deb +[^ ]+/debian/? ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' | head -1)
    echo "${m:-http://deb.debian.org/debian}"
}

remove_root
if [ ! -s "$base" ]; then
    echo "test-debian13.sh: making a Debian 13 ($suite) base system (once)"
    log=$cache/debootstrap.log
    debootstrap --variant=minbase "$suite" "$rootfs" "$(mirror)" >"$log" 2>&1 \
        || { tail -5 "$log" >&2; exit 1; }
    tar -C "$rootfs" -czf "$base.part" . && mv "$base.part" "$base"
else
    mkdir -p "$rootfs"
    tar -C "$rootfs" -xzf "$base"
fi
cp /etc/resolv.conf "$rootfs/etc/resolv.conf" 2>/dev/null || true
status=0
unshare --mount --propagation unchanged \
    bash "$src/scripts/test-debian13.sh" --in-namespace "${passed[@]}" "$work" || status=$?
if [ "$keep" -eq 0 ]; then
    remove_root
else
    echo "test-debian13.sh: root kept in $rootfs"
fi
exit "$status"
