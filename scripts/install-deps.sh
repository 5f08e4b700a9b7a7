#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, only those missing.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ pkg-config make git python3 clang-format
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-serialport-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libsodium-dev libcurl4-openssl-dev libsecret-1-dev
  libxcb-ewmh-dev libxcb-icccm4-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils x11-apps imagemagick openbox trayer dunst dbus
  pulseaudio pulseaudio-utils sox libsox-fmt-mp3
  python3-aiosmtpd python3-dbusmock socat xinetd ncompress
  dpkg-dev desktop-file-utils appstream
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
