#!/bin/sh
# `redmap render` at 32 pixels a cell beside Tiled's tmxrasterizer drawing the same map, exported
# to TMX by `redmap export`: the best of five runs of each (the export itself is not timed), the
# ratio of the two, and the sizes of the two PNG files.
#
#   sh bench/render_vs_tmxrasterizer.sh [BUILD_DIR]
set -eu
build=${1:-build}
redmap=$build/redmap
archive=$build/DATA/valdor.agg
runs=5

if ! command -v tmxrasterizer >/dev/null 2>&1; then
  echo "render vs tmxrasterizer: skipped: tmxrasterizer is not installed (Debian package tiled)"
  exit 0
fi
if [ ! -x "$redmap" ] || [ ! -f "$archive" ]; then
  echo "render vs tmxrasterizer: skipped: build redmap and the data archive first ($redmap, $archive)"
  exit 0
fi
if ! "$redmap" --help 2>&1 | grep -q "redmap export"; then
  echo "render vs tmxrasterizer: skipped: this redmap has no export command to write the TMX"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" "$work/tmx"
chmod 700 "$work/runtime"
"$redmap" generate "$work/map.map" --seed 11 >/dev/null
"$redmap" export "$work/map.map" -o "$work/tmx/map.tmx" --data "$archive" >/dev/null

# The best of $runs wall-clock times of a command, in milliseconds.
best() {
  b=""
  i=0
  while [ $i -lt $runs ]; do
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    t=$(( (t1 - t0) / 1000000 ))
    if [ -z "$b" ] || [ "$t" -lt "$b" ]; then b=$t; fi
    i=$((i + 1))
  done
  echo "$b"
}

ours=$(best "$redmap" render "$work/map.map" -o "$work/render.png" --scale 32 --data "$archive")
# Without a display Qt needs its offscreen platform.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
theirs=$(best tmxrasterizer "$work/tmx/map.tmx" "$work/tiled.png")
size_ours=$(wc -c <"$work/render.png")
size_theirs=$(wc -c <"$work/tiled.png")
printf '%-52s %10s %12s %10s\n' "figure / yardstick" "figure" "yardstick" "ratio"
awk -v a="$ours" -v b="$theirs" 'BEGIN { if (a < 1) a = 1; printf "%-52s %7d ms %9d ms %8.1fx faster\n", "redmap render 32 / tmxrasterizer, same map", a, b, b / a }'
awk -v a="$size_ours" -v b="$size_theirs" 'BEGIN { printf "%-52s %10d %12d %9.2fx\n", "PNG bytes: render / tmxrasterizer", a, b, a / b }'
