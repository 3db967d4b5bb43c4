#!/usr/bin/env bash
# Fails when a C++ file of src/, tests/ or bench/ is not formatted by the project's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/../.."
bad=0
while IFS= read -r f; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || { echo "not formatted: $f"; bad=1; }
done < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 2>/dev/null ||
         find src tests bench -name '*.cpp' -o -name '*.h')
[ $bad -eq 0 ] && echo "format: every file matches .clang-format"
exit $bad
