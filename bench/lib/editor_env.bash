# What the editor benchmarks share: a virtual screen of their own and private folders for the
# editor's settings, recovery copies and runtime files. A script sets `tmp` (its temporary folder,
# which it removes with the display at the end) and `build`, then sources this file.

# bench_display NAME: a 1280 x 1024 screen on the first free display number ($xvfb_pid, $DISPLAY).
bench_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
  [ -s "$tmp/display" ] || { echo "$1: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$tmp/display")"
}

# bench_private_folders: the settings folder $config, the working folder $tmp/work with the build's
# archive, and no sound device.
bench_private_folders() {
  config=$tmp/config/Zelmar/Quorvex/Valdoria/1.000
  mkdir -p "$config" "$tmp/run" "$tmp/work/MAPS"
  chmod 700 "$tmp/run"
  ln -s "$build/DATA" "$tmp/work/DATA"
  export XDG_CONFIG_HOME=$tmp/config XDG_STATE_HOME=$tmp/state XDG_RUNTIME_DIR=$tmp/run SDL_AUDIODRIVER=dummy
}
