#!/bin/bash
# The program's own ends as a user meets them: a start without a display, a missing or damaged
# archive and a refused second copy. A failed start exits 1; the refused copy exits 0. The box of
# a fatal error or of a refused copy ends on SIGTERM, SIGHUP and `timeout` with the program (and
# with its own process), sits in the middle of the screen and draws its text as UTF-8 in any
# locale. Every run is under `timeout -s KILL`, so a box that holds on fails the script instead of
# hanging it. Usage: boxes.sh REDEDIT BUILD-DIR
set -u
rededit=$(readlink -f "$1")
build=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")

. "$here/lib/common.bash"
e2e_begin boxes
e2e_need Xvfb xwininfo import compare timeout
e2e_private_folders
mkdir -p "$tmp/empty" "$tmp/damaged/DATA"
head -c 100 /dev/urandom >"$tmp/damaged/DATA/valdor.agg"

# --- no display: exit 1 at once ---
(cd "$tmp/work" && env -u DISPLAY -u WAYLAND_DISPLAY timeout -s KILL 20 "$rededit" >"$tmp/editor.log" 2>&1)
code=$?
[ "$code" = 1 ] || fail "a start without a display exited $code, not 1"

screen_w=1024 screen_h=768
e2e_display ${screen_w}x${screen_h}

box=""
find_box() {  # find_box TITLE: the box window's id and geometry ("id WxH+X+Y")
  box=$(xwininfo -root -children 2>/dev/null | grep -F "\"$1\"" | awk '{print $1, $(NF-1)}' | head -n1)
  [ -n "$box" ]
}
no_box() { ! find_box "$1"; }
id="" geometry=""
box_centred() {  # the fatal box, in the middle of the screen across and wholly on it
  find_box "$fatal_title" || return 1
  read -r id geometry <<<"$box"
  local w h x y
  read -r w h x y <<<"$(sed 's/[x+]/ /g' <<<"$geometry")"
  [ $(( x - (screen_w - w) / 2 )) -ge -1 ] && [ $(( x - (screen_w - w) / 2 )) -le 1 ] &&
    [ "$y" -ge 0 ] && [ $(( y + h )) -le "$screen_h" ]
}
box_picture_settled() {  # box_picture_settled FILE: two pictures of the box 100 ms apart agree
  import -window "$id" "$1" 2>/dev/null || return 1
  # This pause stays: it is the interval of the comparison, not a wait for a state; the poll
  # around it waits for the pictures to agree.
  sleep 0.1
  import -window "$id" "$1.again.png" 2>/dev/null || return 1
  [ "$(compare -metric AE "$1" "$1.again.png" null: 2>&1)" = 0 ]
}
alive() { kill -0 "$1" 2>/dev/null; }
gone() { ! alive "$1"; }
fatal_title="Неожиданное прерывание программы"

# start_in DIR [ENV...]: the editor in DIR under a guard that kills it after 30 s.
start_in() {
  local dir=$1
  shift
  (cd "$dir" && exec env "$@" timeout -s KILL 30 "$rededit" >"$tmp/editor.log" 2>&1) &
  editor_pid=$!
}
ended_with() {  # ended_with CODE WHAT: the editor ends within 5 s with CODE
  poll 5 gone "$editor_pid" || fail "$2: the editor did not end"
  wait "$editor_pid"
  local code=$?
  editor_pid=""
  [ "$code" = "$1" ] || fail "$2: exit $code, not $1"
}

# --- a missing and a damaged archive: the fatal box, centred; its text drawn alike in the C
# locale and in a UTF-8 one; SIGTERM and SIGHUP end it with the program ---
declare -A picture
for locale in C C.UTF-8; do
  for signal in TERM HUP; do
    for folder in empty damaged; do
      what="$folder archive, LC_ALL=$locale, SIG$signal"
      start_in "$tmp/$folder" LC_ALL=$locale LANG=$locale
      poll 15 find_box "$fatal_title" || fail "$what: no box"
      # The box is mapped first and placed after, so its place is read until it settles.
      poll 5 box_centred || fail "$what: the box is at $geometry"
      if [ "$folder" = empty ] && [ "$signal" = TERM ]; then
        poll 5 box_picture_settled "$tmp/box-$locale.png" || fail "$what: no settled picture of the box"
      fi
      # The signal goes to the editor itself, the child of its guard.
      pkid=$(pgrep -P "$editor_pid" -x rededit) || fail "$what: no editor under the guard"
      kill -"$signal" "$pkid"
      poll 5 no_box "$fatal_title" || fail "$what: the box stayed after SIG$signal"
      poll 5 gone "$editor_pid" || fail "$what: the editor did not end on SIG$signal"
      wait "$editor_pid"
      editor_pid=""
    done
  done
done
[ "$(compare -metric AE "$tmp/box-C.png" "$tmp/box-C.UTF-8.png" null: 2>&1)" = 0 ] ||
  fail "the box draws its text differently in the C locale"

# --- with the box answered, the failed start exits 1 ---
start_in "$tmp/empty"
poll 15 find_box "$fatal_title" || fail "no box for the missing archive"
xdotool key --window "${box%% *}" Return 2>/dev/null
poll 5 no_box "$fatal_title" || { kill -KILL "$editor_pid"; fail "Return did not answer the box"; }
ended_with 1 "the missing archive"

# --- a refused second copy: exit 0 when answered; `timeout` ends it and its box ---
start_in "$tmp/work"
first=$editor_pid
find_main() { xwininfo -root -children 2>/dev/null | grep -q 'Редактор Rededezid"'; }
poll 15 find_main || fail "the first copy shows no window"
copy_title="Ошибка загрузки"
(cd "$tmp/work" && exec timeout 3 "$rededit" >"$tmp/second.log" 2>&1) &
second=$!
poll 10 find_box "$copy_title" || fail "no box for the second copy"
poll 8 gone "$second" || { kill -KILL "$second"; fail "timeout did not end the second copy"; }
wait "$second"
code=$?
[ "$code" = 124 ] || fail "the second copy under timeout exited $code"
poll 5 no_box "$copy_title" || fail "the second copy's box outlived it"
(cd "$tmp/work" && exec timeout -s KILL 30 "$rededit" >"$tmp/second.log" 2>&1) &
second=$!
poll 10 find_box "$copy_title" || fail "no box for the second copy"
xdotool key --window "${box%% *}" Return 2>/dev/null
poll 5 gone "$second" || { kill -KILL "$second"; fail "Return did not answer the second copy's box"; }
wait "$second"
code=$?
[ "$code" = 0 ] || fail "the refused second copy exited $code, not 0"
editor_pid=$first
echo "e2e boxes: passed"
