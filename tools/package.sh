#!/usr/bin/env bash
# Builds a Debian package of the game (installs to /usr): build/package/kerbside_VERSION_ARCH.deb.
# Install it on a Debian 12 machine with: apt-get install ./build/package/kerbside_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-package}")"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target kerbside
(cd "$build" && cpack --config CPackConfig.cmake -B "$build/package" >/dev/null)
rm -rf "$build/package/_CPack_Packages"
ls "$build"/package/*.deb
