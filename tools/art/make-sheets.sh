#!/bin/sh
# Pictures for judging the map art and the dialogs, all made from the built archive:
#   - datagen's contact sheets: every sprite set, tile set, bitmap and layout, the object palette's
#     pages at both zooms (objects-page-NN-*.png and objects-page-NN-*-16.png) and 20 x 20 fields
#     of each terrain at both zooms (ground-field-*-32.png, ground-field-*-16.png);
#   - screenshots of the running editor made by `redmap play` with the scripts in shots/
#     (shot-*.png), on a small island map;
#   - a generated map rendered whole at 32 and 16 pixels a cell (render-32.png, render-16.png);
#   - close-ups, enlarged, of what to judge first (closeup-*.png, with ImageMagick): ranges and
#     woods on the generated map at both zooms, every terrain's field, the creatures and the
#     resources at 16 pixels, the towns and castles.
# usage: tools/art/make-sheets.sh [BUILD_DIR [OUT_DIR]]   (defaults: build, BUILD_DIR/art-sheets)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$build/art-sheets}
archive=$build/DATA/valdor.agg

mkdir -p "$out/play/MAPS"
"$build/tools/datagen/datagen" --source "$root/data" --icons "$build/icons/icons.json" --sheets "$out"

python3 "$root/tests/e2e/make_island_map.py" "$out/play/MAPS/ISLAND.MAP"
for script in "$here"/shots/*.play; do
  "$build/redmap" play "$script" --workdir "$out/play" --data "$archive" >/dev/null
done
mv "$out"/play/shot-*.png "$out"/

"$build/redmap" generate "$out/play/MAPS/GENERATED.MAP" --seed 18 >/dev/null
"$build/redmap" render "$out/play/MAPS/GENERATED.MAP" -o "$out/render-32.png" --scale 32 --data "$archive"
"$build/redmap" render "$out/play/MAPS/GENERATED.MAP" -o "$out/render-16.png" --scale 16 --data "$archive"
if command -v convert >/dev/null 2>&1; then
  c() { convert "$@"; }
  c "$out/render-32.png" -crop 640x640+1000+800 +repage -scale 200% "$out/closeup-ranges-32.png"
  c "$out/render-32.png" -crop 640x480+1100+1750 +repage -scale 200% "$out/closeup-snow-32.png"
  c "$out/render-32.png" -crop 640x640+0+900 +repage -scale 200% "$out/closeup-grassland-32.png"
  c "$out/render-16.png" -crop 480x480+400+300 +repage -scale 300% "$out/closeup-ranges-16.png"
  for t in water grass snow swamp lava desert dirt; do
    c "$out/ground-field-$t-32.png" -crop 192x192+0+0 +repage -scale 200% "$out/field-$t-32.tmp.png"
    c "$out/ground-field-$t-16.png" -crop 96x96+0+0 +repage -scale 400% "$out/field-$t-16.tmp.png"
  done
  c "$out"/field-*-32.tmp.png +append "$out/closeup-ground-32.png"
  c "$out"/field-*-16.tmp.png +append "$out/closeup-ground-16.png"
  rm -f "$out"/field-*.tmp.png
  c "$out/mons16.icn.png" -scale 400% "$out/closeup-creatures-16.png"
  c "$out/mons32.icn.png" -scale 200% "$out/closeup-creatures-32.png"
  c "$out/rsrc16.icn.png" -scale 400% "$out/closeup-resources-16.png"
  c "$out/objects-page-08-towns.png" -scale 200% "$out/closeup-towns-32.png"
fi
echo "sheets and screenshots in $out"
