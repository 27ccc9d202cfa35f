#!/usr/bin/env bash
# CPU share of the idle editor in a virtual X display, beside a yardstick in the same run.
#
#   bench/editor_idle.sh [BUILD_DIR] [SECONDS]
#
# The editor starts on its editing screen (an empty map, nothing pressed, the pointer over the map
# view), is left alone for a second to settle, and then for SECONDS (default 5) its processor time
# (user + system, from /proc) is taken; in a window at 640 x 480, in one at 1280 x 960 (the picture
# enlarged) and full screen. The yardstick
# is bench/idle_probe.c, an SDL window that only waits for events, measured the same way at the same
# time. Figures in per cent of one core.
# Audio is SDL's dummy driver, so the figures are the display's and the editor's own.
set -u
build=$(readlink -f "${1:-build}")
seconds=${2:-5}
here=$(dirname "$(readlink -f "$0")")
rededit=$build/rededit

for tool in Xvfb xdotool cc pkg-config; do
  command -v "$tool" >/dev/null || { echo "editor_idle: $tool is not installed (make deps)" >&2; exit 1; }
done
[ -x "$rededit" ] || { echo "editor_idle: no $rededit" >&2; exit 1; }

tmp=$(mktemp -d /tmp/rededit-idle-XXXXXX)
xvfb_pid=""
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# shellcheck disable=SC2046
cc -O2 -o "$tmp/probe" "$here/idle_probe.c" $(pkg-config --cflags --libs sdl2) || exit 1

. "$here/lib/editor_env.bash"
bench_display editor_idle
bench_private_folders
settings() {  # settings FULLSCREEN WIDTH HEIGHT
  printf 'VRN1 MusicVolume=dword:00000000\nVRN1 FXVolume=dword:00000000\nVRN1 EditorFullScreen=dword:%08x\nVRN1 EditorShowMenu=dword:00000001\nVRN1 EditorWindowXLeft=dword:00000000\nVRN1 EditorWindowYTop=dword:00000000\nVRN1 EditorWindowWidth=dword:%08x\nVRN1 EditorWindowHeight=dword:%08x\n' "$1" "$2" "$3" >"$config/settings.ini"
}

# Processor time of a process so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
hz=$(getconf CLK_TCK)

measure() {  # measure NAME FULLSCREEN WIDTH HEIGHT
  settings "$2" "$3" "$4"
  "$rededit" >"$tmp/editor.log" 2>&1 &
  local editor=$!
  "$tmp/probe" >/dev/null 2>&1 &
  local probe=$!
  pids="$editor $probe"
  local window=""
  for _ in $(seq 200); do
    window=$(xdotool search --name Rededezid 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "editor_idle: no editor window" >&2; cat "$tmp/editor.log" >&2; exit 1; }
  xdotool mousemove 200 200
  sleep 1
  local e0 p0 t0 e1 p1 t1
  e0=$(cpu_ticks "$editor") p0=$(cpu_ticks "$probe") t0=$(date +%s%N)
  sleep "$seconds"
  e1=$(cpu_ticks "$editor") p1=$(cpu_ticks "$probe") t1=$(date +%s%N)
  kill -0 "$editor" 2>/dev/null || { echo "editor_idle: the editor ended" >&2; cat "$tmp/editor.log" >&2; exit 1; }
  kill "$editor" "$probe" 2>/dev/null
  wait "$editor" "$probe" 2>/dev/null
  pids=""
  awk -v n="$1" -v e=$((e1 - e0)) -v p=$((p1 - p0)) -v ns=$((t1 - t0)) -v hz="$hz" 'BEGIN {
    s = ns / 1e9; ec = 100 * e / hz / s; pc = 100 * p / hz / s
    printf "%-22s editor %5.2f %% of a core, yardstick (SDL_WaitEvent window) %5.2f %%, difference %5.2f points\n", n, ec, pc, ec - pc
  }'
}

cd "$tmp/work"
echo "idle for ${seconds} s (${hz} clock ticks a second):"
measure "window 640 x 480:" 0 640 480
measure "window 1280 x 960:" 0 1280 960
measure "full screen:" 1 640 480
