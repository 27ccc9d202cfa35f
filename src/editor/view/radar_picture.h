// The radar's view of the map: one colour per cell, by terrain and by what stands on the cell. The
// editing screen's radar draws these colours two pixels a cell; `redmap render --radar` makes a
// picture of them.
#pragma once

#include <array>
#include <cstdint>

#include "model/map_model.h"

class Bitmap;

// Colour numbers (logical colours, through ColourMap for the physical index) of the terrains, water
// to dirt, when nothing else decides.
constexpr uint8_t kRadarTerrainColours[7] = {82, 99, 7, 180, 26, 123, 55};
constexpr uint8_t kRadarTownColour = 4;
constexpr uint8_t kRadarMineColour = 10;
constexpr int kRadarCellPixels = 2;

// The radar colour number of one cell of the map. `hidden` is the generator's pending-save state,
// which keeps a map from being seen: every cell is colour 0 then.
uint8_t RadarColour(const Cell& cell, bool hidden = false);

// The colour numbers of all cells, row by row (index y * 72 + x), for whoever draws the radar.
std::array<uint8_t, kCellCount> RadarColours(const MapModel& map, bool hidden = false);

// Paints the radar picture, 2 x 2 physical pixels a cell, with its top-left at (x, y) of the target.
// The part that would fall outside the target is left out.
void DrawRadarPicture(const MapModel& map, Bitmap& target, int x, int y, bool hidden = false);
