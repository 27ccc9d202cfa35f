#include "editor/view/radar_picture.h"

#include "base/frame_buffer.h"

uint8_t RadarColour(const Cell& cell, bool hidden) {
  if (hidden) return 0;
  const uint8_t terrain = kRadarTerrainColours[TerrainOf(cell.ground)];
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

std::array<uint8_t, kCellCount> RadarColours(const MapModel& map, bool hidden) {
  std::array<uint8_t, kCellCount> colours{};
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) colours[y * kMapWidth + x] = RadarColour(map.CellAt(x, y), hidden);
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
