#!/usr/bin/env bash
# Fails when a committed vehicle model is not what tools/vehicles/make_models.py writes from the
# descriptions, or when the Khronos glTF validator finds an error in one (installed by
# tools/test.sh through npm from tools/gltf-check/package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/../.."
python3 tools/vehicles/make_models.py --check
if [ ! -d tools/gltf-check/node_modules/gltf-validator ]; then
  echo "models: the glTF validator is not installed: npm ci --prefix tools/gltf-check"
  exit 1
fi
node tools/gltf-check/validate.js assets/vehicles/*.gltf
