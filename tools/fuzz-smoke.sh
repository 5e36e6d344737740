#!/usr/bin/env bash
# Builds every libFuzzer target in tests/fuzz with clang and runs each for a
# short while from its committed seeds, two at a time (CI has two cores).
#   tools/fuzz-smoke.sh [seconds per target, default 30]
# The corpus grows in a scratch folder; the committed seeds stay as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
parallel=${VANTEL_FUZZ_PARALLEL:-2}
. "$root/tools/fuzz-build.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_one() {
  local t=$1 corpus="$scratch/$1"
  mkdir -p "$corpus" "$scratch/$t.artifacts"
  if [ -d "$root/tests/fuzz/seeds/$t" ]; then cp -r "$root/tests/fuzz/seeds/$t/." "$corpus/"; fi
  # shellcheck disable=SC2046
  if (cd "$scratch" && TMPDIR="$scratch" "$build/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$scratch/$t.artifacts/" $(dict_of "$t") "$corpus" \
        >"$scratch/$t.log" 2>&1); then
    echo ok >"$scratch/$t.status"
  else
    echo failed >"$scratch/$t.status"
  fi
}

running=0
for t in "${targets[@]}"; do
  echo "== $t for ${seconds}s"
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then wait -n; running=$((running - 1)); fi
done
wait

status=0
for t in "${targets[@]}"; do
  if [ "$(cat "$scratch/$t.status" 2>/dev/null)" != ok ]; then
    status=1
    tail -60 "$scratch/$t.log"
    mkdir -p "$root/build-fuzz-crashes"
    cp "$scratch/$t.artifacts"/* "$root/build-fuzz-crashes/" 2>/dev/null || true
    echo "== $t FAILED (artifacts in build-fuzz-crashes/)"
  else
    runs=$(grep -E '^stat::number_of_executed_units' "$scratch/$t.log" | awk '{print $2}')
    rate=$(grep -E '^stat::average_exec_per_sec' "$scratch/$t.log" | awk '{print $2}')
    echo "== $t ok: ${runs:-?} inputs, ${rate:-?}/s"
  fi
done
exit $status
