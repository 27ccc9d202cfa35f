#!/bin/bash
# The Windows programs under Wine, against the Linux build of the same code: maps generated one by
# one and in batches, the guide's pictures, saves over existing maps, maps holding the bytes a text
# mode read would damage, and the editor itself in a virtual display (its first frame, its
# settings in the registry, the refused second copy). One private Wine prefix for the whole run,
# no network. Usage: suite.sh WINDOWS-BUILD HOST-BUILD
set -u
win=$(readlink -f "$1")
host=$(readlink -f "$2")
src=$(dirname "$(dirname "$(dirname "$(readlink -f "$0")")")")
here="$src/tests/e2e"
. "$here/lib/common.bash"
e2e_begin windows
e2e_need Xvfb xdotool xwininfo import compare python3 cmp
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wine" ] || fail "wine64 is not installed (make deps)"
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
# The display comes first: the prefix's server (and its desktop) starts with the first program
# and keeps the display it found, which the editor needs later.
e2e_display 1024x768
# The editor ends with the prefix's server.
e2e_stop_wine() { "$wineserver" -k 2>/dev/null; "$wineserver" -w 2>/dev/null; e2e_stop; }
trap 'e2e_stop_wine; rm -rf "$tmp"' EXIT
redmap_w() { "$wine" "$win/redmap.exe" "$@"; }
redmap_l=$host/redmap
build=$win  # where a failure leaves its picture of the screen
cd "$tmp" || fail "no temporary folder"

# --- redmap generate: ten seeds, each the same file as on Linux ---
mkdir -p gen
redmap_w generate gen/first.MAP --seed 1 >gen/first.out 2>&1 || fail "redmap.exe generate: $(cat gen/first.out)"
for seed in 1 2 3 4 5 6 7 8 9 10; do
  redmap_w generate "gen/w$seed.MAP" --seed "$seed" >gen/w.out 2>&1 || fail "redmap.exe generate --seed $seed"
  "$redmap_l" generate "gen/l$seed.MAP" --seed "$seed" >gen/l.out 2>&1 || fail "redmap generate --seed $seed"
  cmp -s "gen/w$seed.MAP" "gen/l$seed.MAP" || fail "seed $seed: the Windows map differs from the Linux one"
  cmp -s gen/w.out gen/l.out || fail "seed $seed: the output differs (CRLF?): $(od -c gen/w.out | head -3)"
done

# Paths in code page 1251 reach the file system whole.
redmap_w generate "gen/Карта мира.MAP" --seed 2 >/dev/null 2>&1 || fail "redmap.exe generate into a Cyrillic name"
cmp -s "gen/Карта мира.MAP" gen/l2.MAP || fail "the map of a Cyrillic name is missing or differs: $(ls gen)"

# --- a batch: the same files, index and lines for --jobs 4, --jobs 1 and on Linux ---
redmap_w generate b4 --count 12 --jobs 4 --seed 40 >b4.out 2>&1 || fail "batch --jobs 4: $(cat b4.out)"
redmap_w generate b1 --count 12 --jobs 1 --seed 40 >b1.out 2>&1 || fail "batch --jobs 1: $(cat b1.out)"
"$redmap_l" generate bl --count 12 --jobs 4 --seed 40 >bl.out 2>&1 || fail "Linux batch"
diff -r b4 b1 >/dev/null || fail "the batch with 4 workers differs from the one with 1"
diff -r b4 bl >/dev/null || fail "the Windows batch differs from the Linux one"
[ "$(sed 's/ in b[14l] / in X /' b4.out)" = "$(sed 's/ in b[14l] / in X /' b1.out)" ] || fail "batch lines differ by job count"
[ "$(sed 's/ in b[14l] / in X /' b4.out)" = "$(sed 's/ in b[14l] / in X /' bl.out)" ] || fail "batch lines differ from Linux"

# --- maps holding CR, LF and EOF (0x1A) bytes read back whole; saves over an existing file ---
python3 - gen/w3.MAP <<'PY' || fail "the test map lacks the bytes 0D, 0A and 1A"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if all(b in data for b in (b"\r", b"\n", b"\x1a")) else 1)
PY
redmap_w cells gen/w3.MAP >cells.w 2>&1 || fail "redmap.exe cells: $(head -3 cells.w)"
"$redmap_l" cells gen/w3.MAP >cells.l || fail "redmap cells"
cmp -s cells.w cells.l || fail "the map read on Windows differs from the one read on Linux"
cp gen/w3.MAP target.MAP
for round in 1 2; do
  redmap_w resave "gen/w$((round + 4)).MAP" target.MAP >resave.out 2>&1 || fail "resave over a map (round $round): $(cat resave.out)"
  "$redmap_l" resave "gen/w$((round + 4)).MAP" expected.MAP >/dev/null || fail "Linux resave"
  cmp -s target.MAP expected.MAP || fail "the map saved over an existing one (round $round) differs"
