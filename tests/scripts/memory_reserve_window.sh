#!/bin/bash
# The real program on a virtual X display with the system's allocator
# refusing every request of the main thread from early in the start on
# (the countdown library preloaded): the welcome picture, the calculator
# and the memory reserve's warning box all come up from the reserve, the
# box is closed, 12 ENTER 30 + is keyed, Ctrl+E ends the program with exit
# code 0 and the memory kept holds 42. Builds with a sanitizer have neither
# the reserve nor the library: skipped there.
set -u
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
. "$(dirname "$0")/lib/countdown.sh"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
pil=python3
[ -x /usr/bin/python3 ] && pil=/usr/bin/python3

work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; [ -n "${vpid:-}" ] && kill -KILL $vpid 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/lib/xvfb.sh"
keys="$(dirname "$0")/lib/xkeys.py"
start_xvfb 1024x768x24 || exit 1
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=xcb

# box: 0 when the screen's middle row shows the warning box (a light run
# of 300 pixels or more; the welcome picture is dark there, the root black).
cat >"$work/box.py" <<'PY'
import os, sys
from PIL import ImageGrab
im = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")
w, h = im.size
px = im.load()
run = best = 0
for x in range(w):
    r, g, b = px[x, h // 2]
    run = run + 1 if min(r, g, b) >= 220 else 0
    best = max(best, run)
sys.exit(0 if best >= 300 else 1)
PY

LD_PRELOAD="$lib" VANTEL_COUNTDOWN=3000 VANTEL_COUNTDOWN_ALL=1 "$bin" >"$work/out.log" 2>&1 &
vpid=$!
# The box comes with the first event after the reserve served; the welcome
# picture may be up or not yet: Escape (pointer in the middle) ends it.
seen=
for i in $(seq 1 40); do
    kill -0 $vpid 2>/dev/null || break
    if "$pil" "$work/box.py"; then seen=1; break; fi
    [ "$i" = 15 ] && python3 "$keys" @512,384 Escape
    sleep 0.25
done
kill -0 $vpid 2>/dev/null || { echo "FAIL: vantel ended:" >&2; cat "$work/out.log" >&2; exit 1; }
[ -n "$seen" ] || { echo "FAIL: no warning box came up" >&2; exit 1; }
python3 "$keys" @512,384 Return || exit 1
sleep 0.5
"$pil" "$work/box.py" && { echo "FAIL: the warning box did not close" >&2; exit 1; }
# The welcome picture, if it is still there, then the calculator's keys.
python3 "$keys" @512,384 Escape || exit 1
sleep 1
python3 "$keys" @150,110 1 2 Return 3 0 KP_Add || exit 1
sleep 0.5
python3 "$keys" Control_L+e || exit 1
for _ in $(seq 1 100); do kill -0 $vpid 2>/dev/null || break; sleep 0.1; done
kill -0 $vpid 2>/dev/null && { echo "FAIL: vantel did not close on Ctrl+E" >&2; exit 1; }
wait $vpid
rc=$?
vpid=
[ $rc -eq 0 ] || { echo "FAIL: vantel exited with code $rc:" >&2; cat "$work/out.log" >&2; exit 1; }
if ! grep -qx 'x 42' "$XDG_STATE_HOME/vantel/memory.txt" 2>/dev/null; then
    echo "FAIL: the memory kept at exit does not hold X = 42:" >&2
    cat "$XDG_STATE_HOME/vantel/memory.txt" >&2
    exit 1
fi
echo "vantel ran from its memory reserve on Xvfb, warned once, took 12 ENTER 30 + and kept 42 in its memory"
