#!/bin/bash
# The calculator as a screen reader meets it: the real program on a virtual
# X display with a private D-Bus session and the desktop's accessibility bus
# (at-spi2-core), read with python3-pyatspi. The keys must be named push
# buttons with their functions, the switches toggles, the display a text
# that announces its changes; keys are pressed through their accessible
# action, and from the keyboard focus (Tab, arrows, Space).
set -u
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
bin="$build/vantel"
[ -x "$bin" ] || { echo "not built: $bin" >&2; exit 1; }
missing=
command -v Xvfb >/dev/null || missing="$missing xvfb"
command -v dbus-run-session >/dev/null || missing="$missing dbus"
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || missing="$missing python3-pyatspi"
# Debian has every one of them (tools/setup.sh test installs them).
[ -z "$missing" ] || { echo "missing packages:$missing (run tools/setup.sh test)" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 1024x768x24 || exit 1

export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" && mkdir -m 700 "$work/runtime" && export XDG_RUNTIME_DIR="$work/runtime"
# The key sender the checks import (tests/scripts/lib/xkeys.py).
export VANTEL_SCRIPT_LIB="$(cd "$(dirname "$0")/lib" && pwd)"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_SCALE_FACTOR

cat >"$work/check.py" <<'PY'
import os, subprocess, sys, time
import pyatspi

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)

# Keys reach the program as the X server's own key events.
sys.path.insert(0, os.environ["VANTEL_SCRIPT_LIB"])
import xkeys
def key(name):
    xkeys.chord(name, step=0, pause=0.15)

