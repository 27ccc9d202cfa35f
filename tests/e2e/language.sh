#!/bin/bash
# The real editor in English, end to end under Xvfb: a first start under an English locale opens
# in English (the window's title), F1 gives the viewer the English guide, and nothing is stored
# until a language is chosen; a language stored in the settings wins over the locale.
# Usage: language.sh REDEDIT BUILD-DIR
set -u
rededit=$(readlink -f "$1")
build=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")

. "$here/lib/common.bash"
e2e_begin language
e2e_need Xvfb xdotool
e2e_private_folders
e2e_viewer_stub

window=""
start() {  # start LOCALE [SETTINGS...]: the editor in a 640 x 480 window under that LANG
  local locale=$1
  shift
  e2e_display 1024x768
  e2e_window_settings "$@"
  (cd "$tmp/work" && LANG="$locale" exec "$rededit" >"$tmp/editor.log" 2>&1) &
  editor_pid=$!
  find_window() { window=$(xdotool search --name 'Rededezid' 2>/dev/null | head -n1); [ -n "$window" ]; }
  poll 15 find_window || fail "no editor window"
  # The caption names the map once the editing screen is open and takes keys.
  screen_open() { [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == *" - "*Rededezid* ]]; }
  poll 20 screen_open || fail "the editing screen did not open: $(xdotool getwindowname "$window")"
}

start en_GB.UTF-8
[[ "$(xdotool getwindowname "$window")" == *" - Rededezid Editor" ]] ||
  fail "the title under an English locale is $(xdotool getwindowname "$window")"
xdotool key --window "$window" F1
poll 20 test -s "$tmp/viewer.log" || fail "F1 did not start the viewer"
[ "$(head -n1 "$tmp/viewer.log")" = "$(readlink -f "$build/HELP/valdor-en.html")" ] ||
  fail "the viewer was given $(head -n1 "$tmp/viewer.log")"
grep -q 'Rededit Language' "$config/settings.ini" && fail "a language was stored without a choice"
e2e_stop

# A stored choice: Russian, under the same English locale.
start en_GB.UTF-8 'Rededit Language="ru"'
[[ "$(xdotool getwindowname "$window")" == *" - Редактор Rededezid" ]] ||
  fail "the stored Russian did not win: $(xdotool getwindowname "$window")"
e2e_stop
echo "language: ok"
