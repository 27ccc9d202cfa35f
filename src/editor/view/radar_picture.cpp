#include "editor/view/radar_picture.h"

#include "base/frame_buffer.h"

namespace {

// The terrain colour of every ground tile, looked up on first use (the terrain table it reads is
// filled when the program starts).
struct TerrainColours {
  TerrainColours() {
    for (int tile = 0; tile < 256; ++tile) of[tile] = kRadarTerrainColours[TerrainOf(tile)];
  }
  uint8_t of[256];
};

const uint8_t* TerrainColourTable() {
  static const TerrainColours table;
  return table.of;
}

uint8_t ColourOf(const Cell& cell, const uint8_t* terrainColours) {
  const uint8_t terrain = terrainColours[cell.ground];
  if (cell.lowerSprite == kNoSprite) return terrain;
  switch (cell.lowerGroup & 15) {
    case 8:   // mountains
    case 9:   // trees
      return static_cast<uint8_t>(terrain + 3);
    case 10:  // towns and castles
      return kRadarTownColour;
    case 11:  // mines and resources
      return kRadarMineColour;
    default:
      return terrain;
  }
}

}  // namespace

uint8_t RadarColour(const Cell& cell, bool hidden) { return hidden ? 0 : ColourOf(cell, TerrainColourTable()); }

std::array<uint8_t, kCellCount> RadarColours(const MapModel& map, bool hidden) {
  std::array<uint8_t, kCellCount> colours{};
  if (hidden) return colours;
  const uint8_t* table = TerrainColourTable();
  // Column by column, the order the cells are stored in.
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y) colours[y * kMapWidth + x] = ColourOf(map.CellAt(x, y), table);
  return colours;
}

void DrawRadarPicture(const MapModel& map, Bitmap& target, int x, int y, bool hidden) {
  if (!target.pixels) return;
  for (int cy = 0; cy < kMapHeight; ++cy)
    for (int cx = 0; cx < kMapWidth; ++cx) {
      const uint8_t physical = ColourMap[RadarColour(map.CellAt(cx, cy), hidden)];
      for (int py = 0; py < kRadarCellPixels; ++py)
        for (int px = 0; px < kRadarCellPixels; ++px) {
          const int tx = x + cx * kRadarCellPixels + px;
          const int ty = y + cy * kRadarCellPixels + py;
          if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
          target.pixels[ty * target.width + tx] = physical;
        }
    }
}
