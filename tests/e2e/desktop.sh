#!/bin/bash
# The editor as the desktop starts it: installed into a prefix of its own, a map handed to the
# launcher (as a file manager does through the desktop entry's %f, here by a relative path) opens
# at start and saves back where it came from; the terrain tool's button shows the brush note in the
# real window and the note goes by itself; a window of another shape than the picture shows black
# bars around it. Usage: desktop.sh REDEDIT BUILD-DIR
set -u
rededit=$(readlink -f "$1")
build=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")

. "$here/lib/common.bash"
e2e_begin desktop
e2e_need Xvfb xdotool xwininfo xprop import compare cmake
e2e_display 1280x1024
e2e_private_folders
e2e_window_settings

# --- the installed entry and launcher ---
prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || fail "cannot install: $(tail -n 3 "$tmp/install.log")"
entry="$prefix/share/applications/rededit.desktop"
grep -qx 'MimeType=application/x-rededit-map;' "$entry" || fail "the desktop entry takes no map files"
grep -qx 'Exec=rededit-launch %f' "$entry" || fail "the desktop entry passes no file: $(grep '^Exec' "$entry")"
mkdir -p "$tmp/maps"
"$build/redmap" generate "$tmp/maps/Outside.map" --seed 7 >/dev/null || fail "redmap generate failed"
name=$("$build/redmap" info --json "$tmp/maps/Outside.map" | sed -n 's/.*"name": *"\([^"]*\)".*/\1/p' | head -n1)
[ -n "$name" ] || fail "no name in redmap info"
inode=$(stat -c %i "$tmp/maps/Outside.map")

export XDG_DATA_HOME="$tmp/data"
(cd "$tmp" && exec "$prefix/bin/rededit-launch" maps/Outside.map >"$tmp/editor.log" 2>&1) &
editor_pid=$!
window=""
find_window() { window=$(xdotool search --name 'Rededezid' 2>/dev/null | head -n1); [ -n "$window" ]; }
poll 15 find_window || fail "no editor window"
titled() { xprop -id "$window" _NET_WM_NAME 2>/dev/null | grep -qF "$name - "; }
poll 15 titled || fail "the map named on the command line did not open: $(xprop -id "$window" _NET_WM_NAME)"

# --- the brush note in the real window: the status line over the horizontal scroll bar, empty
# after the load ---
strip() {  # strip FILE: the status line's strip of the window, 480 x 16 at (0, 464)
  import -window "$window" -crop 480x16+0+464 +repage "$1" 2>/dev/null
}
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }
same() { ! differs "$1" "$2"; }
poll 10 strip "$tmp/before.png" || fail "cannot take a picture of the window"
xdotool mousemove --window "$window" $(( 498 + 36 * 3 )) 179 click 1
xdotool mousemove --window "$window" 498 179 click 1
note_shown() { strip "$tmp/now.png" && differs "$tmp/before.png" "$tmp/now.png"; }
poll 10 note_shown || fail "the terrain tool's button showed no brush note"
note_gone() { strip "$tmp/now.png" && same "$tmp/before.png" "$tmp/now.png"; }
poll 10 note_gone || fail "the brush note did not go by itself"

# Ctrl+S writes the map back where it came from (a new file in its place), nothing into MAPS/.
xdotool key --window "$window" ctrl+s
rewritten() { [ -f "$tmp/maps/Outside.map" ] && [ "$(stat -c %i "$tmp/maps/Outside.map")" != "$inode" ]; }
poll 15 rewritten || fail "the map was not saved back to its own folder"
[ -z "$(ls -A "$tmp/data/rededit/MAPS" 2>/dev/null)" ] || fail "the save went into MAPS/: $(ls "$tmp/data/rededit/MAPS")"


# --- a window of another shape: bars above and below the picture, as in full screen ---
kill "$editor_pid" 2>/dev/null
wait "$editor_pid" 2>/dev/null
editor_pid=""
e2e_window_settings 'VRN1 EditorWindowWidth=dword:00000500' 'VRN1 EditorWindowHeight=dword:00000400'
(cd "$tmp/work" && exec "$rededit" >"$tmp/editor.log" 2>&1) &
editor_pid=$!
window=""
poll 15 find_window || fail "no editor window"
sized() { xwininfo -id "$window" 2>/dev/null | grep -q 'Height: 1024'; }
poll 15 sized || fail "the window is not 1280 x 1024: $(xwininfo -id "$window" | grep -E 'Width|Height' | tr -d '\n')"
black_bars() {
  import -window "$window" "$tmp/tall.png" 2>/dev/null || return 1
  [ "$(convert "$tmp/tall.png" -crop 1280x32+0+0 -format '%[fx:maxima]' info:)" = 0 ] &&
    [ "$(convert "$tmp/tall.png" -crop 1280x32+0+992 -format '%[fx:maxima]' info:)" = 0 ] &&
    [ "$(convert "$tmp/tall.png" -crop 1280x960+0+32 -format '%[fx:maxima]' info:)" != 0 ]
}
poll 15 black_bars || fail "the 1280 x 1024 window does not show the picture at its aspect between black bars"
echo "e2e desktop: ok"
