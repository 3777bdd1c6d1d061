#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Only packages that are missing are installed; sudo is used when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libepoxy-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libglm-dev nlohmann-json3-dev libcurl4-openssl-dev libfmt-dev libcli11-dev
  libvorbis-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  libfontconfig-dev fonts-noto-cjk python3 fonttools
  clang-14 libfuzzer-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
