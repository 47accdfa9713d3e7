#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, when they are missing.
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev qtbase5-dev qttools5-dev-tools
          qtbase5-dev-tools fonts-dejavu-core
          # Tests only: the AT-SPI client test (tests/a11y) runs the demo host
          # under Xvfb with a D-Bus session and the accessibility registry.
          xvfb xauth dbus at-spi2-core x11-utils libglib2.0-bin python3-pyatspi
          "$@")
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
