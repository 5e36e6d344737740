#!/bin/bash
# The real program with the system's allocator refusing: the countdown
# library preloaded under vantel refuses one request of the main thread, or
# every request from one on, and a --run still gives its result, tells on
# stderr that the memory reserve finished it, and exits 0. Builds with a
# sanitizer have neither the reserve nor the library: skipped there.
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
. "$(dirname "$0")/lib/countdown.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
fail=0
example="$src/src/resources/examples/03-factorial-loop.txt"
warning="vantel: WARNING: memory is running out."

run() {
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$@" "$bin" --run "$example" --x 5 >"$work/out" 2>"$work/err"
}
run env
[ $? -eq 0 ] && [ "$(cat "$work/out")" = "120.00" ] || { echo "FAIL: the plain run: $(cat "$work/out" "$work/err")" >&2; exit 1; }
grep -qF "$warning" "$work/err" && { echo "FAIL: a warning without any refusal" >&2; fail=1; }

# Early (Qt's start), in the middle, and late in the run; once, and for good.
for n in 0 2000 20000; do
    for all in 0 1; do
        run env LD_PRELOAD="$lib" VANTEL_COUNTDOWN=$n VANTEL_COUNTDOWN_ALL=$all
        rc=$?
        what="request $n refused$([ $all = 1 ] && echo ' and every one after')"
        if [ $rc -ne 0 ] || [ "$(cat "$work/out")" != "120.00" ]; then
            echo "FAIL: $what: exit $rc, stdout $(cat "$work/out"), stderr $(cat "$work/err")" >&2
            fail=1
        elif ! grep -qF "$warning" "$work/err"; then
            echo "FAIL: $what: the reserve's use was not told: $(cat "$work/err")" >&2
            fail=1
        else
            echo "ok: $what"
        fi
    done
done
exit $fail
