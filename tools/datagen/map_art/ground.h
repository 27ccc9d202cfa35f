// The ground: 140 tiles (terrain * 20 + shape * 4 + variant) and the cover tiles that hide a map
// the random generator has not released yet.
#pragma once

#include <vector>

#include "map_art/paint.h"

namespace map_art {

constexpr int kTerrains = 7;
enum Terrain { kWater, kGrass, kSnow, kSwamp, kLava, kDesert, kDirt };

// The 140 ground tiles at 32 x 32. Every tile of a terrain shares one border ring that reads the same
// under both mirrorings, so variants and flipped shapes join without seams.
std::vector<Paint> PaintGroundTiles();
// Cover tiles, 32 x 32, drawn unflipped in a (x + y) & 3 pattern.
std::vector<Paint> PaintCoverTiles();

// The plain texture of a terrain at a pixel (x, y of a 32-pixel cell), for object pictures that
// want to show a bit of their ground (a mine's floor, the sheets' backgrounds).
Rgb GroundColour(int terrain, int x, int y);

}  // namespace map_art
