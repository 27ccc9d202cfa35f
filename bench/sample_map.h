// The busy map the benchmarks work on.
#pragma once

#include <memory>
#include <vector>

#include "core/random.h"
#include "model/map_model.h"

namespace {

// A busy map: varied terrain, objects on every third cell, a few records.
std::unique_ptr<MapModel> SampleMap() {
  auto map = std::make_unique<MapModel>();
  ClearRegion(*map, ProcessRandom(), 0, 0, kMapWidth, kMapHeight);
  for (int x = 0; x < kMapWidth; ++x) {
    for (int y = 0; y < kMapHeight; ++y) {
      Cell& c = map->CellAt(x, y);
      c.ground = static_cast<uint8_t>(((x / 9 + y / 9) % 7) * 20 + (x + y) % 4);
      if ((x + y) % 3 == 0) {
        c.lowerGroup = 1;
        c.lowerSprite = static_cast<uint8_t>((x * y) % 120);
        c.primaryType = 0x32;
        map->SerialsAt(x, y).lowerSerial = static_cast<uint16_t>(x * 72 + y);
      }
    }
  }
  for (int i = 0; i < 8; ++i) {
    Cell& c = map->CellAt(4 + 8 * i, 40);
    c.lowerGroup = 10;
    c.lowerSprite = 22;
    c.primaryType = 0xA8;
    c.recordIndex = static_cast<uint8_t>(AddRecord(*map, std::vector<uint8_t>(kTownRecordSize, 1)));
  }
  map->placementCounter = 5000;
  return map;
}

}  // namespace
