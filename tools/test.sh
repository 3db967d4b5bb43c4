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

# Both trees compile each target's files in batches of sixteen (a unity build: the headers they
# share are read and their templates compiled once a batch, not once a file) and link with lld.
# A batch is one translation unit, so names private to a file (anonymous namespaces, statics)
# must not repeat within a layer's or a test folder's files.
quick=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
# A new tree is made for Ninja, which compiles a target's files while the libraries it links are
# still being built (Make waits for them, leaving a core idle at each layer); a tree made
# earlier keeps the generator it was made with.
generator() { [ -f "$1/CMakeCache.txt" ] || echo "-GNinja"; }

# The tree as released (-O2), with line tables only: a crash's stack still names its files and
# lines, and the objects are a quarter of the size, so they compile and link sooner.
cmake -S "$root" -B "$root/build" $(generator "$root/build") -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  "${quick[@]}" >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -j"$jobs" "$@")

# The sanitizer tree: -O1 with line tables only (enough for the reports' stacks, and much
# quicker to build and link than full debug information).
echo "sanitizer build (ASan+UBSan, clang) in build-san"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-san" $(generator "$root/build-san") -DKERBSIDE_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" "${quick[@]}" >/dev/null
cmake --build "$root/build-san" -j"$jobs"
cd "$root/build-san"
ctest --output-on-failure -j"$jobs" "$@"
