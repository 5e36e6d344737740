#!/usr/bin/env bash
# Puts small realistic faults into a scratch copy of the sources, one at a
# time, and tells which of them the test suite lets through. Slow, so not in
# CI: run it before calling behavioural work done, and add a line to
# tools/mutants.tsv whenever a fault escaped the suite.
#
#   bash tools/mutants.sh [-j N] [PATTERN]
#     PATTERN  only the mutants whose table line matches this extended regular
#              expression (file, text or behaviour), e.g. 'keypress|PAUSE'.
#     -j N  build jobs (default 4)
#
# Table (tools/mutants.tsv): one mutant per line, five tab-separated fields
#   file  text-to-find  replacement  gtest-filter  behaviour it breaks
# The filter runs vantel_tests; "@BINARY:FILTER" runs another test binary of
# the build (vantel_alloc_faults, say).
# The text must occur exactly once in the file. "\t", "\n" and "\\" in the
# text and the replacement stand for a tab, a line end and a backslash. Lines starting with #
# are comments.
#
# The copy and its build live in ${VANTEL_MUTANT_DIR:-/tmp/vantel-mutants-$USER};
# the build is reused, so every mutant costs one incremental build.
# Exit status: 0 when every mutant was caught, 1 when some survived, 2 when
# the table has a fault (text not found once, or a mutant that does not build).
set -uo pipefail

jobs=4
if [ "${1:-}" = "-j" ]; then jobs=$2; shift 2; fi
only=${1:-}

root=$(cd "$(dirname "$0")/.." && pwd)
table=$root/tools/mutants.tsv
work=${VANTEL_MUTANT_DIR:-/tmp/vantel-mutants-${USER:-$(id -un)}}
src=$work/src
build=$work/build
mkdir -p "$work"

echo "== copying the sources to $src"
# tar keeps the times of unchanged files, so the reused build stays incremental.
mkdir -p "$src"
tar -C "$root" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$src" -xpf - || exit 2
echo "== building the unchanged copy"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 2
cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1 || { tail -30 "$work/build.log"; exit 2; }
# A failure without a mutant would make every mutant look caught.
echo "== running the suite on the unchanged copy"
QT_QPA_PLATFORM=offscreen "$build/vantel_tests" >"$work/test.log" 2>&1 ||
  { grep -E '^\[  FAILED' "$work/test.log" | head -20; echo "the unchanged copy fails its tests"; exit 2; }

# One mutant: apply (mode apply) or take out (mode restore).
mutate() {
  python3 - "$@" <<'PY'
import sys
mode, path, find, repl = sys.argv[1:5]
import re
unescape = lambda s: re.sub(r"\\([\\tn])", lambda m: {"t": "\t", "n": "\n", "\\": "\\"}[m.group(1)], s)
find, repl = unescape(find), unescape(repl)
backup = path + ".unmutated"
if mode == "restore":
    import os
    os.replace(backup, path)
    os.utime(path)   # newer than the mutant's objects, so they are rebuilt
    sys.exit(0)
text = open(path, encoding="utf-8").read()
n = text.count(find)
if n != 1:
    print(f"text occurs {n} times", file=sys.stderr)
    sys.exit(3)
open(backup, "w", encoding="utf-8").write(text)
open(path, "w", encoding="utf-8").write(text.replace(find, repl))
PY
}

total=0 caught=0 bad=0
survivors=()
while IFS=$'\t' read -r file find repl filter what; do
  case "$file" in ''|'#'*) continue ;; esac
  line="$file $find $repl $filter $what"
  if [ -n "$only" ] && ! [[ "$line" =~ $only ]]; then continue; fi
  total=$((total + 1))
  label="$file: $what"
  if ! mutate apply "$src/$file" "$find" "$repl"; then
    echo "TABLE   $label (text not found once: $find)"
    bad=$((bad + 1))
    continue
  fi
  if ! cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1; then
    echo "NOBUILD $label"
    bad=$((bad + 1))
  else
    # A mutant that keeps a program running for ever hangs its test: as
    # under ctest, a test that does not end in its time fails.
    binary=vantel_tests
    if [[ $filter == @*:* ]]; then
      binary=${filter%%:*}
      binary=${binary#@}
      filter=${filter#*:}
    fi
    QT_QPA_PLATFORM=offscreen timeout "${VANTEL_MUTANT_TIMEOUT:-120}" "$build/$binary" \
      --gtest_filter="$filter" >"$work/test.log" 2>&1
    rc=$?
    if [ $rc -eq 0 ]; then
      echo "SURVIVE $label"
      survivors+=("$label   [$find -> $repl]")
    else
      [ $rc -eq 124 ] && echo "caught  $label (timed out)" || echo "caught  $label"
      caught=$((caught + 1))
    fi
  fi
  mutate restore "$src/$file" "" ""
done <"$table"

# Leave the copy's build matching the sources.
cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1

echo
echo "$caught of $total mutants caught; ${#survivors[@]} survived; $bad table faults."
if [ ${#survivors[@]} -gt 0 ]; then
  echo "Survivors:"
  printf '  %s\n' "${survivors[@]}"
  exit 1
fi
[ "$bad" -eq 0 ] || exit 2
exit 0
