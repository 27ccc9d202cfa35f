#!/bin/bash
# The editor on today's screens, end to end under Xvfb: F4 fills a 1024 x 768 screen and shows
# 1440 x 1080 in the middle of a 1920 x 1080 one (black bars at the sides); the pointer lands on
# the cell it is over at the very edge pixels of that cell (the rulers light the same cell); F1
# starts the guide's viewer (a stub xdg-open on PATH records what it was given); when the X server
# goes away the editor ends instead of waiting for it for ever.
# Usage: comfort.sh REDEDIT BUILD-DIR
set -u
rededit=$(readlink -f "$1")
build=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")

. "$here/lib/common.bash"
e2e_begin comfort
e2e_need Xvfb xdotool xwininfo import compare identify python3
e2e_private_folders
e2e_viewer_stub

window=""
start() {  # start W H: a screen of that size and the editor in a 640 x 480 window without a menu bar
  e2e_display "$1x$2"
  e2e_window_settings
  (cd "$tmp/work" && exec "$rededit" >"$tmp/editor.log" 2>&1) &
  editor_pid=$!
  find_window() { window=$(xdotool search --name 'Rededezid' 2>/dev/null | head -n1); [ -n "$window" ]; }
  poll 15 find_window || fail "no editor window"
  poll 10 size_is 640 480 || fail "the window is not 640 x 480"
  # The caption names the map once the editing screen is open and takes keys.
  screen_open() { xdotool getwindowname "$window" 2>/dev/null | grep -q ' - Редактор Rededezid$'; }
  poll 20 screen_open || fail "the editing screen did not open: $(xdotool getwindowname "$window")"
}
size_is() {
  local info
  info=$(xwininfo -id "$window" 2>/dev/null) || return 1
  [ "$(sed -n 's/^ *Width: //p' <<<"$info")" = "$1" ] && [ "$(sed -n 's/^ *Height: //p' <<<"$info")" = "$2" ]
}
# Whether the screen's pixel is black, from a picture of the whole screen.
black_at() {  # black_at PNG X Y
  [ "$(convert "$1" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null)" = "black" ] ||
    [ "$(convert "$1" -format "%[fx:int(255*(r+g+b))]" -crop "1x1+$2+$3" info: 2>/dev/null)" = 0 ]
}
shot_count=0
shot=""
shoot() {  # the editor's own screenshot of the frame buffer, into $shot
  shot=$(printf '%s/work/shot%04d.raw' "$tmp" "$shot_count")
  shot_count=$(( shot_count + 1 ))
  xdotool key --window "$window" shift+F12
  done_shot() { [ -f "$shot" ] && [ "$(stat -c %s "$shot")" = 307968 ]; }
  poll 20 done_shot || fail "no screenshot"
}
# The top ruler's strip (frame rows 0..15) and the left one's (columns 0..15) of two screenshots.
same_rulers() {
  python3 - "$1" "$2" <<'PY'
import sys
a, b = (open(p, 'rb').read()[768:] for p in sys.argv[1:3])
top = lambda s: bytes(s[y * 640 + x] for y in range(16) for x in range(16, 464))
left = lambda s: bytes(s[y * 640 + x] for y in range(16, 464) for x in range(16))
sys.exit(0 if top(a) == top(b) and left(a) == left(b) else 1)
PY
}
pointer_at() { [ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1,2)" = "x:$1 y:$2" ]; }
point() { xdotool mousemove "$1" "$2"; poll 5 pointer_at "$1" "$2" || fail "the pointer did not reach $1, $2"; }
# The screenshot is taken as its key arrives, maybe before the editor has handled the pointer move
# queued ahead of it: shots are taken until the rulers of two in a row agree.
settled=""
shoot_settled() {
  local previous
  shoot
  previous=$shot
  for _ in $(seq 20); do
    # The interval between the two shots compared, not a wait for a state: whether the editor has
    # handled the move is what the comparison finds out.
    sleep 0.25
    shoot
    same_rulers "$previous" "$shot" && break
    previous=$shot
  done
  settled=$shot
}

# --- 1024 x 768: full screen fills it, and the pointer lands on the cell under it ---
start 1024 768
xdotool key --window "$window" F4
poll 20 size_is 1024 768 || fail "F4 did not fill the 1024 x 768 screen"
poll 10 screen_settled 1024x768+0+0 "$tmp/full1024.png" || fail "the full screen picture did not settle"
black_at "$tmp/full1024.png" 2 384 && fail "the picture does not reach the screen's left edge"
black_at "$tmp/full1024.png" 1021 384 && fail "the picture does not reach the screen's right edge"
# Frame column 96 (the left edge of view column 5) covers screen columns 154..155, frame column 111
# (its right edge) 178..179; frame row 128 (view row 7) screen rows 205..206, row 143 229..230.
point 154 205; shoot_settled; first=$settled
point 179 230; shoot_settled; last=$settled
point 153 205; shoot_settled; before=$settled
point 180 230; shoot_settled; after=$settled
same_rulers "$first" "$last" || fail "the two edge pixels of one cell light different ruler cells"
same_rulers "$first" "$before" && fail "the pixel left of the cell lights the same ruler cell"
same_rulers "$last" "$after" && fail "the pixel right of the cell lights the same ruler cell"
# F1 leaves full screen and starts the viewer on the guide.
xdotool key --window "$window" F1
poll 20 test -s "$tmp/viewer.log" || fail "F1 did not start the viewer"
[ "$(head -n1 "$tmp/viewer.log")" = "$(readlink -f "$build/HELP/valdor.html")" ] ||
  fail "the viewer was given $(head -n1 "$tmp/viewer.log")"
poll 20 size_is 640 480 || fail "F1 did not leave full screen"
e2e_stop

# --- 1920 x 1080: 1440 x 1080 in the middle, black bars at the sides ---
start 1920 1080
xdotool key --window "$window" F4
poll 20 size_is 1920 1080 || fail "F4 did not cover the 1920 x 1080 screen"
poll 10 screen_settled 1920x1080+0+0 "$tmp/full1920.png" || fail "the full screen picture did not settle"
cp "$tmp/full1920.png" "$build/e2e_comfort_fullscreen.png"
black_at "$tmp/full1920.png" 120 540 || fail "no black bar left of the picture"
black_at "$tmp/full1920.png" 239 540 || fail "the left bar is narrower than 240"
black_at "$tmp/full1920.png" 1680 540 || fail "the right bar is narrower than 240"
black_at "$tmp/full1920.png" 242 540 && fail "the picture does not start at 240"
black_at "$tmp/full1920.png" 1677 540 && fail "the picture does not end at 1680"
e2e_stop

# --- the display goes away under a running editor: it ends, with exit code 1 ---
start 1024 768
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
gone() { ! kill -0 "$editor_pid" 2>/dev/null; }
poll 10 gone || fail "the editor did not end when its display went away"
wait "$editor_pid"
code=$?
editor_pid=""
[ "$code" = 1 ] || fail "exit code $code after the display went away"
echo "e2e comfort: ok"
