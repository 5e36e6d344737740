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
[ $fail -eq 0 ] && echo "--help and --version answered without a display"
exit $fail
