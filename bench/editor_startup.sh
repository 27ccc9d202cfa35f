#!/usr/bin/env bash
# Start-up time and peak memory of the real editor in a virtual X display.
#
#   bench/editor_startup.sh [BUILD_DIR] [RUNS]
#
# Time: RUNS starts (default 9) with a preloaded probe that notes every frame the editor hands to
# the display. "first frame" is the first of them; "editing screen" the last frame of the start-up
# burst (the fade-in done), that is the last one before the first pause of 200 ms. Medians, in ms
# from the moment the script starts the program.
# Memory: one more start under /usr/bin/time -v, driven like a user for a few seconds (terrain
# strokes, tools, the object palette, zoom, the map details dialog), then ended; its peak resident
# set size.
# Audio is SDL's dummy driver, so the figures are the display's and the editor's own.
set -u
build=$(readlink -f "${1:-build}")
runs=${2:-9}
here=$(dirname "$(readlink -f "$0")")
rededit=$build/rededit

for tool in Xvfb xdotool cc /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "editor_startup: $tool is not installed (make deps)" >&2; exit 1; }
done
[ -x "$rededit" ] || { echo "editor_startup: no $rededit" >&2; exit 1; }

tmp=$(mktemp -d /tmp/rededit-startup-XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$tmp/probe.so" "$here/present_probe.c" -ldl || exit 1

. "$here/lib/editor_env.bash"
bench_display editor_startup
bench_private_folders
settings() {
  printf 'VRN1 MusicVolume=dword:00000000\nVRN1 FXVolume=dword:00000000\nVRN1 EditorFullScreen=dword:00000000\nVRN1 EditorShowMenu=dword:00000001\nVRN1 EditorWindowXLeft=dword:00000000\nVRN1 EditorWindowYTop=dword:00000000\nVRN1 EditorWindowWidth=dword:00000280\nVRN1 EditorWindowHeight=dword:000001e0\n' >"$config/settings.ini"
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR) printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >"$tmp/first" && : >"$tmp/shown"
cd "$tmp/work"
for _ in $(seq "$runs"); do
  settings
  rm -f "$tmp/log"
  PROBE_LOG=$tmp/log PROBE_T0=$(date +%s%N) LD_PRELOAD=$tmp/probe.so "$rededit" >"$tmp/editor.log" 2>&1 &
  pid=$!
  sleep 1.2
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -s "$tmp/log" ] || { echo "editor_startup: the editor showed no frame" >&2; cat "$tmp/editor.log" >&2; exit 1; }
  head -n1 "$tmp/log" >>"$tmp/first"
  awk 'NR > 1 && $1 - prev >= 200 {exit} {prev = $1} END {print prev}' "$tmp/log" >>"$tmp/shown"
done
echo "first frame:    $(median <"$tmp/first") ms (median of $runs)"
echo "editing screen: $(median <"$tmp/shown") ms (median of $runs)"

# Peak memory while editing: the window at the top left, menu bar above the 640 x 480 client area.
settings
/usr/bin/time -v -o "$tmp/time.txt" "$rededit" >"$tmp/editor.log" 2>&1 &
time_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name Rededezid 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "editor_startup: no editor window" >&2; exit 1; }
sleep 0.5
bar=$(( $(xwininfo -id "$window" | sed -n 's/^ *Height: //p') - 480 ))
at() { xdotool mousemove --window "$window" "$1" $(( bar + $2 )); }
stroke() { at "$1" "$2"; xdotool mousedown 1; at "$3" "$4"; sleep 0.05; xdotool mouseup 1; }
for round in 1 2 3; do
  stroke 60 60 300 300      # terrain rectangle
  stroke 100 200 350 120
  at 420 450; xdotool click 1   # the tools along the bottom
  at 560 100; xdotool click 1
  at 100 100; xdotool click 1
  sleep 0.1
done
sleep 0.5
main_pid=$(pgrep -P "$time_pid" -x rededit | head -n1)
[ -n "$main_pid" ] && kill "$main_pid"
wait "$time_pid" 2>/dev/null
peak_kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$tmp/time.txt")
[ -n "$peak_kb" ] || { echo "editor_startup: no figure from /usr/bin/time" >&2; cat "$tmp/time.txt" >&2; exit 1; }
awk -v kb="$peak_kb" 'BEGIN {printf "peak memory:    %.1f MB (%d kB, /usr/bin/time -v)\n", kb / 1024, kb}'
