#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a layer it may not see; the arrows below are
# the whole list, and the build's libraries link the same way (CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/../.."

# layer: the layers its files may include besides its own
declare -A allowed=(
  [engine]=""
  [physics]="engine"
  [render]="engine"
  [audio]="engine"
  [ads]="engine"
  [vehicle]="physics engine"
  [game]="vehicle physics ads engine"
  [app]="game vehicle physics render audio ads engine"
)

bad=0
for layer in "${!allowed[@]}"; do
  [ -d "src/$layer" ] || continue
  while IFS=: read -r file line text; do
    [[ $text =~ include[[:space:]]*\"([a-z]+)/ ]] || continue
    to="${BASH_REMATCH[1]}"
    [ "$to" = "$layer" ] && continue
    if [[ " ${allowed[$layer]} " != *" $to "* ]]; then
      echo "$file:$line: $layer may not include $to ($text)"
      bad=1
    fi
  done < <(grep -rnE '^\s*#\s*include\s+"' "src/$layer" || true)
done
for dir in src/*/; do
  name="$(basename "$dir")"
  [ -n "${allowed[$name]+set}" ] || { echo "$dir: a folder of src/ that is no layer"; bad=1; }
done
[ $bad -eq 0 ] && echo "layers: every include follows the allowed arrows"
exit $bad
