#!/usr/bin/env bash
# Builds Kerbside with its tests and benchmarks and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
# The glTF validator the model check runs, at the version the lock file pins.
[ -d "$root/tools/gltf-check/node_modules/gltf-validator" ] ||
  npm ci --prefix "$root/tools/gltf-check" --no-audit --no-fund >/dev/null
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" "$@"
