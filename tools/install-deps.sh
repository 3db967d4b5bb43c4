#!/usr/bin/env bash
# Installs the Debian packages Kerbside builds and tests with. Idempotent: returns at once
# when everything is already there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgl-dev libegl-dev libgl1-mesa-dri libsqlite3-dev nlohmann-json3-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libtinygltf-dev
  fonts-dejavu-core xvfb xauth clang-format python3
  desktop-file-utils appstream  # the install check validates the desktop entry and metainfo
  clang-14 libclang-rt-14-dev  # the sanitizer tree and the scene fuzzer (libFuzzer, ASan, UBSan)
  lld ninja-build  # the test run links with lld and builds with Ninja (tools/test.sh)
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
# The glTF validator runs on Node.js. A machine whose node already brings npm (NodeSource's
# build does) keeps it: Debian's npm package would conflict with that node.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
