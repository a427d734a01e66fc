#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Story Stage needs; with
# --web also those of the browser build.
# Skips what is already present; safe to run any number of times.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libsimdjson-dev libzip-dev zlib1g-dev libgif-dev
  libespeak-ng-dev espeak-ng-data
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-sil-andika
  xvfb xauth
)
# The browser build (make web, make test-web): Debian's Emscripten, which brings node, the font
# cutter, and Chromium for the smoke test; npm for the smoke test's one package, unless node
# brought its own.
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten fonttools chromium)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
