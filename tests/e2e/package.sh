#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from this build, its control fields and file
# list, lintian's verdict, then unpacked into a throwaway root and used from there: both programs'
# versions, `redmap render` finding the installed archive from a folder that has none, and the
# installed launcher starting the editor under Xvfb to its first frame.
#
# Usage: package.sh REDEDIT BUILD_DIR
set -u
build=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")

. "$here/lib/common.bash"
e2e_begin package
e2e_need cpack dpkg-deb dpkg-shlibdeps lintian Xvfb xdotool import compare

version=$(sed -n 's/^#define REDEDIT_VERSION "\(.*\)"$/\1/p' "$build/generated/core/rededit_version.h")
[ -n "$version" ] || fail "no project version in the build"
arch=$(dpkg --print-architecture)
deb="$tmp/pkg/rededit_${version}_${arch}.deb"

# --- the package ---
(cd "$build" && cpack -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
[ -f "$deb" ] || fail "no $(basename "$deb") (made: $(ls "$tmp/pkg"))"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rededit ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
for lib in libsdl2 libpng16 libc6 libstdc++6; do
  grep -q "$lib" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/files"
for f in /usr/bin/rededit /usr/bin/redmap /usr/bin/rededit-launch /usr/share/rededit/DATA/valdor.agg \
         /usr/share/rededit/HELP/valdor.html /usr/share/applications/rededit.desktop \
         /usr/share/mime/packages/rededit-map.xml /usr/share/thumbnailers/rededit.thumbnailer \
         /usr/share/metainfo/io.github.rededit.Rededit.metainfo.xml /usr/share/icons/hicolor/scalable/apps/rededit.svg \
         /usr/share/doc/rededit/copyright /usr/share/doc/rededit/changelog.gz \
         /usr/share/man/man1/rededit.1.gz /usr/share/man/man1/redmap.1.gz; do
  grep -qx "$f" "$tmp/files" || fail "the package lacks $f"
done
grep -q '^/usr/local' "$tmp/files" && fail "the package installs under /usr/local"
dpkg-deb -I "$deb" postinst | grep -q update-mime-database || fail "postinst does not refresh the MIME database"
grep -q "release version=\"$version\"" <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/metainfo/io.github.rededit.Rededit.metainfo.xml) \
  || fail "the AppStream entry names no release $version"

lintian "$deb" >"$tmp/lintian.log" 2>&1
if grep -q '^E: ' "$tmp/lintian.log"; then
  cat "$tmp/lintian.log" >&2
  fail "lintian reports errors"
fi

# --- unpacked and used from there ---
root=$tmp/root
dpkg-deb -x "$deb" "$root" || fail "cannot unpack the package"
for program in rededit redmap; do
  line=$("$root/usr/bin/$program" --version) || fail "$program --version failed"
  case "$line" in
    "$program $version"|"$program $version ("*")") ;;
    *) fail "$program --version: $line" ;;
  esac
done
mkdir -p "$tmp/elsewhere"
"$build/redmap" generate "$tmp/elsewhere/R.MAP" --seed 7 >/dev/null || fail "cannot make a map to look at"
(cd "$tmp/elsewhere" && "$root/usr/bin/redmap" info R.MAP >"$tmp/info.txt") || fail "installed redmap info failed"
grep -q . "$tmp/info.txt" || fail "installed redmap info printed nothing"
(cd "$tmp/elsewhere" && "$root/usr/bin/redmap" render R.MAP -o R.png --size 64) \
  || fail "installed redmap render did not find the installed archive"

# The installed launcher, in a user folder of its own, to the editor's first frame: the screen
# `redmap play` shows at the start, from the same seed-free parts (the panel and its buttons).
e2e_private_folders
e2e_window_settings
export XDG_DATA_HOME="$tmp/data"
e2e_display 800x600
cd "$tmp"
"$root/usr/bin/rededit-launch" >"$tmp/editor.log" 2>&1 &
editor_pid=$!
window=
find_window() { window=$(xdotool search --name Rededezid 2>/dev/null | head -n1); [ -n "$window" ]; }
poll 20 find_window || fail "the installed editor opened no window"
[ -L "$XDG_DATA_HOME/rededit/DATA" ] || fail "the launcher made no link to the installed archive"
printf 'wait 3000\nshot %s\n' "$tmp/start.png" >"$tmp/start.play"
mkdir -p "$tmp/playwork/MAPS"
"$build/redmap" play "$tmp/start.play" --workdir "$tmp/playwork" --data "$root/usr/share/rededit/DATA/valdor.agg" \
  >/dev/null || fail "redmap play of the start screen failed"
convert "$tmp/start.png" -crop 160x480+480+0 +repage "$tmp/want.png"
first_frame() {
  import -window "$window" -crop 160x480+480+0 +repage "$tmp/got.png" 2>/dev/null || return 1
  [ "$(compare -metric AE -fuzz 2% "$tmp/got.png" "$tmp/want.png" null: 2>&1)" = 0 ]
}
poll 20 first_frame || fail "the installed editor's screen never showed the start screen's panel"
echo "e2e package: passed ($(basename "$deb"), lintian: $(grep -c '^W: ' "$tmp/lintian.log") warnings)"
