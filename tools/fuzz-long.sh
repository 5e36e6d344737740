#!/usr/bin/env bash
# Runs every libFuzzer target of tests/fuzz at once for HOURS, each in
# libFuzzer's fork mode (crashes, timeouts and out-of-memory inputs are kept
# and the run goes on), then prints executions and findings per target.
#   tools/fuzz-long.sh HOURS [FOLDER]
# FOLDER (default ~/.cache/vantel-fuzz) keeps the grown corpus between runs,
# the findings (TARGET/findings/) and the logs; the committed seeds are read,
# never written. VANTEL_FUZZ_JOBS sets the jobs per target (default 1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:?usage: tools/fuzz-long.sh HOURS [FOLDER]}
work=${2:-${XDG_CACHE_HOME:-$HOME/.cache}/vantel-fuzz}
jobs=${VANTEL_FUZZ_JOBS:-1}
seconds=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
[ "$seconds" -gt 0 ] || { echo "HOURS must be positive"; exit 1; }
. "$root/tools/fuzz-build.sh"

mkdir -p "$work"
work=$(cd "$work" && pwd)
case "$work/" in "$root"/*) echo "the corpus folder must lie outside the repository"; exit 1 ;; esac
events="$work/keystream_events.txt"
: >"$events"
export VANTEL_FUZZ_EVENT_LOG="$events"
# ASan keeps the stack of every allocation it has seen, each distinct one for
# good: with its 30 frames a target's memory grew some 60 bytes an input for
# hours (the program keeps nothing: without ASan it stays flat). Two frames
# keep it flat; a finding is run again alone for the whole stacks.
export ASAN_OPTIONS="$ASAN_OPTIONS:malloc_context_size=2"

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/findings" "$work/$t/run"
  seeds="$root/tests/fuzz/seeds/$t"
  [ -d "$seeds" ] || seeds=
  before=$(ls "$work/$t/findings" | wc -l)
  echo "$before" >"$work/$t/findings.before"
  # New inputs go to the first folder, the seeds are only read. Fork-mode
  # children write their logs into the current folder.
  # shellcheck disable=SC2046
  (cd "$work/$t/run" && exec "$build/$t" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$work/$t/findings/" \
      $(dict_of "$t") "$work/$t/corpus" $seeds >"$work/$t/log.txt" 2>&1) &
  pids+=($!)
  echo "== $t: $jobs job(s) for ${seconds}s, log $work/$t/log.txt"
done
for p in "${pids[@]}"; do wait "$p" || true; done

echo
printf '%-22s %14s %10s %8s %s\n' target executions corpus findings "(crash/timeout/oom from the run's own count)"
for t in "${targets[@]}"; do
  # Fork mode reports "#<executions>: cov: .. corp: <n> exec/s <r> oom/timeout/crash: a/b/c time: .."
  last=$(grep -E '^#[0-9]+: cov:' "$work/$t/log.txt" | tail -1 || true)
  execs=$(echo "$last" | sed -nE 's/^#([0-9]+):.*/\1/p')
  corp=$(echo "$last" | sed -nE 's/.* corp: ([0-9]+).*/\1/p')
  otc=$(echo "$last" | sed -nE 's/.*oom\/timeout\/crash: ([0-9\/]+).*/\1/p')
  new=$(( $(ls "$work/$t/findings" | wc -l) - $(cat "$work/$t/findings.before") ))
  printf '%-22s %14s %10s %8s %s\n' "$t" "${execs:-?}" "${corp:-?}" "$new" "${otc:-?}"
done
total=$(awk '{ s += $1 } END { printf "%d", s }' "$events")
echo
echo "key-stream events delivered: $total"
echo "findings: $work/*/findings/ (each becomes a committed seed and a test)"
echo "whole stacks of a finding: build-fuzz/TARGET FILE, without this script's malloc_context_size"
