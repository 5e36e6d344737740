#!/bin/bash
# The real program on a 1600 x 1200 virtual X display at scale factors 1,
# 1.5 and 2, checked on the screen's pixels: the keypad is whole (no scroll
# bar, both nameplates and every key on the screen), and the key SST with
# its legends equals the artwork drawn at that very scale (vantel_artgen
# --face), never the 1x picture resampled. At 1 a file dialog is opened and
# closed: Qt's QtProject.conf must not appear in the configuration folder.
set -u
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
bin="$build/vantel"
artgen="$build/vantel_artgen"
[ -x "$bin" ] && [ -x "$artgen" ] || { echo "not built: $bin, $artgen" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
/usr/bin/python3 -c "from PIL import ImageGrab" 2>/dev/null || { echo "python3-pil is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 1600x1200x24 || exit 1
export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" && mkdir -m 700 "$work/runtime" && export XDG_RUNTIME_DIR="$work/runtime"
# The key sender the checks import (tests/scripts/lib/xkeys.py).
export VANTEL_SCRIPT_LIB="$(cd "$(dirname "$0")/lib" && pwd)"
export QT_QPA_PLATFORM=xcb

cat >"$work/check.py" <<'PY'
import os, subprocess, sys, time
from PIL import Image, ImageGrab

binary, artgen, one, work, scale = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5])
disp = os.environ["DISPLAY"]
sys.path.insert(0, os.environ["VANTEL_SCRIPT_LIB"])
import xkeys
def key(*names):
    xkeys.chord(*names, step=0, pause=0.3)

failures = []
def check(ok, what):
    if not ok:
        failures.append(what); print("FAIL at %g: %s" % (scale, what), file=sys.stderr)

face1 = Image.open(one).convert("RGB")
proc = subprocess.Popen([binary], env=dict(os.environ, QT_SCALE_FACTOR=str(scale)))
try:
    time.sleep(2.5); key("Escape"); time.sleep(1.5)
    shot = ImageGrab.grab(xdisplay=disp).convert("RGB")
    W, H = shot.size
    # The keypad: find the top rows of the 1x face's columns at the keypad's
    # own scale. Its width on the screen gives the scale drawn (the zoom is
    # a whole per cent; the window may have been zoomed down to fit).
    px = shot.load()
    # The face's shell colour runs along the picture's top edge.
    shell = face1.getpixel((0, 0))
    found = None
    for y in range(0, H):
        row = [px[x, y] for x in range(W)]
        runs = [x for x in range(W) if row[x] == shell]
        if len(runs) > 200:
            x0 = runs[0]; x1 = x0
            while x1 + 1 < W and row[x1 + 1] == shell: x1 += 1
            if x1 - x0 > 200: found = (x0, y, x1 - x0 + 1); break
    check(found is not None, "the keypad's top edge is on the screen")
    if not found: sys.exit(1)
    x0, y0, width = found
    zoom = round(width / scale / 306, 2)
    s = scale * zoom
    art_path = os.path.join(work, "face_%g.png" % s)
    subprocess.run([artgen, "--face", "%.6f" % s, art_path], check=True,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), stderr=subprocess.DEVNULL)
    art = Image.open(art_path).convert("RGB")
    check(abs(art.size[0] - width) <= 1, "the keypad is %d pixels wide, the art at %g %d" % (width, s, art.size[0]))
    # Whole: the picture's bottom row is on the screen too (nameplate at
    # the foot included), and nothing else sits on the keypad.
    bottom = y0 + art.size[1]
    check(bottom <= H, "the keypad's foot at row %d is on the %d-row screen" % (bottom, H))
    region = lambda l, t, r, b: (int(l * s), int(t * s), int(-(-r * s // 1)), int(-(-b * s // 1)))
    for name, box in [("top nameplate", region(12, 9, 294, 28)), ("maker's plate", region(40, 535, 266, 552)),
                      ("key SST with FIX and BST", region(33, 136, 80, 200)),
                      ("key R/S with PAUSE and 1/x", region(220, 457, 270, 520))]:
        want = art.crop(box)
        got = shot.crop((x0 + box[0], y0 + box[1], x0 + box[2], y0 + box[3]))
        same = list(want.getdata()) == list(got.getdata())
        check(same, "%s equals the art drawn at %g" % (name, s))
        if s != 1 and name.startswith("key SST"):
            size = art.size
            for f in (Image.NEAREST, Image.BILINEAR):
                resampled = face1.resize(size, f).crop(box)
                diff = sum(1 for a, b in zip(resampled.getdata(), got.getdata()) if a != b)
                check(diff > len(want.getdata()) // 10, "SST differs from the 1x picture resampled (%d pixels)" % diff)
    shot.save(os.path.join(work, "shot_%g.png" % scale))
    if scale == 1:
        key("Control_L", "o"); time.sleep(1.5); key("Escape"); time.sleep(0.5)
    # SIGTERM closes the window through its own close handling.
    proc.terminate()
    proc.wait(10)
    if scale == 1:
        conf = os.path.join(os.environ["XDG_CONFIG_HOME"], "QtProject.conf")
        check(not os.path.exists(conf), "no QtProject.conf after a file dialog")
finally:
    if proc.poll() is None: proc.kill()
sys.exit(1 if failures else 0)
PY

rc=0
for scale in 1 1.5 2; do
    /usr/bin/python3 "$work/check.py" "$bin" "$artgen" "$build/art/bitmaps/1011.png" "$work" "$scale" || rc=1
done
exit $rc
