#!/bin/bash
# An install into a fresh prefix and the uninstall target after it leave the
# prefix as it was: every installed file and every folder the install made
# are gone, a folder that was there before stays with its contents, and
# installing twice needs one uninstall.
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
[ -x "$build/vantel" ] || { echo "not built: $build/vantel" >&2; exit 1; }
work=$(mktemp -d)
manifest="$build/install_manifest.txt"
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
# The user's own install keeps its manifest.
trap '[ -f "$work/manifest.saved" ] && cp -p "$work/manifest.saved" "$manifest"; rm -rf "$work"' EXIT
prefix="$work/prefix"
mkdir -p "$prefix/share/applications" "$prefix/share/doc/other"
echo keep >"$prefix/share/applications/other.desktop"
echo keep >"$prefix/share/doc/other/README"
snapshot() { (cd "$prefix" && find . -printf '%y %p\n' | sort); }
snapshot >"$work/before"
export VANTEL_INSTALL_RECORD="$work/record"
for i in 1 2; do
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        { echo "install $i failed:" >&2; cat "$work/install.log" >&2; exit 1; }
done
[ -x "$prefix/bin/vantel" ] && [ -f "$prefix/share/vantel/help/index.html" ] ||
    { echo "the install did not put the program and its manual in place" >&2; exit 1; }
cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
    { echo "uninstall failed:" >&2; cat "$work/uninstall.log" >&2; exit 1; }
snapshot >"$work/after"
if ! diff -u "$work/before" "$work/after" >&2; then
    echo "the prefix differs from before the install (- before, + after)" >&2
    exit 1
fi
[ ! -e "$VANTEL_INSTALL_RECORD" ] || { echo "the install record was kept" >&2; exit 1; }
# Nothing left to take back is said, not passed over.
if cmake --build "$build" --target uninstall >"$work/again.log" 2>&1; then
    echo "a second uninstall reported success" >&2; exit 1
fi
grep -q "Nothing to uninstall" "$work/again.log" || { cat "$work/again.log" >&2; exit 1; }
echo "install and uninstall left the prefix as it was"
