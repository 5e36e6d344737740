#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds Vantel and then
#   run   starts the calculator
#   test  runs the whole test suite
set -euo pipefail
mode=${1:-run}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTEL_BUILD_DIR:-$root/build}

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libgl1-mesa-dev
          libgtest-dev libbenchmark-dev libgif-dev)
if [ "$mode" = test ]; then
  packages+=(xvfb xauth libxtst6 poppler-utils python3-pil python3-numpy
             clang libclang-rt-14-dev imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "== installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
else
  echo "== all packages present"
fi

jobs=$(nproc)
echo "== configuring and building in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

case "$mode" in
  run)
    echo "== starting vantel"
    exec "$build/vantel"
    ;;
  test)
    echo "== running the tests"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
