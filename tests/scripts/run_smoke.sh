#!/bin/bash
# Starts the built program headless, asks it to close after a moment (as a
# desktop session does at logout) and expects a clean exit with code 0.
bin="${2:-$(dirname "$0")/../../build}/vantel"
if [ ! -x "$bin" ]; then
    echo "not built: $bin" >&2
    exit 1
fi
export QT_QPA_PLATFORM=offscreen
# Without a login session Qt would leave its runtime folder behind in /tmp.
runtime=
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$(mktemp -d)
    export XDG_RUNTIME_DIR="$runtime"
fi
# The calculator keeps its memory on exit: keep it away from the user's.
XDG_STATE_HOME=$(mktemp -d)
export XDG_STATE_HOME
trap 'rm -rf "$XDG_STATE_HOME" ${runtime:+"$runtime"}' EXIT
"$bin" &
pid=$!
sleep 1.5
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "vantel ended on its own with code $?" >&2
    exit 1
fi
kill -TERM "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "vantel did not close within 10 s" >&2
    kill -KILL "$pid"
    exit 1
fi
wait "$pid"
rc=$?
if [ "$rc" -ne 0 ]; then
    echo "vantel exited with code $rc" >&2
    exit 1
fi
echo "vantel started and closed cleanly"
