#!/bin/bash
# Times reading one 12800-row, 8-data-set ASCII data file three ways in one
# run: ReadFromFile and a plain fscanf loop (vantel_bench), and numpy.loadtxt.
# Usage: tools/bench_ascii_peers.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
file=$(mktemp /tmp/vantel_bench_ascii.XXXXXX)
trap 'rm -f "$file"' EXIT
export VANTEL_BENCH_ASCII_FILE=$file
"$build/vantel_bench" --benchmark_filter='BM_Ascii' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
py=python3
for cand in python3 /usr/bin/python3; do
    if "$cand" -c 'import numpy' 2>/dev/null; then py=$cand; break; fi
done
"$py" - "$file" <<'PY'
import sys, time, statistics
import numpy
path = sys.argv[1]
times = []
for _ in range(15):
    t = time.perf_counter()
    a = numpy.loadtxt(path, delimiter=',', skiprows=1, dtype=numpy.float32)
    times.append(time.perf_counter() - t)
assert a.shape == (12800, 8), a.shape
print(f"numpy.loadtxt {numpy.__version__}: median {statistics.median(times) * 1e3:.1f} ms "
      f"(min {min(times) * 1e3:.1f} ms, {len(times)} runs)")
PY