done
[ -z "$(ls -A . | grep '\.tmp-')" ] || fail "a temporary file of the writer was left: $(ls -A)"
# The editor's own save over its file, twice, as on Linux.
printf '%s\n' 'press 52' 'drag 60 60 200 200' 'save TWICE' 'press 57' 'drag 100 100 300 260' 'save TWICE' 'save TWICE' >twice.play
for side in w l; do
  mkdir -p "twice-$side/MAPS"
  if [ $side = w ]; then run=redmap_w; else run=$redmap_l; fi
  $run play twice.play --data "$host/DATA/valdor.agg" --workdir "twice-$side" >"twice-$side.out" 2>&1 ||
    fail "play with two saves ($side): $(cat "twice-$side.out")"
done
cmp -s twice-w/MAPS/TWICE.MAP twice-l/MAPS/TWICE.MAP || fail "the map saved twice by the editor differs from Linux's"
cmp -s twice-w.out twice-l.out || fail "the saves said other things: $(cat twice-w.out)"
[ "$(ls -A twice-w/MAPS)" = TWICE.MAP ] || fail "the saves left other files: $(ls -A twice-w/MAPS)"
# What is not a regular file is neither read nor replaced, and nothing waits for a FIFO's writer.
mkdir -p folder.MAP
mkfifo fifo.MAP
for refusal in "folder.MAP:it is a folder" "NUL:it is a device" "fifo.MAP:it is a FIFO"; do
  target=${refusal%%:*}
  timeout 20 "$wine" "$win/redmap.exe" resave gen/w1.MAP "$target" >refusal.out 2>&1 && fail "a save over $target succeeded"
  grep -q "${refusal#*:}" refusal.out || fail "the refusal of $target says: $(cat refusal.out)"
  timeout 20 "$wine" "$win/redmap.exe" info "$target" >refusal.out 2>&1 && fail "redmap.exe info read $target"
  grep -Eq "it is (a folder|not a regular file)" refusal.out || fail "the refusal to read $target says: $(cat refusal.out)"
done
[ -p fifo.MAP ] && [ -d folder.MAP ] || fail "a refused target was replaced"

