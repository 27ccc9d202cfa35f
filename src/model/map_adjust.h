// What every save does to the map before it is written: the rule checks that need the whole map
// (gates, whirlpools), clearing above random towns and castles, unique hero identities, shore marks,
// the feature code of every cell and the repair of type bytes under mountains and trees.
#pragma once

#include <cstdint>

#include "model/map_model.h"
#include "model/map_problems.h"
#include "model/object_type.h"

constexpr uint8_t kFeatureNone = 255;
constexpr uint8_t kFeatureCoast = 20;

// Both adjustment passes; what they find is added to `problems`.
void PreSaveAdjust(MapModel& map, MapProblems& problems);
// The feature code of cell (x, y) as the second pass computes it (shore marks already made).
uint8_t FeatureCode(const MapModel& map, int x, int y);
