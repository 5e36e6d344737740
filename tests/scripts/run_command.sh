#!/bin/bash
# vantel --run with no display: every example program with the keys and
# results its comments state, the exit statuses, the trace file, and the
# memory file left alone. With the X platform forced and no display, any
# window the run tried to open would abort it.
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
bin="$build/vantel"
[ -x "$bin" ] || { echo "not built: $bin" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_STATE_HOME/vantel" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
fail=0
vantel() {
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" "$@" >"$work/out" 2>"$work/err"
}
bad() { echo "FAIL: $*" >&2; echo "  stdout: $(cat "$work/out")" >&2; echo "  stderr: $(cat "$work/err")" >&2; fail=1; }

# A memory file that must be neither read (X would be 42) nor written.
memory="$XDG_STATE_HOME/vantel/memory.txt"
printf 'not a memory file, and --run must not care\n' >"$memory"
memory_sum=$(sha256sum "$memory")

# Every example: its "; Keys:" before the run, and each "; Shows:" value
# against the four levels --stack prints.
examples=$(ls "$src"/src/resources/examples/*.txt)
[ "$(echo "$examples" | wc -l)" -ge 12 ] || { echo "FAIL: fewer than twelve examples" >&2; fail=1; }
for f in $examples; do
    keys=$(sed -n 's/^; Keys: *//p' "$f")
    shows=$(sed -n 's/^; Shows: *//p' "$f")
    [ -n "$shows" ] || { echo "FAIL: $f states no result" >&2; fail=1; continue; }
    vantel --run "$f" --keys "$keys" --stack --timeout 30
    rc=$?
    [ $rc -eq 0 ] || { bad "$(basename "$f"): exit $rc"; continue; }
    for item in $shows; do
        level=${item%%=*} want=${item#*=}
        got=$(sed -n "s/^$level //p" "$work/out")
        [ "$got" = "$want" ] || bad "$(basename "$f"): $level is '$got', its comments say '$want'"
    done
done

# Results, the stack options and the printing forms: args | stdout.
sq="$work/square.txt"
printf '; X squared\nx^2\nR/S\n' >"$sq"
while IFS='|' read -r args want; do
    eval "set -- $args"
    vantel "$@"; rc=$?
    [ $rc -eq 0 ] && [ "$(cat "$work/out")" = "$(printf "$want")" ] && [ ! -s "$work/err" ] ||
        bad "vantel $args: exit $rc, expected '$want'"
done <<CASES
--run "$sq" --x 3|9.00
--run="$sq" --x=-1.5|2.25
--run "$sq" --x 0.1 --full|0.010000000000000002
--run "$sq" --stack 3,4,5,6|T 6.00\nZ 5.00\nY 4.00\nX 9.00
--run "$sq" --y 7 --z 8 --t 9 --x 2 --stack --full|T 9\nZ 8\nY 7\nX 4
--keys "2 ENTER 3 +"|5.00
--keys "f SST 4 2 ENTER 3 /"|0.6667
--run "$sq" --keys "1 2 CHS"|144.00
--run "$sq" --keys "5 ENTER 3" --stack|T 0.00\nZ 0.00\nY 5.00\nX 9.00
CASES

# Exit statuses: args | status | what stderr says.
div="$work/divide.txt"
printf '0\n1/x\nR/S\n' >"$div"
loop="$work/loop.txt"
printf 'LBL 1\nGTO 1\n' >"$loop"
badline="$work/badline.txt"
printf 'x^2\nSTO 12\nR/S\n' >"$badline"
while IFS='|' read -r args status err; do
    eval "set -- $args"
    vantel "$@"; rc=$?
    [ $rc -eq "$status" ] && grep -qF -- "$err" "$work/err" && [ ! -s "$work/out" ] ||
        bad "vantel $args: exit $rc, expected $status with '$err' on stderr"
done <<CASES
--run "$div"|1|Error: divide by 0
--keys "0 g R/S"|1|Error: divide by 0
--run "$div" --keys "1"|1|Error: divide by 0
--run "$work/missing.txt"|2|couldn't open the file
--run "$badline"|2|illegal operand on line 2
--run "$sq" --x abc|2|not a number: abc
--run "$sq" --stack=1,nan|2|not a stack X,Y,Z,T: 1,nan
--run "$sq" --x inf|2|not a number: inf
--run "$sq" --frobnicate|2|unknown option: --frobnicate
--run|2|--run needs a value
--run "$sq" --timeout 0|2|not a number of seconds
--keys "2 ENTER SQRT"|2|no key is labelled "SQRT"
--x 3|2|nothing to run
--run "$loop" --timeout 1|3|did not stop within 1 seconds
CASES

# A run that never stops ends at the timeout, not long after it.
start=$(date +%s%N)
vantel --run "$loop" --timeout 0.5
rc=$?
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ $rc -eq 3 ] && [ "$elapsed" -lt 5000 ] || bad "--timeout 0.5: exit $rc after $elapsed ms"

# The trace file: the header with the program's name and one line per
# executed line, the previous one kept as _older.
trace="$work/run trace.txt"
vantel --run "$sq" --x 5 --trace "$trace"
rc=$?
if [ $rc -ne 0 ] || [ ! -f "$trace" ]; then
    bad "--trace: exit $rc, no trace file"
else
    grep -qx "Program from file '$sq'" "$trace" || bad "--trace: no header naming the program"
    grep -q '^01 x^2  *+25.00  *+0.00  *+0.00  *--  --  --$' "$trace" || bad "--trace: no line for x^2"
    grep -q '^02 R/S ' "$trace" || bad "--trace: no line for R/S"
    vantel --run "$sq" --x 6 --trace "$trace"
    grep -q '+36.00' "$trace" && grep -q '+25.00' "$work/run trace_older.txt" || bad "--trace: no older copy"
fi
vantel --run "$sq" --trace "$work/no/such/folder/t.txt"
[ $? -eq 0 ] && grep -q "could not be written" "$work/err" || bad "--trace into a missing folder is not told"

# --help, the man page and the manual describe it and list every example.
"$bin" --help >"$work/out" 2>&1
for word in "--run FILE" "--keys KEYS" "--trace FILE" "--timeout SECONDS" "--stack" "--full" "3 timed out"; do
    grep -qF -- "$word" "$work/out" || bad "--help does not mention $word"
    case "$word" in
    --*) grep -qF -- "$(echo "$word" | sed 's/-/\\-/g; s/ .*//')" "$src/src/resources/vantel.1" ||
             bad "the man page does not mention $word" ;;
    esac
done
for f in $examples; do
    grep -qF "href=\"../examples/$(basename "$f")\"" "$src/src/resources/help/examples.html" ||
        bad "the manual's examples page does not link $(basename "$f")"
done
grep -qF 'href="examples.html"' "$src/src/resources/help/programming.html" || bad "the programming page does not link the examples"

[ "$(sha256sum "$memory")" = "$memory_sum" ] || { echo "FAIL: --run changed the memory file" >&2; fail=1; }
[ "$(ls "$XDG_STATE_HOME/vantel")" = "memory.txt" ] || { echo "FAIL: --run wrote to the state folder" >&2; fail=1; }
[ $fail -eq 0 ] && echo "vantel --run: examples, results, statuses and trace as stated"
exit $fail
