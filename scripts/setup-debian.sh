#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Nivora need.
# Only missing packages are installed, so a machine that has them all is left alone.
# With --fuzz it adds clang and its libFuzzer runtime (scripts/fuzz.sh); the runtime
# is only a recommended package of clang, so it is named explicitly.
# Usage: scripts/setup-debian.sh [--fuzz]
set -euo pipefail

packages=(
  g++ cmake make pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libplist-dev uuid-dev
  libsystemd-dev dbus-daemon
  libcairo2-dev libpango1.0-dev fonts-wqy-microhei fonts-dejavu-core
  libturbojpeg0-dev libpng-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  libsdl2-dev xvfb xauth xdotool imagemagick
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
