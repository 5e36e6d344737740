#!/bin/bash
# --help and --version answer on the terminal and end without a display:
# with the X platform forced and no display, any attempt to open a window
# aborts, so a zero exit proves none was tried.
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
bin="$build/vantel"
[ -x "$bin" ] || { echo "not built: $bin" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" "$@" >"$work/out" 2>"$work/err"
}
for opt in --help -h; do
    run "$opt"; rc=$?
    if [ $rc -ne 0 ] || ! head -1 "$work/out" | grep -qx 'Usage: vantel \[OPTION\]\.\.\.' ||
       ! grep -q -- '--version' "$work/out" || [ -s "$work/err" ]; then
        echo "vantel $opt: exit $rc, printed:" >&2; cat "$work/out" "$work/err" >&2; fail=1
    fi
done
for opt in --version -V; do
    run "$opt"; rc=$?
    if [ $rc -ne 0 ] || [ "$(cat "$work/out")" != "vantel $version" ] || [ -s "$work/err" ]; then
        echo "vantel $opt: exit $rc, expected 'vantel $version', printed:" >&2
        cat "$work/out" "$work/err" >&2; fail=1
    fi
done
# An answer that could not be written is a failure, not a success.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" --version >/dev/full 2>/dev/null
rc=$?
[ $rc -eq 1 ] || { echo "vantel --version >/dev/full: exit $rc, expected 1" >&2; fail=1; }
# What is wrong is said, not passed over: an unknown option or argument
# prints the usage and ends with 2 before any window is tried.
for args in "--bogus" "-x" "notes.txt" "-platform"; do
    # shellcheck disable=SC2086
    run $args; rc=$?
    if [ $rc -ne 2 ] || ! grep -q 'Usage: vantel' "$work/err" || [ -s "$work/out" ]; then
        echo "vantel $args: exit $rc, expected 2 with the usage on stderr; printed:" >&2
        cat "$work/out" "$work/err" >&2; fail=1
    fi
done
# Qt's own options still reach Qt: with one of them, --version answers.
run -style fusion --reverse --version; rc=$?
[ $rc -eq 0 ] && [ "$(cat "$work/out")" = "vantel $version" ] ||
    { echo "vantel -style fusion --reverse --version: exit $rc" >&2; cat "$work/err" >&2; fail=1; }
# No display, or one that cannot be reached: a plain sentence and exit 1,
# not Qt's abort.
msg='vantel: cannot open a display: set DISPLAY or WAYLAND_DISPLAY'
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" >"$work/out" 2>"$work/err"; rc=$?
if [ $rc -ne 1 ] || [ "$(cat "$work/err")" != "$msg" ]; then
    echo "vantel without a display: exit $rc, printed:" >&2; cat "$work/out" "$work/err" >&2; fail=1
fi
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=unix:/nonexistent/socket "$bin" >"$work/out" 2>"$work/err"; rc=$?
if [ $rc -ne 1 ] || ! grep -qx "$msg" "$work/err"; then
    echo "vantel with an unreachable display: exit $rc, printed:" >&2; cat "$work/out" "$work/err" >&2; fail=1
fi
[ $fail -eq 0 ] && echo "--help and --version answered without a display; wrong options and a missing display were told"
exit $fail
