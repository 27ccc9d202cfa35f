// Tile sets (".til"): square ground tiles without transparency, drawn plain, mirrored, flipped or
// turned by half a turn.
#pragma once

#include <cstdint>
#include <vector>

#include "base/res/resource.h"

class Bitmap;
class ResMgr;

class Tileset : public Resource {
 public:
  static constexpr int16_t kType = RES_TILESET;

  Tileset(ResMgr& resources, int16_t fileId, const char* name);

  uint16_t count = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint8_t> pixels;  // count x width x height, tile after tile, row by row
};

// Index word bits: 0..11 the tile, 14 flips top to bottom, 15 mirrors left to right (both: half a
// turn); bits 12 and 13 are ignored. Draws nothing for a tile outside the set or a tile that does
// not fit the target whole.
constexpr uint16_t kTileFlipVertical = 0x4000;
constexpr uint16_t kTileMirror = 0x8000;
void DrawTile(const Tileset* tiles, uint16_t index, Bitmap* target, int x, int y);
