#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Installs the Debian packages that a README command needs, when they are
# missing, on Debian 12 or Debian 13. Only unversioned names: each release's
# own versions come with them (clang's runtime: 14 on Debian 12, 19 on 13).
#
#   scripts/setup.sh demo       what ./scripts/run-demo.sh needs: the Release
#                               build of the plugin, the demo host and the tool
#   scripts/setup.sh [test]     all of that and what ./scripts/test.sh adds
#   scripts/setup.sh --list [demo|test]
#                               prints the package names, one a line
#
# scripts/check-packages.sh holds a configured build to these lists.
set -euo pipefail

# Building and running the demo.
demo_packages=(
    cmake ninja-build g++
    qtbase5-dev qtbase5-dev-tools     # Qt5 Core/Gui/Widgets, moc
    qttools5-dev qttools5-dev-tools   # Qt5LinguistTools for CMake, lrelease
    fonts-dejavu-core                 # the offscreen platform draws text with it
)

# Added by the test command.
test_packages=(
    clang libclang-rt-dev             # the fuzz build, LeakSanitizer: the runtime of the default clang
    lld llvm                          # the linker and binutils CMake picks for clang: every machine configures alike
    g++-mingw-w64-x86-64-posix        # the Windows build
    # The Windows build (scripts/windows-qt.sh, scripts/test-windows.sh): Qt's
    # base built from Debian's source package, the suite run under Wine.
    dpkg-dev make perl xz-utils       # apt-get source unpacks, qtbase's configure and make
    qt6-base-dev-tools                # Qt 6 for Windows: the machine's moc, rcc, uic (QT_HOST_PATH)
    wine wine64                       # runs the Windows programs
    nsis                              # makensis: the Windows installer (cpack -G NSIS)
    qt6-base-dev qt6-tools-dev        # the Qt 6 build (preset qt6): Core/Gui/Widgets/Test,
    qt6-l10n-tools pkgconf            #   LinguistTools for CMake, lrelease; Qt 6 asks pkg-config
    qt6-tools-dev-tools               #   qtplugininfo, which reads the plugin's metadata
    libkf5widgetsaddons-dev           # KMessageDialog, bench_cold's second peer (Qt 5)
    qtbase5-private-dev qt6-base-private-dev  # Qt's window-system interface (qpa/), through
                                      #   which tst_presses queues input as a platform does
    # The AT-SPI client test (tests/a11y) runs the demo host under Xvfb with
    # a D-Bus session and the accessibility registry.
    xvfb xauth dbus at-spi2-core x11-utils libglib2.0-bin python3-pyatspi
    fonts-open-sans                   # tst_screens: a font with the line spacing of Windows' UI font
    abigail-tools                     # abidw, abidiff: core's ABI against its baseline (test core_abi)
    # The Linux suites on Debian 13 (scripts/test-debian13.sh): its base
    # system, made here.
    debootstrap
)

list=${1:-test}
print_only=0
if [ "$list" = "--list" ]; then
    print_only=1
    list=${2:-test}
fi
case "$list" in
    demo) packages=("${demo_packages[@]}") ;;
    test) packages=("${demo_packages[@]}" "${test_packages[@]}") ;;
    *) echo "setup.sh: unknown list '$list' (demo or test)" >&2; exit 2 ;;
esac

if [ "$print_only" -eq 1 ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
