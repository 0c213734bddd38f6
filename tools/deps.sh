#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
pkgs=(cmake g++ ninja-build libgtest-dev libgmock-dev libbenchmark-dev
      libsdl1.2-dev libgl-dev libglu1-mesa-dev zlib1g-dev
      clang libclang-rt-14-dev xvfb libgl1-mesa-dri xauth libsodium-dev mold
      libpng-dev libvorbis-dev libfreetype-dev fonts-dejavu-core
      wesnoth-1.16-data wesnoth-1.16-music)
# The last line is the free art, sound, music and font that the build's data
# tool turns into the game's own formats (GPL-2+; see the README).
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
