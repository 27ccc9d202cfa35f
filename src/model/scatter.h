// Random decorations (the F3 key): a few small scenery sprites scattered over empty plain ground.
#pragma once

#include "core/random.h"
#include "model/map_model.h"

namespace edit {

// The object type code stamped into a decorated cell.
constexpr uint8_t kDecorationType = TYPE_DECORATION;

// Takes the snapshot, then visits the cells column by column (x outer, y inner). Every cell with a
// plain ground tile and no object draws RandomInt(random, 1, 100); 3 or less on land places a
// decoration with the next placement serial. The order of the random draws is part of the result:
// the same seed gives the same decorations.
void ScatterDecorations(MapModel& map, Random& random);

}  // namespace edit
