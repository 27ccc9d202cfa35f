// What every save does to the map before it is written: the rule checks that need the whole map
// (gates, whirlpools), clearing above random towns and castles, unique hero identities, shore marks,
// the feature code of every cell and the repair of type bytes under mountains and trees.
#pragma once

#include <cstdint>

#include "model/map_model.h"
#include "model/map_problems.h"

// Object type codes (low 7 bits of primaryType) the checks and tables look at.
enum : uint8_t {
  TYPE_ALCHEMIST = 0x01,
  TYPE_BUOY = 0x03,
  TYPE_CAVE = 0x05,
  TYPE_FIRE = 0x08,
  TYPE_FOUNTAIN = 0x09,
  TYPE_DRAGON_CITY = 0x16,
  TYPE_LIGHTHOUSE = 0x17,
  TYPE_MILL = 0x18,
  TYPE_MINE = 0x19,
  TYPE_MONSTER = 0x1A,
  TYPE_OBELISK = 0x1B,
  TYPE_SHORE = 0x1F,
  TYPE_SAWMILL = 0x20,
  TYPE_LARGE_SHRINE = 0x21,
  TYPE_SMALL_SHRINE = 0x22,
  TYPE_SHIPWRECK = 0x23,
  TYPE_TOWN = 0x28,
  TYPE_GATE = 0x29,
  TYPE_WHIRLPOOL = 0x2C,
  TYPE_WINDMILL = 0x2D,
  TYPE_ARTIFACT = 0x30,
  TYPE_RANDOM_ARTIFACT = 0x3D,
  TYPE_RANDOM_MONSTER = 0x3F,
  TYPE_RANDOM_TOWN = 0x40,
  TYPE_RANDOM_CASTLE = 0x41,
  TYPE_RANDOM_MONSTER_1 = 0x43,
  TYPE_RANDOM_MONSTER_4 = 0x46,
  TYPE_HERO = 0x47,
};

constexpr uint8_t kFeatureNone = 255;
constexpr uint8_t kFeatureCoast = 20;

// Both adjustment passes; what they find is added to `problems`.
void PreSaveAdjust(MapModel& map, MapProblems& problems);
// The feature code of cell (x, y) as the second pass computes it (shore marks already made).
uint8_t FeatureCode(const MapModel& map, int x, int y);
