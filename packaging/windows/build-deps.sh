#!/bin/sh
# Builds SDL2 and libpng as static libraries for 64-bit Windows from Debian's source packages and
# prints the prefix that holds them. The libraries are kept under $REDEDIT_WIN_CACHE (default
# ~/.cache/rededit-win), one folder per pair of source versions, so later builds reuse them.
# The sources come through apt with a private source list (the machine's own archive and suites as
# deb-src lines), private package lists and a private cache: the system's apt state is left alone.
set -eu

HOST=x86_64-w64-mingw32
CACHE=${REDEDIT_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rededit-win}
JOBS=${JOBS:-4}
mkdir -p "$CACHE"
APT="$CACHE/apt"
mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/parts"

# deb-src lines for every deb line of the machine's own lists (one-line and deb822 formats).
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'function flush() { if (types ~ /deb/ && uris != "") { n = split(suites, s, " ");
           for (i = 1; i <= n; i++) print "deb-src " (key != "" ? "[signed-by=" key "] " : "") uris " " s[i] " " comps }
           types = uris = suites = comps = key = "" }
         /^[[:space:]]*$/ { flush(); next }
         /^Types:/ { types = $0 } /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
         /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
         /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
         /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); key = $0 }
         END { flush() }' "$f"
  done
} | sort -u > "$APT/sources.list"

apt_options() {
  echo -o Dir::Etc::sourcelist="$APT/sources.list" -o Dir::Etc::sourceparts="$APT/parts" \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o Debug::NoLocking=1 \
    -o APT::Sandbox::User="$(id -un)"
}
apt_private() { apt-get $(apt_options) "$@"; }

# The versions the archive offers now name the cached build; the lists are refreshed once a day
# (without a network, lists fetched before still serve to find a build made before).
if [ -z "$(find "$APT/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null | head -n 1)" ]; then
  apt_private -qq update >&2 || [ -n "$(find "$APT/lists" -maxdepth 1 -name '*Sources*' 2>/dev/null | head -n 1)" ]
fi
sdl_version=$(apt-cache $(apt_options) showsrc libsdl2 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
png_version=$(apt-cache $(apt_options) showsrc libpng1.6 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
[ -n "$sdl_version" ] && [ -n "$png_version" ] || { echo "no source packages for libsdl2/libpng1.6" >&2; exit 1; }
PREFIX="$CACHE/sdl2-$sdl_version-png-$png_version"
if [ -f "$PREFIX/done" ]; then echo "$PREFIX"; exit 0; fi

WORK=$(mktemp -d "$CACHE/work.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
rm -rf "$PREFIX"
(
  cd "$WORK"
  apt_private -qq source --download-only libsdl2="$sdl_version" libpng1.6="$png_version" >&2
  for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done
  sdl=$(ls -d libsdl2-*/ | head -n 1)
  png=$(ls -d libpng1.6-*/ | head -n 1)
  export CC="$HOST-gcc-posix" CXX="$HOST-g++-posix"
  (cd "$sdl" && ./configure -q --host=$HOST --prefix="$PREFIX" --disable-shared --enable-static \
     >/dev/null && make -s -j"$JOBS" >/dev/null 2>&1 && make -s install >/dev/null 2>&1)
  (cd "$png" && CPPFLAGS="-I/usr/$HOST/include" LDFLAGS="-L/usr/$HOST/lib" \
     ./configure -q --host=$HOST --prefix="$PREFIX" --disable-shared --enable-static >/dev/null &&
     make -s -j"$JOBS" >/dev/null 2>&1 && make -s install >/dev/null 2>&1)
) >&2
touch "$PREFIX/done"
echo "$PREFIX"
