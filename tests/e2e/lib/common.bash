# What the end-to-end scripts share: a temporary folder that goes away at the end, a display of
# their own, folders of their own for the editor's settings, recovery copies and runtime files,
# and the helpers `fail` and `poll`. A script sets `build` (the build folder), sources this file
# and calls `e2e_begin NAME`.

# e2e_begin NAME: the temporary folder $tmp, removed at exit with the editor and the display.
e2e_begin() {
  e2e_name=$1
  tmp=$(mktemp -d "/tmp/rededit-e2e-$1-XXXXXX")
  xvfb_pid=""
  editor_pid=""
  trap 'e2e_stop; rm -rf "$tmp"' EXIT
}

# Ends the editor first, while its display is still there to end on, then the display.
e2e_stop() {
  if [ -n "$editor_pid" ]; then
    kill "$editor_pid" 2>/dev/null
    for _ in $(seq 100); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$editor_pid" 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  editor_pid=""
  xvfb_pid=""
}

# fail TEXT: says what failed, keeps a picture of the screen and shows the editor's output.
fail() {
  echo "e2e $e2e_name: FAILED: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$build/e2e_${e2e_name}_failure.png" 2>/dev/null
  [ -f "$tmp/editor.log" ] && sed 's/^/  editor: /' "$tmp/editor.log" >&2
  exit 1
}

# poll SECONDS COMMAND...: runs the command every 50 ms until it succeeds.
poll() {
  local until=$(( $(date +%s%N) + $1 * 1000000000 ))
  shift
  until "$@"; do
    [ "$(date +%s%N)" -gt "$until" ] && return 1
    sleep 0.05
  done
}

# e2e_need TOOL...: every tool is there (`make deps` installs them).
e2e_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps)"
  done
}

# e2e_display WxH: a virtual screen of that size on the first free display number.
e2e_display() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  xvfb_pid=$!
  poll 10 test -s "$tmp/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$tmp/display")"
  : >"$tmp/display"
}

# The editor's settings ($config/settings.ini), recovery copies and runtime files in $tmp, its
# working folder $tmp/work with the build's DATA/ and HELP/, and no sound device.
e2e_private_folders() {
  export XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_RUNTIME_DIR="$tmp/run"
  export SDL_AUDIODRIVER=dummy
  # The editor follows the locale at its first start: these runs check the Russian interface,
  # whatever locale the machine runs in.
  unset LANGUAGE LC_ALL LC_MESSAGES
  export LANG=C.UTF-8
  # In a sanitizer build the desktop libraries below SDL (the session bus) keep blocks to the end
  # of the process that are not the editor's; the unit suites check the editor's own memory.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  config="$XDG_CONFIG_HOME/Zelmar/Quorvex/Valdoria/1.000"
  mkdir -p "$config" "$XDG_RUNTIME_DIR" "$tmp/work/MAPS"
  chmod 700 "$XDG_RUNTIME_DIR"
  ln -s "$build/DATA" "$tmp/work/DATA"
  [ -d "$build/HELP" ] && ln -s "$build/HELP" "$tmp/work/HELP"
  return 0
}

# A 640 x 480 window at the top-left corner without the menu bar, so that client and frame pixels
# agree, and no music or sound; extra settings lines may follow as arguments.
e2e_window_settings() {
  {
    printf '%s\n' '[SOFTWARE\Zelmar\Quorvex\Valdoria\1.000]' \
      'VRN1 MusicVolume=dword:00000000' 'VRN1 FXVolume=dword:00000000' \
      'VRN1 EditorShowMenu=dword:00000000' 'VRN1 EditorWindowXLeft=dword:00000000' \
      'VRN1 EditorWindowYTop=dword:00000000' 'VRN1 EditorWindowWidth=dword:00000280' \
      'VRN1 EditorWindowHeight=dword:000001e0' 'VRN1 EditorFullScreen=dword:00000000'
    [ $# -gt 0 ] && printf '%s\n' "$@"
  } >"$config/settings.ini"
}

# The guide's viewer: an xdg-open first on PATH that records its argument in $tmp/viewer.log
# instead of opening anything.
e2e_viewer_stub() {
  mkdir -p "$tmp/bin"
  cat >"$tmp/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$tmp/viewer.log"
EOF
  chmod +x "$tmp/bin/xdg-open"
  export PATH="$tmp/bin:$PATH"
}

# screen_settled GEOMETRY FILE: two pictures of the screen's WxH+X+Y, 100 ms apart, agree and are
# more than one colour (a screen still black before its fade in is not settled); the picture is
# left in FILE. The 100 ms is the interval of the comparison, not a wait for the editor.
screen_settled() {
  import -window root -crop "$1" +repage "$2" 2>/dev/null || return 1
  sleep 0.1
  import -window root -crop "$1" +repage "$2.again.png" 2>/dev/null || return 1
  [ "$(compare -metric AE "$2" "$2.again.png" null: 2>&1)" = 0 ] &&
    [ "$(identify -format %k "$2" 2>/dev/null)" -gt 1 ]
}

# screen_differs GEOMETRY FILE: the screen's WxH+X+Y now differs from the picture in FILE.
screen_differs() {
  import -window root -crop "$1" +repage "$2.now.png" 2>/dev/null || return 1
  [ "$(compare -metric AE "$2" "$2.now.png" null: 2>&1)" != 0 ]
}
