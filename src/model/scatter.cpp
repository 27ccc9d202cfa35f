#include "model/scatter.h"

#include "core/random.h"

namespace edit {

void ScatterDecorations(MapModel& map, Random& random) {
  TakeSnapshot(map);
  for (int x = 0; x < kMapWidth; ++x) {
    for (int y = 0; y < kMapHeight; ++y) {
      Cell& c = map.CellAt(x, y);
      if (c.ground % 20 >= 4 || c.lowerSprite != kNoSprite || c.upperSprite != kNoSprite) continue;
      const int terrain = TerrainOf(c.ground);
      if (RandomInt(random, 1, 100) > 3 || terrain == TERRAIN_WATER) continue;
      // The sprite number is drawn after the chance, and only for the terrains with a choice.
      int sprite = 0;
      switch (terrain) {
        case TERRAIN_GRASS: sprite = RandomInt(random, 0, 9); break;
        case TERRAIN_SNOW: sprite = RandomInt(random, 0, 2); break;
        case TERRAIN_SWAMP: sprite = RandomInt(random, 0, 1); break;
        case TERRAIN_LAVA: sprite = 0; break;
        case TERRAIN_DESERT: sprite = 2; break;
        case TERRAIN_DIRT: sprite = RandomInt(random, 0, 10); break;
        default: continue;  // a tile beyond the terrain table
      }
      ++map.placementCounter;
      map.SerialsAt(x, y).lowerSerial = map.placementCounter;
      c.primaryType = kDecorationType;
      c.lowerGroup = static_cast<uint8_t>(terrain);
      c.lowerSprite = static_cast<uint8_t>(sprite);
    }
  }
}

}  // namespace edit