# --- redmap play: the guide's pictures, byte for byte ---
for script in "$src"/data/help/*.play; do
  name=$(basename "$script" .play)
  mkdir -p "play-$name/MAPS"
  redmap_w play "$script" --data "$host/DATA/valdor.agg" --workdir "play-$name" >/dev/null 2>"play-$name.err" ||
    fail "redmap.exe play $name: $(cat "play-$name.err")"
  cmp -s "play-$name/$name.png" "$host/HELP/pictures/$name.png" || fail "the picture $name.png differs from Linux's"
done
# The start screen as redmap play sees it: its screenshot file (the pixels after the palette of
# the screenshot format) and its picture, whose components (6-bit ones widened to 8 bits) the
# display shows times 4.
"$wine" reg query 'HKCU\Software\Zelmar' >/dev/null 2>&1 && fail "redmap.exe play wrote the user's settings"
"$wine" reg query 'HKCU\Software\redmap-play' >/dev/null 2>&1 && fail "redmap.exe play left its private key behind"
mkdir -p start/MAPS
printf 'shot start.png\nkey shift+F12\n' >start.play
"$redmap_l" play start.play --data "$host/DATA/valdor.agg" --workdir start >/dev/null || fail "redmap play start"
convert start/start.png -fx "round(u*63)*4/255" -depth 8 start/shown.png || fail "cannot convert the start screen"

# --- the editor in the virtual display ---
mkdir -p work/MAPS
cp -r "$win/DATA" "$win/HELP" work/
key='HKEY_CURRENT_USER\SOFTWARE\Zelmar\Quorvex\Valdoria\1.000'
reg_value() { "$wine" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
modem=$(printf 'AT%.0s' $(seq 49))  # 98 characters
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n' "$key"
  printf '"VRN1 MusicVolume"=dword:00000000\r\n"VRN1 FXVolume"=dword:00000000\r\n'
  printf '"VRN1 EditorShowMenu"=dword:00000000\r\n"VRN1 EditorWindowXLeft"=dword:00000000\r\n'
  printf '"VRN1 EditorWindowYTop"=dword:00000000\r\n"VRN1 EditorWindowWidth"=dword:00000280\r\n'
  printf '"VRN1 EditorWindowHeight"=dword:000001e0\r\n"VRN1 EditorFullScreen"=dword:00000000\r\n'
  printf '"VRN1 WalkSpeed"=dword:00000007\r\n"VRN1 ModemInitString"="%s"\r\n' "$modem"
  printf '"Game Only"=dword:0000002a\r\n'
} >settings.reg
"$wine" reg import settings.reg >/dev/null 2>&1 || fail "cannot import the settings"

editor_pid=""
window=""
start_editor() {
  (cd work && exec "$wine" "$win/rededit.exe" >"$tmp/editor.log" 2>&1) &
  editor_pid=$!
  find_window() { window=$(xdotool search --name 'Rededezid' 2>/dev/null | head -n1); [ -n "$window" ]; }
  poll 30 find_window || fail "no editor window: $(cat "$tmp/editor.log")"
}
start_editor
first_frame() {
  import -window root -crop 640x480+0+0 +repage "$tmp/frame.png" 2>/dev/null &&
    [ "$(compare -metric AE "$tmp/frame.png" start/shown.png null: 2>&1)" = 0 ]
}
poll 30 first_frame || fail "the first frame differs from redmap play's start screen: $(compare -metric AE "$tmp/frame.png" start/shown.png null: 2>&1) pixels"
xdotool key --window "$window" shift+F12 2>/dev/null
shot() { [ "$(stat -c %s work/shot0000.raw 2>/dev/null)" = 307968 ]; }
poll 20 shot || fail "no screenshot"
cmp -s work/shot0000.raw start/shot0000.raw || fail "the editor's screenshot differs from redmap play's"

# A second copy says so and ends.
(cd work && exec "$wine" "$win/rededit.exe" >"$tmp/second.log" 2>&1) &
second=$!
refusal() { xdotool search --name 'Ошибка загрузки' >/dev/null 2>&1; }
poll 20 refusal || fail "the second copy showed no refusal"
box=$(xdotool search --name 'Ошибка загрузки' | head -n1)
xdotool key --window "$box" Return 2>/dev/null
gone() { ! kill -0 "$second" 2>/dev/null; }
poll 10 gone || fail "the second copy did not end"
kill -0 "$editor_pid" 2>/dev/null || fail "the first copy ended too"

# Settings: full screen is saved at once; the game's values and the foreign one stay as they were.
xdotool key --window "$window" F4 2>/dev/null
saved() { [ "$(reg_value 'VRN1 EditorFullScreen')" = 0x1 ]; }
poll 20 saved || fail "full screen was not saved: $(reg_value 'VRN1 EditorFullScreen')"
[ "$(reg_value 'VRN1 WalkSpeed')" = 0x7 ] || fail "a game value changed: $(reg_value 'VRN1 WalkSpeed')"
[ "$(reg_value 'VRN1 ModemInitString')" = "$modem" ] || fail "the modem text changed: $(reg_value 'VRN1 ModemInitString')"
[ "$(reg_value 'Game Only')" = 0x2a ] || fail "a value the editor does not know was lost"
[ -z "$(reg_value 'VRN1 CDDrive')" ] || fail "the editor wrote VRN1 CDDrive"
# The next start reads it: the window fills the screen.
"$wineserver" -k 2>/dev/null
"$wineserver" -w 2>/dev/null
wait "$editor_pid" 2>/dev/null
start_editor
full() { [ "$(xwininfo -id "$window" 2>/dev/null | sed -n 's/^ *Width: //p')" = 1024 ]; }
poll 20 full || fail "the saved full-screen mode was not read back: $(xwininfo -id "$window" | grep -E 'Width|Height' | tr -d '\n')"
# The end of the session (WM_ENDSESSION) keeps the unsaved work, as SIGTERM does elsewhere.
x86_64-w64-mingw32-gcc -O1 -o end_session.exe "$src/tests/windows/end_session.c" || fail "cannot build the session-end helper"
xdotool key --window "$window" F4 2>/dev/null
windowed() { [ "$(xwininfo -id "$window" 2>/dev/null | sed -n 's/^ *Width: //p')" = 640 ]; }
poll 20 windowed || fail "F4 did not bring the window back"
sleep 0.5
xdotool mousemove --window "$window" 510 231 click 1 2>/dev/null  # the grass of the terrain palette
sleep 0.3
xdotool mousemove --window "$window" 100 100 mousedown 1 sleep 0.2 mousemove --window "$window" 120 110 \
  sleep 0.2 mouseup 1 2>/dev/null
changed() { xdotool getwindowname "$window" 2>/dev/null | grep -q '\*'; }
poll 10 changed || fail "the map did not change: $(xdotool getwindowname "$window")"
"$wine" end_session.exe || fail "the session-end helper found no window"
ended() { ! kill -0 "$editor_pid" 2>/dev/null; }
poll 20 ended || fail "the editor did not end with the session"
copies=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/rededit/copy-*.MAP' 2>/dev/null)
[ -n "$copies" ] || fail "no recovery copy under LOCALAPPDATA: $(find "$WINEPREFIX/drive_c/users" -path '*rededit*')"
echo "windows: all passed"
