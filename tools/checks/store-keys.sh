#!/usr/bin/env bash
# Fails when game code names a store key by its text: keys live in src/game/state/StoreKeys.h.
set -euo pipefail
cd "$(dirname "$0")/../.."
if grep -rnE '(getInt|setInt|getString|setString)\(\s*"' src --include=*.cpp --include=*.h |
   grep -v '^src/engine/'; then
  echo "store keys: name these through src/game/state/StoreKeys.h"
  exit 1
fi
echo "store keys: every reader and writer names its key through StoreKeys.h"
