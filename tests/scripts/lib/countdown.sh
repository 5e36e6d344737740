# Sourced by the scripts that preload the countdown allocator into the real
# program: sets bin and lib from $build. Builds with a sanitizer have
# neither the memory reserve nor the library, so the script ends there as
# skipped; anything else missing is a failure.
bin="$build/vantel"
lib="$build/libvantel_alloc_countdown.so"
[ -x "$bin" ] || { echo "not built: $bin" >&2; exit 1; }
if [ ! -f "$lib" ]; then
    grep -q '^VANTEL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && { echo "sanitizer build: skipped"; exit 0; }
    echo "not built: $lib" >&2
    exit 1
fi
