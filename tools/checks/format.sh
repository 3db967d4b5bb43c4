#!/usr/bin/env bash
# Fails when a C++ file of src/, tests/ or bench/ is not formatted by the project's .clang-format.
# One clang-format run checks every file (a run per file spends most of its time starting up).
set -euo pipefail
cd "$(dirname "$0")/../.."
files=()
while IFS= read -r f; do files+=("$f"); done < <(
  git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 2>/dev/null ||
    find src tests bench -name '*.cpp' -o -name '*.h')
[ ${#files[@]} -gt 0 ] || { echo "format: no C++ files found"; exit 1; }
if report="$(clang-format --dry-run -Werror "${files[@]}" 2>&1)"; then
  echo "format: every file matches .clang-format"
  exit 0
fi
# Each finding starts "FILE:LINE:COL: error: ..."; anything else (a file clang-format cannot read)
# is shown as it is.
bad="$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)"
if [ -n "$bad" ]; then
  printf '%s\n' "$bad" | sed 's/^/not formatted: /'
else
  printf '%s\n' "$report"
fi
exit 1
