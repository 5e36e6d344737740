#!/usr/bin/env bash
# Runs the image converter that the export benchmarks compare against.
#   bench_image_peers.sh gif|bmp IN.ppm OUT
# gif: PPM -> GIF (256 colours); bmp: PPM -> 24-bit BMP.
set -euo pipefail
kind=$1 in=$2 out=$3
# Prefer the distribution's binary over any wrapper earlier in PATH.
convert=/usr/bin/convert
[ -x "$convert" ] || convert=$(command -v convert)
case "$kind" in
  gif) exec "$convert" "$in" "GIF:$out" ;;
  bmp) exec "$convert" "$in" -type TrueColor "BMP3:$out" ;;
  *) echo "usage: $0 gif|bmp IN.ppm OUT" >&2; exit 2 ;;
esac
