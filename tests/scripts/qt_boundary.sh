#!/bin/bash
# Fails when a Qt header is included where none may be: anywhere under
# src/engine, src/program and src/graphio, and in the toolkit's headers.
src="${1:-$(dirname "$0")/../..}"
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z0-9_]*([/>"])|qt[A-Za-z0-9_]*/|q[a-z0-9_]+\.h[>"])'
files=()
for dir in engine program graphio; do
    [ -d "$src/src/$dir" ] && while IFS= read -r f; do files+=("$f"); done < <(find "$src/src/$dir" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' \))
done
for f in "$src"/src/wintk/*.h; do [ -e "$f" ] && files+=("$f"); done
if [ ${#files[@]} -eq 0 ]; then
    echo "no sources found under $src/src" >&2
    exit 1
fi
bad=$(grep -nE "$pattern" "${files[@]}")
if [ -n "$bad" ]; then
    echo "Qt headers included outside the window classes and toolkit sources:" >&2
    echo "$bad" >&2
    exit 1
fi
echo "checked ${#files[@]} files: no Qt includes"
