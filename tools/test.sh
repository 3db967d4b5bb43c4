#!/usr/bin/env bash
# Builds Kerbside with its tests and benchmarks and runs every test; then builds the game and
# its tests a second time under AddressSanitizer and UndefinedBehaviorSanitizer (clang, with
# the libFuzzer scene target) and runs the whole suite again there, the fuzzer for a fixed
# count among it. Arguments go to both CTest runs (e.g. -R scenario).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
# The glTF validator the model check runs, at the version the lock file pins.
[ -d "$root/tools/gltf-check/node_modules/gltf-validator" ] ||
  npm ci --prefix "$root/tools/gltf-check" --no-audit --no-fund >/dev/null
jobs="$(nproc)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -j"$jobs" "$@")

# The sanitizer tree: -O1 with line tables only (enough for the reports' stacks, and much
# quicker to build and link than full debug information).
echo "sanitizer build (ASan+UBSan, clang) in build-san"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-san" -DKERBSIDE_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" >/dev/null
cmake --build "$root/build-san" -j"$jobs"
cd "$root/build-san"
ctest --output-on-failure -j"$jobs" "$@"
