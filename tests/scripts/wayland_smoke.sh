#!/bin/bash
# The real program under Wayland: weston's headless back end, the program on
# Qt's Wayland plugin, a private D-Bus session with the accessibility bus.
# The welcome picture is dismissed and 7 ENTER 3 x keyed through the keys'
# accessible actions (the headless compositor has no input devices); the
# display must read 21.00 and the program must print no warning (grabs,
# plugins) while it starts, keys and quits.
set -u
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
bin="$build/vantel"
[ -x "$bin" ] || { echo "not built: $bin" >&2; exit 1; }
missing=
command -v weston >/dev/null || missing="$missing weston"
command -v dbus-run-session >/dev/null || missing="$missing dbus-daemon"
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || missing="$missing python3-pyatspi"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 || missing="$missing qt6-wayland"
[ -z "$missing" ] || { echo "missing packages:$missing (run tools/setup.sh test)" >&2; exit 1; }

work=$(mktemp -d)
trap '[ -n "${wpid:-}" ] && kill $wpid 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
sock=vantel-test-$$
weston --backend=headless-backend.so --socket="$sock" --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
wpid=$!
for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/$sock" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$sock" ] || { echo "weston did not start" >&2; cat "$work/weston.log" >&2; exit 1; }
export WAYLAND_DISPLAY="$sock" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DISPLAY QT_SCALE_FACTOR

cat >"$work/check.py" <<'PY'
import subprocess, sys, time
import pyatspi

def until(fn, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        try:
            v = fn()
            if v: return v
        except Exception:
            pass
        time.sleep(0.1)
def app():
    d = pyatspi.Registry.getDesktop(0)
    for i in range(d.childCount):
        a = d.getChildAtIndex(i)
        if a and a.name == "vantel": return a
find = lambda root, pred: pyatspi.findDescendant(root, pred, True)

log = open(sys.argv[2], "w")
proc = subprocess.Popen([sys.argv[1]], stderr=log)
ok = False
try:
    a = until(app)
    button = a and until(lambda: find(a, lambda o: o.getRoleName() == "push button" and o.name == "OK"
                                      and o.getState().contains(pyatspi.STATE_SENSITIVE)))
    if button: button.queryAction().doAction(0)
    pad = a and until(lambda: find(a, lambda o: o.name == "Keypad"))
    if pad:
        kids = dict((pad.getChildAtIndex(i).name, pad.getChildAtIndex(i)) for i in range(pad.childCount))
        disp = [k for k in kids.values() if k.description == "Display"][0]
        for n in ["7", "ENTER", "3", "\u00d7"]:
            kids[n].queryAction().doAction(0)
            time.sleep(0.2)
        ok = until(lambda: disp.queryText().getText(0, -1) == "21.00", 5) is not None
        print("display:", disp.queryText().getText(0, -1), file=sys.stderr)
    else:
        print("no keypad on the accessibility bus", file=sys.stderr)
finally:
    proc.terminate()
    rc = proc.wait(10)
log.close()
sys.exit(0 if ok and rc == 0 else 1)
PY

cat >"$work/session.sh" <<'SH'
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
sleep 0.5
exec /usr/bin/python3 "$@"
SH
# Under the sanitizers, the Wayland client library's and Qt's Wayland
# plugin's buffers still held at exit would print a leak report; this test
# is about what the program itself prints, and the X11 runs keep the leak
# check for the program's own code.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
timeout 120 dbus-run-session -- bash "$work/session.sh" "$work/check.py" "$bin" "$work/vantel.err" 2>"$work/session.log"
rc=$?
[ $rc -eq 0 ] || { echo "7 ENTER 3 x under Wayland did not show 21.00" >&2; grep -v "^dbus-daemon" "$work/session.log" >&2; }
# What the program printed, less the sound system's note on a machine without one.
warnings=$(grep -v "PulseAudioService" "$work/vantel.err")
if [ -n "$warnings" ]; then
    echo "the program printed under Wayland:" >&2
    echo "$warnings" >&2
    rc=1
fi
exit $rc
