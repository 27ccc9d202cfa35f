// A small archive whose pictures say what they are, so a drawn pixel tells which set, sprite or tile
// put it there, and a helper that stamps catalogue objects onto a map.
//
// Sprite k of group g, in a cell of s pixels: the top quarter is the group colour (10 + g at 32
// pixels, 50 + g at 16), the second quarter is 100 + k over the first s - k columns (so each frame
// of an animation is narrower than the sprite before it and leaves it showing), the lower half is
// transparent. Ground tile t is 120 + t with a 4-pixel block of colour 9 in its top-left corner;
// cover tile i is 1 + i.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/res/archive_writer.h"
#include "model/catalogue/catalogue.h"
#include "model/map_model.h"

namespace render_fixture {

constexpr int kSpritesPerSet = 16;
constexpr int kGroundTiles = 120;

inline int GroupColour(int group, int cellPixels) { return (cellPixels == 32 ? 10 : 50) + group; }
inline int SpriteColour(int sprite) { return 100 + sprite; }
inline int TileColour(int tile) { return 120 + tile; }
constexpr int kCornerColour = 9;
inline int CoverColour(int i) { return 1 + i; }

inline archive::IndexedImage Solid(int w, int h, int colour) {
  archive::IndexedImage image;
  image.w = w;
  image.h = h;
  image.px.assign(static_cast<size_t>(w) * h, static_cast<uint8_t>(colour));
  return image;
}

inline archive::Bytes SpriteSet(int group, int s) {
  std::vector<archive::Sprite> sprites;
  for (int k = 0; k < kSpritesPerSet; ++k) {
    archive::Sprite sprite;
    sprite.image = Solid(s, s, 0);
    for (int y = 0; y < s / 2; ++y)
      for (int x = 0; x < s; ++x) {
        int c = 0;
        if (y < s / 4) c = GroupColour(group, s);
        else if (x < s - k) c = SpriteColour(k);
        sprite.image.px[static_cast<size_t>(y) * s + x] = static_cast<uint8_t>(c);
      }
    sprites.push_back(sprite);
  }
  return archive::EncodeIcn(sprites, 0, archive::IcnMode::Pixels);
}

inline archive::Bytes GroundSet(int s) {
  std::vector<archive::IndexedImage> tiles;
  for (int t = 0; t < kGroundTiles; ++t) {
    archive::IndexedImage tile = Solid(s, s, TileColour(t));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) tile.px[static_cast<size_t>(y) * s + x] = kCornerColour;
    tiles.push_back(tile);
  }
  return archive::EncodeTileset(s, s, tiles);
}

// The whole fixture archive; kb.pal has colour n = (n / 4, 63 - n / 4, n % 64) in logical order.
inline std::vector<uint8_t> ArchiveBytes() {
  archive::Writer w;
  std::array<uint8_t, 768> pal{};
  for (int n = 0; n < 256; ++n) {
    pal[n * 3] = static_cast<uint8_t>(n / 4);
    pal[n * 3 + 1] = static_cast<uint8_t>(63 - n / 4);
    pal[n * 3 + 2] = static_cast<uint8_t>(n % 64);
  }
  w.Add("kb.pal", archive::EncodePalette(pal));
  for (int zoom = 0; zoom < 2; ++zoom) {
    const int s = zoom ? 16 : 32;
    w.Add(zoom ? "ground16.til" : "ground32.til", GroundSet(s));
    std::vector<archive::IndexedImage> cover;
    for (int i = 0; i < 4; ++i) cover.push_back(Solid(s, s, CoverColour(i)));
    w.Add(zoom ? "clof16.til" : "clof32.til", archive::EncodeTileset(s, s, cover));
    for (int g = 0; g < kSpriteGroups; ++g) w.Add(SpriteSetName(g, zoom), SpriteSet(g, s));
  }
  return w.Build();
}

// Stamps a catalogue record with its anchor at (x, y) the way placement lays out an object's
// layers: upper cells into the upper layer, the rest into the lower one, with the animation flags.
inline void Stamp(MapModel& map, const ObjectRecord& r, int x, int y) {
  for (int cell = 0; cell < kFootprintCells; ++cell) {
    if (!r.Draws(cell)) continue;
    FootprintOffset o = FootprintCellOffset(cell);
    Cell& c = map.CellAt(x + o.dx, y + o.dy);
    const bool animated = (r.animatedMask >> cell) & 1;
    if ((r.upperMask >> cell) & 1) {
      c.upperGroup = r.group;
      c.upperSprite = r.sprites[cell];
      if (animated) c.flags |= CELL_UPPER_ANIMATED;
    } else {
      c.lowerGroup = r.group;
      c.lowerSprite = r.sprites[cell];
      if (animated) c.flags |= CELL_LOWER_ANIMATED;
    }
    c.primaryType = r.objectType;
  }
}

// A map of plain grass (tile 20) without objects.
inline void Grass(MapModel& map) {
  for (Cell& c : map.grid.cells) c = Cell{.ground = 20};
}

}  // namespace render_fixture
