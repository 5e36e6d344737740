#!/bin/bash
# Starts the real program on a virtual X display, dismisses the welcome
# picture, keys and runs a program with a PAUSE and checks the screen during
# the pause, opens a menu, closes it with Escape and types 5 (which must reach
# the calculator), keys 2 ENTER 3 + on the keyboard, closes the window with Ctrl+E and expects exit code 0, no warning
# printed by the program and the memory kept with 5 in X. Keys are sent through the X test extension with
# Python's ctypes (no extra packages). With a third argument the screenshot
# of the calculator is kept at that path.
set -u
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
shot="${3:-}"
bin="$build/vantel"
[ -x "$bin" ] || { echo "not built: $bin" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; [ -n "${vpid:-}" ] && kill -KILL $vpid 2>/dev/null; rm -rf "$work"' EXIT

. "$(dirname "$0")/lib/xvfb.sh"
keys="$(dirname "$0")/lib/xkeys.py"
start_xvfb 1024x768x24 || exit 1
# Without a login session Qt would leave its runtime folder behind in /tmp.
[ -n "${XDG_RUNTIME_DIR:-}" ] || { mkdir -m 700 "$work/runtime" && export XDG_RUNTIME_DIR="$work/runtime"; }
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
# The calculator keeps its memory on exit: keep it away from the user's.
export XDG_STATE_HOME="$work/state"


"$bin" >"$work/out.log" 2>&1 &
vpid=$!
sleep 1.5
python3 "$keys" Escape || { echo "could not send keys" >&2; exit 1; }
sleep 1.0
kill -0 $vpid 2>/dev/null || { echo "vantel ended early" >&2; cat "$work/out.log" >&2; exit 1; }
cat >"$work/xrow.py" <<'PY'
# grab OUT: saves the screen. same A B / differ A B: compares the X rows
# (the lowest run of red rows) of two display grabs.
import os, sys
from PIL import Image, ImageGrab
if sys.argv[1] == "grab":
    ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).crop((0, 0, 500, 400)).save(sys.argv[2])
    sys.exit(0)
def xrow(path):
    im = Image.open(path).convert("RGB")
    w, h = im.size
    px = im.load()
    red = [y for y in range(h) if any(px[x, y][0] > 150 and px[x, y][1] < 90 and px[x, y][2] < 90 for x in range(w))]
    if not red:
        sys.exit("no display text in " + path)
    bottom = red[-1]
    top = bottom
    while top - 1 in red:
        top -= 1
    return im.crop((0, top, w, bottom + 1)).tobytes()
same = xrow(sys.argv[2]) == xrow(sys.argv[3])
sys.exit(0 if same == (sys.argv[1] == "same") else 1)
PY
# Pillow comes from Debian (python3-pil), so the system's interpreter reads it.
pil=python3
[ -x /usr/bin/python3 ] && pil=/usr/bin/python3
# PAUSE shows its value while it waits: program 7 PAUSE 8, keyed with the
# letters, stepped back to line 01 and run. Grabbed during the pause, the X
# row reads 7.00 as it does once 7 ENTER is keyed, not 8.00 as after the run.
python3 "$keys" @150,110 m 7 f space 8 m g t g t space || exit 1
sleep 0.3
"$pil" "$work/xrow.py" grab "$work/pause.png" || { echo "could not grab the screen" >&2; exit 1; }
sleep 1.5
"$pil" "$work/xrow.py" grab "$work/after.png" || exit 1
python3 "$keys" c 7 Return || exit 1
sleep 0.3
"$pil" "$work/xrow.py" grab "$work/seven.png" || exit 1
if ! "$pil" "$work/xrow.py" same "$work/pause.png" "$work/seven.png" ||
   ! "$pil" "$work/xrow.py" differ "$work/pause.png" "$work/after.png"; then
    echo "the display did not show 7.00 while PAUSE waited" >&2
    [ -n "$shot" ] && cp "$work/pause.png" "${shot%.png}-pause.png"
    exit 1
fi
# The program goes again (f CHS in program mode), so closing asks nothing.
python3 "$keys" m f n m || exit 1
# A menu opened and closed with Escape gives the keys back: 5 typed after it
# shows in X as 5 typed without it.
python3 "$keys" @150,110 c 5 || exit 1
sleep 0.3
"$pil" "$work/xrow.py" grab "$work/five.png" || exit 1
python3 "$keys" c Alt_L+f || exit 1
sleep 0.4
python3 "$keys" Escape 5 || exit 1
sleep 0.3
"$pil" "$work/xrow.py" grab "$work/menu-five.png" || exit 1
if ! "$pil" "$work/xrow.py" same "$work/five.png" "$work/menu-five.png"; then
    echo "5 typed after a menu closed with Escape did not reach the calculator" >&2
    [ -n "$shot" ] && cp "$work/menu-five.png" "${shot%.png}-menu.png"
    exit 1
fi
# The pointer over the display (no key there), then the keys.
python3 "$keys" @150,110 c 2 Return 3 KP_Add || exit 1
sleep 0.5
if [ -n "$shot" ] && command -v import >/dev/null; then
    # The window sits at the top-left corner of the black root window.
    import -window root "$work/root.png" 2>/dev/null &&
        convert "$work/root.png" -bordercolor black -border 1 -trim +repage "$shot"
fi
python3 "$keys" Control_L+e || exit 1
for _ in $(seq 1 100); do kill -0 $vpid 2>/dev/null || break; sleep 0.1; done
if kill -0 $vpid 2>/dev/null; then
    echo "vantel did not close on Ctrl+E" >&2
    exit 1
fi
wait $vpid
rc=$?
vpid=
if [ $rc -ne 0 ]; then
    echo "vantel exited with code $rc" >&2
    cat "$work/out.log" >&2
    exit 1
fi
# Our own warnings and errors are message boxes, never printed; anything the
# program itself prints is a fault. What Qt and the audio and font layers
# print about the machine (no sound server, no runtime folder) is not ours.
if grep -v -E '^(QStandardPaths|Fontconfig|PulseAudioService|ALSA lib|qt\.)' "$work/out.log" | grep -q .; then
    echo "vantel printed:" >&2
    cat "$work/out.log" >&2
    exit 1
fi
# Ctrl+E kept the calculator's memory, 5 in X.
if ! grep -qx 'x 5' "$XDG_STATE_HOME/vantel/memory.txt" 2>/dev/null; then
    echo "the memory kept at exit does not hold X = 5:" >&2
    cat "$XDG_STATE_HOME/vantel/memory.txt" >&2
    exit 1
fi
echo "vantel ran on Xvfb, showed the value of a PAUSE while it waited, took 5 after a menu closed with Escape, took 2 ENTER 3 + and closed cleanly, keeping its memory"
