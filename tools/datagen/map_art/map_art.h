// The map's art: ground and cover tile sets and the 28 object sprite sets, painted by code (and
// from the icon set for creatures, artifacts and resources).
//
//     map_art::MapArt art = map_art::BuildMapArt(&icons);
//     map_art::AddMapArt(writer, art);                 // "ground32.til" .. "art16.icn"
//     map_art::WriteObjectSheets(dir, art, smallFont); // one sheet per object palette page
#pragma once

#include <string>
#include <vector>

#include "base/res/archive_writer.h"

namespace datagen {
class IconSet;
}

namespace datagen {
class BitmapFont;
}

namespace map_art {

// Everything painted, reduced to palette indices, before it is encoded.
struct MapArt {
  std::vector<archive::IndexedImage> ground32, ground16, cover32, cover16;
  // Per sprite group, the sprites of its 32- and 16-pixel sets by index.
  std::vector<std::vector<archive::Sprite>> big, small;
};

// Paints every map set. Throws std::runtime_error naming the set and sprite when a sprite the
// catalogue uses is missing, so a hole in a set stops the build. `icons` may be null (the pictures
// then use drawn shapes only).
MapArt BuildMapArt(const datagen::IconSet* icons);
// Adds "ground32.til", "ground16.til", "clof32.til", "clof16.til" and the 28 object sets.
void AddMapArt(archive::Writer& w, const MapArt& art);
inline void AddMapArt(archive::Writer& w, const datagen::IconSet* icons) { AddMapArt(w, BuildMapArt(icons)); }

// Contact sheets of the object palette's pages, DIR/objects-page-01-water.png ..
// objects-page-11-treasure.png: every record of a page drawn whole, on the page's terrain or, on
// the towns, monsters, artifacts and treasure pages, on each terrain it may stand on; and the same
// at 16 pixels a cell, objects-page-01-water-16.png ...
// Also writes the ground fields (WriteGroundSheets).
void WriteObjectSheets(const std::string& dir, const MapArt& art, const datagen::BitmapFont& font);
// DIR/ground-field-<terrain>-32.png and -16.png: 20 x 20 plain cells of one terrain with random
// variants, and ground-field-dirt-brushed-*.png with the first dirt variant under random mirrorings.
void WriteGroundSheets(const std::string& dir, const MapArt& art);

}  // namespace map_art
