#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds Vantel and then
#   run   starts the calculator (builds only the program and its files)
#   test  runs the whole test suite (builds the program and the tests)
# Safe to run again: packages are installed only when missing.
set -euo pipefail

usage() { echo "usage: bash tools/setup.sh run|test" >&2; exit 2; }
[ $# -le 1 ] || usage
mode=${1:-run}
case "$mode" in run|test) ;; *) usage ;; esac

# Minutes of installing and building would end in Qt's abort without one.
if [ "$mode" = run ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "vantel needs a graphical desktop session, and neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  echo "Start this from a terminal inside the desktop (or over ssh -X), or run the headless" >&2
  echo "tests with: bash tools/setup.sh test" >&2
  exit 1
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTEL_BUILD_DIR:-$root/build}

# fonts-dejavu-core holds the calculator display's face.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev qt6-svg-dev libgl1-mesa-dev libfontconfig-dev fonts-dejavu-core)
case "$mode" in
  # The Wayland plugin keeps Qt from warning and falling back under Wayland.
  run)  packages+=(qt6-wayland) ;;
  # Only what ctest needs: gtest and giflib (the GIF decoder peer), Xvfb and the
  # X test extension for the real-display smoke test, poppler for the PDF
  # printing tests, Pillow as the independent image decoder, and the locale
  # sources the comma-decimal tests build de_DE.UTF-8 from, and librsvg's
  # converter as the independent renderer of the SVG export.
  # at-spi2-core, dbus-daemon and python3-pyatspi for the screen-reader test,
  # weston and Qt's Wayland plugin for the Wayland smoke test.
  test) packages+=(libgtest-dev libgif-dev xvfb libxtst6 python3 python3-pil poppler-utils locales librsvg2-bin
                   at-spi2-core dbus-daemon python3-pyatspi weston qt6-wayland) ;;
esac
# Extra packages for callers such as CI, which need more than ctest does.
# tools/bench-summary.sh wants the benchmarks' peers as well:
#   VANTEL_EXTRA_PACKAGES="libbenchmark-dev galculator python3-numpy imagemagick"
read -r -a extra <<<"${VANTEL_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
need_locale=
if [ "$mode" = test ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  need_locale=1
fi

admin_command() {
  local cmd=""
  [ ${#missing[@]} -gt 0 ] && cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}"
  if [ -n "$need_locale" ]; then
    [ -n "$cmd" ] && cmd="$cmd && "
    cmd="${cmd}sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen && locale-gen"
  fi
  echo "$cmd"
}

if [ ${#missing[@]} -gt 0 ] || [ -n "$need_locale" ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    # Ask for the password once, up front; without rights, say what an
    # administrator has to run instead of sudo's bare refusal.
    if ! command -v sudo >/dev/null || ! sudo -v; then
      if [ ${#missing[@]} -eq 0 ]; then
        # The tests make a private copy of the locale from the installed sources.
        echo "== de_DE.UTF-8 is not generated (needs sudo); the tests build their own copy"
        need_locale=
      else
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Installing them needs administrator rights, and sudo did not grant them to $(id -un)." >&2
        echo "An administrator can install them with:" >&2
        echo "  su -c \"$(admin_command)\"" >&2
        exit 1
      fi
    fi
    as_root=(sudo)
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing: ${missing[*]}"
    # sudo clears the environment, so the frontend goes through env.
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o Dpkg::Use-Pty=0 "${missing[@]}"
  fi
  if [ -n "$need_locale" ]; then
    echo "== generating the de_DE.UTF-8 locale"
    "${as_root[@]}" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen ||
      echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen >/dev/null
  fi
else
  echo "== all packages present"
fi

jobs=$(nproc)
echo "== configuring and building in $build"
if [ "$mode" = run ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTEL_TESTS=OFF -DVANTEL_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "== starting vantel"
  exec "$build/vantel"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTEL_TESTS=ON -DVANTEL_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
echo "== running the tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
