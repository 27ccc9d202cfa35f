#!/bin/bash
# Unsaved work end to end, in the real editor under Xvfb: a painted map makes the close box ask
# whether to save it; Cancel keeps the editor, No ends it and leaves no recovery copy. A painted
# map ended by SIGTERM leaves its copy, which the next start offers and Yes brings back as a
# changed map. Usage: unsaved.sh REDEDIT BUILD-DIR
set -u
rededit=$(readlink -f "$1")
build=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")

. "$here/lib/common.bash"
e2e_begin unsaved
e2e_need Xvfb xdotool import compare identify cc
cc -O1 -o "$tmp/wm_close" "$here/wm_close.c" -lX11 || fail "cannot build the close helper"
e2e_display 1024x768
e2e_private_folders
e2e_window_settings
copies="$XDG_STATE_HOME/rededit"

window=""
title() { xdotool getwindowname "$window" 2>/dev/null; }
# The caption names the map once the editing screen is open.
screen_open() { title | grep -q ' - Редактор Rededezid$'; }
changed() { title | grep -q '\* - Редактор Rededezid$'; }
alive() { kill -0 "$editor_pid" 2>/dev/null; }
gone() { ! alive; }
start_editor() {
  (cd "$tmp/work" && exec "$rededit" >"$tmp/editor.log" 2>&1) &
  editor_pid=$!
  find_window() { window=$(xdotool search --name 'Rededezid' 2>/dev/null | head -n1); [ -n "$window" ]; }
  poll 15 find_window || fail "no editor window"
}
wait_screen() {
  poll 20 screen_open || fail "the editing screen did not open: '$(title)'"
  # The fade in: the screen is done when two pictures of it agree.
  poll 20 screen_settled 640x480+0+0 "$tmp/screen.png" || fail "the editing screen did not settle"
}
click() {  # click X Y at a client position; the caller waits for what the click does
  xdotool mousemove --window "$window" "$1" "$2"
  # These two pauses stay: they pace the synthetic events so that the editor handles the move
  # before the press and sees the press before the release; it shows nothing in between.
  sleep 0.2
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
}
paint() {  # grass from the terrain panel, then a stroke over the map view
  local panel=120x480+520+0
  import -window root -crop "$panel" +repage "$tmp/panel.png" 2>/dev/null || fail "no picture of the panel"
  click 530 231
  poll 10 screen_differs "$panel" "$tmp/panel.png" || fail "the terrain panel did not show grass chosen"
  xdotool mousemove --window "$window" 100 100
  # The pauses of the stroke stay: they pace the synthetic events so that the editor sees a press
  # at one place and then separate moves; nothing on the screen tells that it has taken each one.
  sleep 0.2
  xdotool mousedown 1
  for p in 110 120 130 140; do xdotool mousemove --window "$window" "$p" "$p"; sleep 0.1; done
  xdotool mouseup 1
  poll 10 changed || fail "no '*' in the caption after painting: '$(title)'"
}
# Whether a message box covers the map at (200, 60): its parchment is yellow, the sea blue.
box_shown() {
  local px r g b
  px=$(import -window root -crop 1x1+200+60 -depth 8 txt:- 2>/dev/null | tail -n1)
  px=${px#*(}
  IFS=', ' read -r r g b <<<"${px%%)*}"
  [ -n "$b" ] && [ "$r" -gt "$b" ]
}
box_gone() { ! box_shown; }
# answer X Y: waits for the box, clicks the answer, waits for the box to go.
answer() {
  poll 15 box_shown || fail "no message box came"
  click "$1" "$2"
  poll 10 box_gone || fail "the message box stayed after the click at $1, $2"
}
ended_with_zero() {
  poll 10 gone || fail "$1"
  wait "$editor_pid"
  local code=$?
  editor_pid=""
  [ "$code" = 0 ] || fail "exit code $code"
}
# The answers of a box at the default place over the map area: Yes, No, Cancel of the question
# about unsaved changes, and Yes of a Yes/No question.
save_no=(240 169)
save_cancel=(324 169)
question_yes=(196 169)

# --- paint, close box, Cancel, close box, No: the editor ends without a copy ---
start_editor
wait_screen
paint
"$tmp/wm_close" "$window" || fail "cannot send the close request"
poll 15 box_shown || fail "no question on closing the window"
import -window root -crop 640x480+0+0 "$build/e2e_unsaved_question.png" 2>/dev/null
answer "${save_cancel[@]}"
# This pause stays: the editor must not end after Cancel, and there is nothing to wait for but a
# moment in which it would have ended.
sleep 0.5
alive || fail "Cancel ended the editor"
changed || fail "Cancel lost the '*': '$(title)'"
"$tmp/wm_close" "$window" || fail "cannot send the close request"
poll 15 box_shown || fail "no question on closing the window again"
click "${save_no[@]}"
ended_with_zero "the editor did not end after No"
[ -z "$(ls -A "$copies" 2>/dev/null)" ] || fail "a recovery copy is left after No: $(ls "$copies")"
ls "$tmp/work/MAPS"/*.MAP >/dev/null 2>&1 && fail "No saved the map"

# --- paint, SIGTERM: the copy is written and no question holds the editor ---
start_editor
wait_screen
paint
kill -TERM "$editor_pid"
ended_with_zero "the editor did not end on SIGTERM"
copy=$(ls "$copies"/*.MAP 2>/dev/null | head -n1)
[ -n "$copy" ] || fail "no recovery copy after SIGTERM"

# --- the next start offers it; Yes brings it back as a changed map ---
start_editor
poll 20 screen_open || fail "the editing screen did not open: '$(title)'"
answer "${question_yes[@]}"
poll 10 changed || fail "the recovered map does not show as changed: '$(title)'"
ls "$copies"/*"-${copy##*-}" >/dev/null 2>&1 || fail "the copy went before the map was saved"
import -window root "$build/e2e_unsaved.png" 2>/dev/null
xdotool key --window "$window" Escape
poll 15 box_shown || fail "no question on Escape"
click "${save_no[@]}"
ended_with_zero "the editor did not end after Escape and No"
[ -z "$(ls -A "$copies" 2>/dev/null)" ] || fail "the copy is left after quitting without saving"
echo "e2e unsaved: ok"
