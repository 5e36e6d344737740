#!/bin/bash
# What only a real display with a window manager shows: a window the
# calculator opens beside itself (the graph that SumG shows) leaves it the
# keyboard. Runs the gtest cases that skip themselves offscreen on Xvfb
# under openbox.
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
tests="$build/vantel_tests"
[ -x "$tests" ] || { echo "not built: $tests" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
command -v openbox >/dev/null || { echo "openbox is not installed" >&2; exit 1; }
work=$(mktemp -d)
xpid=
wmpid=
cleanup() {
    [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 1280x1024x24 || exit 1
mkdir -m 700 "$work/runtime" && export XDG_RUNTIME_DIR="$work/runtime"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
openbox >"$work/wm.log" 2>&1 &
wmpid=$!
sleep 0.5
QT_QPA_PLATFORM=xcb timeout 120 "$tests" --gtest_filter='MenuKeys.TheGraphWindowThatSumGShowsLeavesTheKeysWithTheCalculator' \
    >"$work/out.log" 2>&1
rc=$?
if [ $rc -ne 0 ] || grep -q "SKIPPED" "$work/out.log"; then
    echo "the case failed or did not run under the window manager (exit $rc):" >&2
    cat "$work/out.log" >&2
    exit 1
fi
echo "a window the calculator shows beside itself leaves it the keyboard"
