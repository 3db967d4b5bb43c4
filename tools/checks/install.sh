#!/usr/bin/env bash
# Installs the built game into a scratch prefix, moves the install elsewhere, and checks it runs
# from another working directory on its own data (never the source tree's), and that its
# desktop entry and AppStream metainfo are valid. Usage: install.sh BUILD_DIR SCENARIO
set -euo pipefail
build=$(realpath "$1")
scenario=$(realpath "$2")
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/first" >/dev/null
# An install keeps working when its prefix is moved: it finds its data relative to itself.
mv "$tmp/first" "$tmp/moved"
prefix=$tmp/moved
for f in bin/kerbside share/kerbside/assets/build.json \
  share/applications/io.kerbside.Kerbside.desktop \
  share/metainfo/io.kerbside.Kerbside.metainfo.xml \
  share/icons/hicolor/scalable/apps/io.kerbside.Kerbside.svg; do
  [ -e "$prefix/$f" ] || { echo "install.sh: $f missing from the install"; exit 1; }
done
if grep -q -a -F "$src/assets" "$prefix/bin/kerbside"; then
  echo "install.sh: the installed binary names the source tree's assets ($src/assets)"
  exit 1
fi
desktop-file-validate "$prefix/share/applications/io.kerbside.Kerbside.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/io.kerbside.Kerbside.metainfo.xml" >/dev/null
version=$("$prefix/bin/kerbside" --version)
[[ $version == "kerbside "* ]] || { echo "install.sh: --version printed '$version'"; exit 1; }
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
env -u KERBSIDE_ASSETS "$prefix/bin/kerbside" --headless --data-dir "$tmp/data" --scenario "$scenario"
echo "install.sh: $version installed, moved and played $(basename "$scenario") from $PWD"
