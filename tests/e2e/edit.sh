#!/usr/bin/env bash
# The editing screen end to end: the real editor in a window under Xvfb, driven with xdotool. It
# loads a map through the file requester, zooms, scrolls with the radar, saves and quits; the saved
# file must be what the editor's own save makes of the map (compared after `redmap resave`), and a
# screenshot of the editing screen is kept in the build folder as e2e-edit.png (and one of the
# requester as e2e-requester.png).
#
# Usage: edit.sh REDEDIT BUILD_DIR
set -u
rededit=$(readlink -f "$1")
build=$(readlink -f "$2")
redmap=$build/redmap
here=$(dirname "$(readlink -f "$0")")

. "$here/lib/common.bash"
e2e_begin edit
e2e_need Xvfb xdotool python3
e2e_private_folders
e2e_window_settings
work=$tmp/work

# The map to load: made here, then saved once the way the editor saves.
python3 "$here/make_island_map.py" "$work/made.MAP" || fail "cannot make the test map"
"$redmap" resave "$work/made.MAP" "$work/MAPS/ISLE.MAP" >/dev/null || fail "redmap resave of the test map"
cp "$work/MAPS/ISLE.MAP" "$work/expected.MAP"

e2e_display 800x600
pointer_known() { xdotool getmouselocation >/dev/null 2>&1; }
poll 5 pointer_known

cd "$work"
"$rededit" >"$tmp/editor.log" 2>&1 &
editor_pid=$!

window=
for _ in $(seq 100); do
  window=$(xdotool search --name Rededezid 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended at start-up"
  sleep 0.1
done
[ -n "$window" ] || fail "no editor window"
# The fade in: the screen is done when two pictures of it agree (without ImageMagick, a fixed wait).
if command -v import >/dev/null; then
  poll 20 screen_settled 640x480+0+0 "$tmp/screen.png" || fail "the editing screen did not settle"
else
  sleep 3
fi

# The pauses are generous: the suite may run beside other busy tests.
click() {  # x y: a left click at a client position of the editor; then, with ImageMagick, waits
           # until the screen has changed and settled again (without it, a fixed wait)
  xdotool mousemove --window "$window" "$1" "$2"
  # These two pauses stay: they pace the synthetic events so that the editor handles the move
  # before the press and sees the press before the release; it shows nothing in between.
  sleep 0.3
  if command -v import >/dev/null; then
    poll 10 screen_settled 640x480+0+0 "$tmp/before.png" || fail "the screen did not settle before the click at $1, $2"
  fi
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  if command -v import >/dev/null; then
    poll 10 screen_differs 640x480+0+0 "$tmp/before.png" || fail "the click at $1, $2 changed nothing"
    poll 10 screen_settled 640x480+0+0 "$tmp/after.png" || fail "the screen did not settle after the click at $1, $2"
  else
    sleep 0.8
  fi
}
shot() {  # file: the editor's client area, from the X server when ImageMagick is there, else
           # from the editor's own screenshot (Shift+F12) of its frame buffer
  local X=0 Y=0 WIDTH=640 HEIGHT=480
  eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  if command -v import >/dev/null && import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$1" 2>/dev/null; then
    return 0
  fi
  rm -f "$work"/shot*.raw
  xdotool key --window "$window" shift+F12
  local raw
  shot_written() { raw=$(ls "$work"/shot*.raw 2>/dev/null | head -n1); [ -n "$raw" ] && [ "$(stat -c %s "$raw")" = 307968 ]; }
  poll 5 shot_written
  raw=$(ls "$work"/shot*.raw 2>/dev/null | head -n1)
  [ -n "$raw" ] && python3 "$here/raw_to_png.py" "$raw" "$1" && rm -f "$raw"
}

# Load: the load button, then the one row of the requester twice (the second click chooses it).
click 520 426
click 240 105
shot "$build/e2e-requester.png"
click 240 105
# Zoom in to 32-pixel cells, then scroll with the radar: (560, 96) puts cell (40, 40) in the middle.
click 600 356
click 560 96
shot "$build/e2e-edit.png" || echo "e2e edit: no screenshot tool; no picture kept"

# Save: the problems come first, one box each, then the saved message; Enter answers each.
before=$(stat -c %Y.%s "$work/MAPS/ISLE.MAP")
touch -d '2000-01-01' "$work/MAPS/ISLE.MAP"
old=$(date -d 2000-01-01 +%s)
click 600 426
saved=
for _ in $(seq 40); do
  [ "$(stat -c %Y "$work/MAPS/ISLE.MAP")" != "$old" ] && { saved=1; break; }
  sleep 0.25
done
[ -n "$saved" ] || fail "the map was not saved ($before)"
# This pause stays: how many boxes come is not known, and a Return with no box left changes
# nothing, so there is nothing to wait for after each one.
for _ in $(seq 8); do xdotool key --window "$window" Return; sleep 0.5; done

# Quit: the quit button, then Yes (Enter).
click 600 461
xdotool key --window "$window" Return
gone() { ! kill -0 "$editor_pid" 2>/dev/null; }
poll 10 gone
if kill -0 "$editor_pid" 2>/dev/null; then fail "the editor did not quit"; fi
wait "$editor_pid"
code=$?
editor_pid=
[ "$code" = 0 ] || fail "the editor ended with $code"

# The saved file: the map the editor loaded, saved unchanged; saving it again changes nothing.
cmp "$work/expected.MAP" "$work/MAPS/ISLE.MAP" || fail "the saved map differs from the loaded one"
"$redmap" resave "$work/MAPS/ISLE.MAP" "$work/again.MAP" >/dev/null || fail "redmap cannot read the saved map"
cmp "$work/MAPS/ISLE.MAP" "$work/again.MAP" || fail "the saved map changes when saved again"
"$redmap" info "$work/MAPS/ISLE.MAP" | grep -q "^name: Isle of Test$" || fail "the saved map lost its name"

echo "e2e edit: passed (screenshot: $build/e2e-edit.png)"
