#!/bin/bash
# The version the program prints must be the one its package documents carry:
# the newest release in the metainfo, the newest changelog entry and the man
# page's header. A bump that misses one of them fails here.
src="${1:-$(dirname "$0")/../..}"
build="${2:-$src/build}"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }
fail=0
check() {
    [ "$2" = "$version" ] || { echo "$1 says '$2', the project is $version" >&2; fail=1; }
}
check "metainfo" "$(grep -o '<release version="[^"]*"' "$src"/src/resources/*.metainfo.xml | head -1 | cut -d'"' -f2)"
check "cmake/deb/changelog" "$(head -1 "$src/cmake/deb/changelog" | sed -n 's/^vantel (\([^)]*\)).*/\1/p')"
check "vantel.1" "$(sed -n 's/^\.TH VANTEL 1 "[^"]*" "vantel \([^"]*\)".*/\1/p' "$src/src/resources/vantel.1")"
[ $fail -eq 0 ] && echo "metainfo, changelog and man page all carry version $version"
exit $fail
