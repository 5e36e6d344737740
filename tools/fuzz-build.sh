# Sourced by the fuzz scripts: builds every libFuzzer target of tests/fuzz
# with clang into $build and lists them in $targets. Needs $root.
build=${VANTEL_FUZZ_BUILD_DIR:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTEL_FUZZ=ON \
  -DVANTEL_TESTS=OFF -DVANTEL_BENCH=OFF >/dev/null
targets=()
for src in "$root"/tests/fuzz/*.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in tests/fuzz"; exit 1; }
cmake --build "$build" -j"${VANTEL_BUILD_JOBS:-4}" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# A leak scan after every new input walks Qt's whole heap and slows the
# targets that need widgets twentyfold; FUZZ_DETECT_LEAKS=1 turns it on.
# The quarantine that catches use after free holds 256 MB by default; a
# smaller one keeps parallel targets' memory flat at a few hundred MB.
export ASAN_OPTIONS="detect_leaks=${FUZZ_DETECT_LEAKS:-0}:abort_on_error=1:quarantine_size_mb=32"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The dictionary of a target, as libFuzzer options (none when it has none).
dict_of() {
  local d="$root/tests/fuzz/dict/$1.dict"
  [ -f "$d" ] && echo "-dict=$d"
}