def until(fn, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        try:
            v = fn()
            if v: return v
        except Exception:
            pass
        time.sleep(0.1)
    return None

def app():
    d = pyatspi.Registry.getDesktop(0)
    for i in range(d.childCount):
        a = d.getChildAtIndex(i)
        if a and a.name == "vantel": return a
def find(root, pred):
    return pyatspi.findDescendant(root, pred, True)

proc = subprocess.Popen([sys.argv[1]])
try:
    a = until(app)
    check(a is not None, "the program is on the accessibility bus")
    if a is None: sys.exit(1)
    # The welcome picture: its OK button is pressed through its action once enabled.
    ok = until(lambda: find(a, lambda o: o.getRoleName() == "push button" and o.name == "OK"
                            and o.getState().contains(pyatspi.STATE_SENSITIVE)))
    check(ok is not None, "the welcome picture's OK button")
    if ok: ok.queryAction().doAction(0)
    pad = until(lambda: find(a, lambda o: o.name == "Keypad"))
    check(pad is not None, "the keypad is an accessible object named Keypad")
    if pad is None: sys.exit(1)
    kids = [pad.getChildAtIndex(i) for i in range(pad.childCount)]
    keys = [k for k in kids if k.getRoleName() == "push button"]
    names = [k.name for k in keys]
    check(len(keys) == 30, "30 keys as push buttons, not %d" % len(keys))
    for n in ["SST", "GSB", "GTO", "f", "g", "STO", "RCL", "ENTER", "CHS", "EEX", "CLX", "7", "0", ".", "R/S"]:
        check(n in names, "a key named %r" % n)
    by = dict((k.name, k) for k in keys)
    sst = by.get("SST")
    check(sst is not None and "f FIX" in sst.description and "g BST" in sst.description
          and "keyboard: t" in sst.description, "SST describes its f and g functions and its letter")
    toggles = [k for k in kids if k.getRoleName() in ("check box", "toggle button")]
    check([t.name for t in toggles] == ["OFF/ON switch", "PRGM/RUN switch"], "the two switches as toggles")
    disp = [k for k in kids if k.getRoleName() == "label" and k.description == "Display"]
    check(len(disp) == 1, "the display as a text")
    if not (keys and toggles and disp): sys.exit(1)
    disp = disp[0]
    text = lambda: disp.queryText().getText(0, -1)
    check(text() == "0.00", "the display reads 0.00, not %r" % text())
    check(not toggles[0].getState().contains(pyatspi.STATE_CHECKED), "OFF/ON starts OFF")
    check(toggles[1].getState().contains(pyatspi.STATE_CHECKED), "PRGM/RUN starts at RUN")

    # Keys pressed through their action; the display's changes are announced.
    events = []
    def listener(e):
        if e.source and e.source.description == "Display": events.append((e.type, e.source.name))
    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name", "object:text-changed")
    def spin(seconds):
        end = time.time() + seconds
        while time.time() < end:
            pyatspi.Registry.pumpQueuedEvents() if hasattr(pyatspi.Registry, "pumpQueuedEvents") else None
            from gi.repository import GLib
            GLib.MainContext.default().iteration(False)
            time.sleep(0.02)
    for n in ["7", "ENTER", "3", "\u00d7"]:
        by[n].queryAction().doAction(0)
        spin(0.2)
    check(until(lambda: text() == "21.00", 3) is not None, "7 ENTER 3 \u00d7 shows 21.00, not %r" % text())
    spin(0.5)
    check(any(t.startswith("object:property-change:accessible-name") and n == "21.00" for t, n in events),
          "the display announced its new name: %r" % events[-4:])
    check(any(t.startswith("object:text-changed") for t, n in events), "the display announced its text change")
    # The stack switch through its action: the four rows, X first.
    toggles[0].queryAction().doAction(0)
    check(until(lambda: toggles[0].getState().contains(pyatspi.STATE_CHECKED), 3) is not None, "OFF/ON toggled ON")
    rows = until(lambda: text() if text().startswith("X") else None, 3) or text()
    check(rows.split("\n")[:2] == ["X 21.00", "Y 0.00"] and len(rows.split("\n")) == 4,
          "the stack shown reads four rows: %r" % rows)
    toggles[0].queryAction().doAction(0)

    # From the keyboard focus: Tab into the keypad, arrows, Space presses.
    key("Tab")
    focused = lambda: [k.name for k in keys + toggles if k.getState().contains(pyatspi.STATE_FOCUSED)]
    check(until(lambda: focused() == ["SST"], 3) is not None, "Tab puts the focus on SST: %r" % focused())
    for k, want in [("Down", "x\u21c4y"), ("Down", "ENTER"), ("Down", "\u2212"), ("Right", "7"), ("Right", "8"),
                    ("Right", "9")]:
        key(k)
        check(until(lambda: focused() == [want], 3) is not None, "%s moves to %r: %r" % (k, want, focused()))
    key("c")          # the letter c is still CLX
    check(until(lambda: text() == "0.00", 3) is not None, "c cleared x: %r" % text())
    key("space")      # and Space presses the focused 9
    check(until(lambda: text() == "9.", 3) is not None, "Space pressed the focused 9: %r" % text())
    key("Tab")        # out of the keys again: Space is R/S
    check(until(lambda: focused() == [], 3) is not None, "Tab leaves the keys: %r" % focused())

    # The graph window's plot area: its title, and the legend's entries once
    # a program step sends a point (x and y through f \u03a3G).
    for n in ["CLX", "1", "ENTER", "2", "f", "0"]:
        by[n].queryAction().doAction(0)
    graph = find(a, lambda o: o.getRoleName() == "menu item" and o.name == "Graph")
    check(graph is not None, "View > Graph on the accessibility bus")
    if graph: graph.queryAction().doAction(0)
    frame = until(lambda: [a.getChildAtIndex(i) for i in range(a.childCount)
                           if a.getChildAtIndex(i).name == "cKurvo"], 5)
    check(frame is not None, "the graph window is on the bus")
    plot = frame and find(frame[0], lambda o: o.description == "Plot area")
    check(plot is not None and plot.name == "My Graph", "the plot area is named by its title: %r" % (plot and plot.name))

    legend = plot and until(lambda: find(plot, lambda o: o.name == "Legend"), 3)
    entries = []
    if legend:
        entries = until(lambda: [legend.getChildAtIndex(i).name for i in range(legend.childCount)
                                 if legend.getChildAtIndex(i).getRoleName() == "list item"], 3) or []
    check(entries == ["data line # 1"], "the legend names its one data set: %r" % entries)

    # Toolbar and status bar.
    for n in ["New", "Open", "Save", "Print", "Options", "Repair Highlight"]:
        check(find(a, lambda o, n=n: o.getRoleName() == "push button" and o.name == n) is not None, "toolbar button %r" % n)
    bar = find(a, lambda o: o.name == "Status bar")
    check(bar is not None and "filename: UNTITLED" in bar.description, "the status bar names the file")
finally:
    proc.terminate()
    proc.wait(10)
if failures:
    sys.exit(1)
print("ok")
PY

cat >"$work/session.sh" <<'SH'
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
sleep 0.5
exec /usr/bin/python3 "$1" "$2"
SH
timeout 120 dbus-run-session -- bash "$work/session.sh" "$work/check.py" "$bin" 2>"$work/err.log"
rc=$?
grep -v "^dbus-daemon\|SpiRegistry\|Activating service\|Successfully activated" "$work/err.log" >&2
exit $rc
