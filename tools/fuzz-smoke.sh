#!/usr/bin/env bash
# Builds every libFuzzer target in tests/fuzz with clang and runs each for a
# short while from its committed seeds.
#   tools/fuzz-smoke.sh [seconds per target, default 60]
# The corpus grows in a scratch folder; the committed seeds stay as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${VANTEL_FUZZ_BUILD_DIR:-$root/build-fuzz}

cd "$root"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVANTEL_FUZZ=ON -DVANTEL_TESTS=OFF \
  -DVANTEL_BENCH=OFF >/dev/null

targets=()
for src in tests/fuzz/*.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in tests/fuzz"; exit 1; }
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# A leak scan after every new input walks Qt's whole heap and slows the
# targets that need widgets twentyfold; FUZZ_DETECT_LEAKS=1 turns it on.
export ASAN_OPTIONS="detect_leaks=${FUZZ_DETECT_LEAKS:-0}:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for t in "${targets[@]}"; do
  corpus="$scratch/$t"
  mkdir -p "$corpus"
  if [ -d "tests/fuzz/seeds/$t" ]; then cp -r "tests/fuzz/seeds/$t/." "$corpus/"; fi
  echo "== $t for ${seconds}s"
  if ! (cd "$scratch" && "$build/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 "$corpus" 2>"$scratch/$t.log"); then
    status=1
    tail -60 "$scratch/$t.log"
    mkdir -p "$root/build-fuzz-crashes"
    cp "$scratch"/crash-* "$scratch"/timeout-* "$scratch"/leak-* "$root/build-fuzz-crashes/" 2>/dev/null || true
    echo "== $t FAILED (artifacts in build-fuzz-crashes/)"
  else
    grep -E '^stat::number_of_executed_units|^Done' "$scratch/$t.log" || true
    echo "== $t ok"
  fi
done
exit $status
