#!/usr/bin/env bash
# Runs the scene fuzzer for RUNS inputs: run.sh FUZZER RUNS WORKDIR [libFuzzer options...]
# It starts from the hand-written seeds and a few of the game's own scene files; what it finds
# new goes to WORKDIR/corpus, and an input that crashes to WORKDIR/crash-* (reproduce it with
# `FUZZER WORKDIR/crash-...`, then make it a loader test before mending the builder).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fuzzer="$1" runs="$2" work="$3"
shift 3
assets="$here/../../assets/scenes"
mkdir -p "$work/corpus" "$work/assets"
# Small scenes only: the fuzzer mutates whole inputs, and big ones make each run slow.
for f in Splash CarSelection; do
  [ -f "$assets/$f.json" ] && cp "$assets/$f.json" "$work/assets/"
done
exec "$fuzzer" -runs="$runs" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
  -dict="$here/scene.dict" -artifact_prefix="$work/" -print_final_stats=1 "$@" \
  "$work/corpus" "$here/seeds" "$work/assets"
