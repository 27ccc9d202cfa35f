#!/bin/sh
# Pictures for judging the map art and the dialogs, all made from the built archive:
#   - datagen's contact sheets: every sprite set, tile set, bitmap and layout, the object palette's
#     pages at both zooms (objects-page-NN-*.png and objects-page-NN-*-16.png) and 20 x 20 fields
#     of each terrain at both zooms (ground-field-*-32.png, ground-field-*-16.png);
#   - screenshots of the running editor made by `redmap play` with the scripts in shots/
#     (shot-*.png), on a small island map;
#   - a generated map rendered whole at 32 and 16 pixels a cell (render-32.png, render-16.png).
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
echo "sheets and screenshots in $out"
