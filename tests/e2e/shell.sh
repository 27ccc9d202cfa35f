#!/bin/bash
# The real editor in a virtual X display, driven like a user: the window and its title and size,
# a screenshot, full screen and back, a size from the menu that the next start restores, and the
# quit question on closing the window. Usage: shell.sh REDEDIT BUILD-DIR
set -u
rededit=$(readlink -f "$1")
build=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")

. "$here/lib/common.bash"
e2e_begin shell
e2e_need Xvfb xdotool xwininfo xprop import compare identify cc
cc -O1 -o "$tmp/wm_close" "$here/wm_close.c" -lX11 || fail "cannot build the close helper"
e2e_display 1280x1024
# Settings and the working folder in the temporary folder; the window mode from the start (a
# first run would open full screen).
e2e_private_folders
settings="$config/settings.ini"
printf 'VRN1 MusicVolume=dword:00000000\nVRN1 FXVolume=dword:00000000\nVRN1 EditorFullScreen=dword:00000000\n' >"$settings"

window=""
start_editor() {
  (cd "$tmp/work" && exec "$rededit" >"$tmp/editor.log" 2>&1) &
  editor_pid=$!
  find_window() { window=$(xdotool search --name 'Rededezid' 2>/dev/null | head -n1); [ -n "$window" ]; }
  poll 15 find_window || fail "no editor window"
}
size_is() {  # size_is W H: the window's size
  local info
  info=$(xwininfo -id "$window" 2>/dev/null) || return 1
  [ "$(sed -n 's/^ *Width: //p' <<<"$info")" = "$1" ] && [ "$(sed -n 's/^ *Height: //p' <<<"$info")" = "$2" ]
}
# The menu bar sits above the client area; its height is what the window has beyond 640 x 480.
bar=""
measure_bar() {
  local h
  h=$(xwininfo -id "$window" | sed -n 's/^ *Height: //p')
  bar=$(( h - 480 ))
  [ "$(xwininfo -id "$window" | sed -n 's/^ *Width: //p')" = 640 ] && [ "$bar" -ge 16 ] && [ "$bar" -le 40 ]
}
# settled GEOMETRY FILE: two pictures of the window's WxH+X+Y 100 ms apart agree (the 100 ms is the
# interval of the comparison) and are more than one colour; the picture is left in FILE.
settled() {
  import -window "$window" -crop "$1" +repage "$2" 2>/dev/null || return 1
  sleep 0.1
  import -window "$window" -crop "$1" +repage "$2.again.png" 2>/dev/null || return 1
  [ "$(compare -metric AE "$2" "$2.again.png" null: 2>&1)" = 0 ] &&
    [ "$(identify -format %k "$2" 2>/dev/null)" -gt 1 ]
}
# Answers the quit question with yes: the "Да" button at frame pixel (196, 168) of the client area.
close_and_confirm() {  # close_and_confirm CLIENT-W CLIENT-H
  local geometry="$1x$2+0+$bar"
  poll 10 settled "$geometry" "$tmp/before_close.png" || fail "the client area did not settle"
  "$tmp/wm_close" "$window" || fail "cannot send the close request"
  local x=$(( 196 * $1 / 640 )) y=$(( bar + 168 * $2 / 480 ))
  alive() { kill -0 "$editor_pid" 2>/dev/null; }
  gone() { ! alive; }
  # The question shows in the client area.
  client_differs() { import -window "$window" -crop "$geometry" +repage "$tmp/now.png" 2>/dev/null &&
    [ "$(compare -metric AE "$tmp/before_close.png" "$tmp/now.png" null: 2>&1)" != 0 ]; }
  poll 10 client_differs || fail "no question came on closing the window"
  for attempt in 1 2 3 4 5; do
    xdotool mousemove --window "$window" "$x" "$y" click 1 2>/dev/null
    poll 5 gone && break
  done
  gone || fail "the editor did not end after the yes answer"
  wait "$editor_pid"
  local code=$?
  editor_pid=""
  [ "$code" = 0 ] || fail "exit code $code"
}

# --- first start: title, size, screenshot, full screen, a size from the menu ---
start_editor
poll 20 measure_bar || fail "the window is not 640 wide with a menu bar over a 480 high client area: $(xwininfo -id "$window" | grep -E 'Width|Height' | tr -d '\n')"
xprop -id "$window" _NET_WM_NAME | grep -q 'Редактор Rededezid"' || fail "wrong title: $(xprop -id "$window" _NET_WM_NAME)"
xprop -id "$window" WM_CLASS | grep -q '"rededit"' || fail "wrong window class: $(xprop -id "$window" WM_CLASS)"

xdotool key --window "$window" shift+F12
shot="$tmp/work/shot0000.raw"
shot_done() { [ -f "$shot" ] && [ "$(stat -c %s "$shot")" = 307968 ]; }
poll 20 shot_done || fail "no screenshot of 768 + 307200 bytes"
colours=$(tail -c 307200 "$shot" | od -An -v -tu1 -w1 | sort -u | wc -l)
[ "$colours" -gt 1 ] || fail "the screenshot is one colour"

xdotool key --window "$window" F4
poll 20 size_is 1280 1024 || fail "F4 did not switch to full screen"
import -window root "$build/e2e_shell_fullscreen.png" 2>/dev/null
xdotool key --window "$window" F4
poll 20 size_is 640 $(( 480 + bar )) || fail "F4 did not come back to the window"

# "Экран", then "800 x 600": the second title of the bar and its second item.
poll 10 settled "800x300+0+$bar" "$tmp/no_menu.png" || fail "the window did not settle"
menu_open() { import -window "$window" -crop "800x300+0+$bar" +repage "$tmp/now.png" 2>/dev/null &&
  [ "$(compare -metric AE "$tmp/no_menu.png" "$tmp/now.png" null: 2>&1)" != 0 ]; }
xdotool mousemove --window "$window" 78 $(( bar / 2 )) click 1
poll 10 menu_open || fail "the menu did not open"
xdotool mousemove --window "$window" 110 $(( bar + 3 + 20 + 10 )) click 1
poll 20 size_is 800 $(( 600 + bar )) || fail "the menu's 800 x 600 did not size the client area"
import -window root "$build/e2e_shell.png" 2>/dev/null
close_and_confirm 800 600

# --- second start: the size comes back; the keyboard works the menu ---
start_editor
poll 20 size_is 800 $(( 600 + bar )) || fail "the next start did not restore 800 x 600"
# Alt with the key of "Э" opens "Экран", "6" chooses "640 x 480".
poll 10 settled "800x300+0+$bar" "$tmp/no_menu.png" || fail "the window did not settle"
xdotool key --window "$window" alt+apostrophe
poll 10 menu_open || fail "Alt+Э did not open the menu"
xdotool key --window "$window" 6
poll 20 size_is 640 $(( 480 + bar )) || fail "Alt+Э, 6 did not choose 640 x 480"
close_and_confirm 640 480

# Nothing started from the working folder is left running.
for cwd in /proc/[0-9]*/cwd; do
  case "$(readlink "$cwd" 2>/dev/null)" in
    "$tmp"/*) fail "a process is left in the working folder: ${cwd%/cwd}" ;;
  esac
done
echo "e2e shell: ok"
