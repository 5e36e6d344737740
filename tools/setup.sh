#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds Vantel and then
#   run   starts the calculator (builds only the program and its files)
#   test  runs the whole test suite (builds the program and the tests)
# Safe to run again: packages are installed only when missing.
set -euo pipefail

usage_text() {
  echo "usage: bash tools/setup.sh [run|test]"
  echo "  run   (the default) install what is missing, build the program and start the calculator"
  echo "  test  install what is missing, build the program and the tests and run every test"
}
usage() { usage_text >&2; exit 2; }
[ $# -le 1 ] || usage
case "${1:-}" in -h|--help) usage_text; exit 0 ;; esac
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
# apt's and ctest's detail goes here; the terminal gets progress and summaries.
logs=$build/logs
mkdir -p "$logs"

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
  # weston and Qt's Wayland plugin for the Wayland smoke test, openbox for
  # the focus test under a window manager.
  test) packages+=(libgtest-dev libgif-dev xvfb libxtst6 python3 python3-pil poppler-utils locales librsvg2-bin
                   at-spi2-core dbus-daemon python3-pyatspi weston qt6-wayland openbox) ;;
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
    # administrator has to run instead of sudo's bare refusal. sudo asks for
    # the password only on a terminal, so without one it fails either way.
    why=""
    if ! command -v sudo >/dev/null; then
      why="sudo is not installed"
    elif ! sudo -n true 2>/dev/null && ! [ -t 0 ]; then
      why="sudo needs a terminal to ask for the password, and this was not run from one"
    elif ! sudo -v; then
      why="sudo did not grant administrator rights to $(id -un)"
    fi
    if [ -n "$why" ]; then
      if [ ${#missing[@]} -eq 0 ]; then
        # The tests make a private copy of the locale from the installed sources.
        echo "== de_DE.UTF-8 is not generated ($why); the tests build their own copy"
        need_locale=
      else
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Installing them needs administrator rights: $why." >&2
        echo "Run this again from a terminal, or have an administrator install them with:" >&2
        echo "  sudo sh -c \"$(admin_command)\"" >&2
        echo "or, where root has a password:" >&2
        echo "  su -c \"$(admin_command)\"" >&2
        exit 1
      fi
    fi
    as_root=(sudo)
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing ${#missing[@]} packages: ${missing[*]}"
    echo "   (apt's output goes to $logs/apt.log)"
    # sudo clears the environment, so the frontend goes through env.
    if ! { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
           "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o Dpkg::Use-Pty=0 "${missing[@]}"; } \
         >"$logs/apt.log" 2>&1; then
      echo "Installing the packages failed; the end of $logs/apt.log:" >&2
      tail -n 30 "$logs/apt.log" >&2
      exit 1
    fi
    echo "== installed"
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
echo "== running the tests (each test's line goes to $logs/ctest.log)"
# Progress every hundred tests; a failing test's lines in full; ctest's own
# closing lines (the summary and the list of failures) as they are.
set +e
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" 2>&1 |
  tee "$logs/ctest.log" | awk '
    /^ *[0-9]+\/[0-9]+ Test +#/ {
      failing = ($0 !~ / Passed /)
      if (failing) print
      split($1, done, "/")
      if (done[1] % 100 == 0) printf "   %d of %d tests done\n", done[1], done[2]
      next
    }
    /% tests passed|tests failed out of/ { closing = 1 }
    closing || failing { print }'
rc=${PIPESTATUS[0]}
set -e
exit "$rc"
