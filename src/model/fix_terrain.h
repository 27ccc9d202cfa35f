// Terrain repair: the pass that runs over the whole map after every terrain stroke, after the
// R key and inside the random map generator.
//
// Thinning makes patches of one terrain that the tile set cannot draw (one-cell dots, lines one
// cell wide) revert: to what the snapshot holds when fromSnapshot is set, else to a neighbouring
// terrain. Shapes give every cell but dirt the edge, corner or plain tile and the mirroring that
// match its eight neighbours. Cells beyond the map edge count as continuing the cell's own terrain.
#pragma once

#include "core/random.h"
#include "model/map_model.h"

// Repairs the whole map. `terrain` is the terrain (0..6) whose thin patches are removed; the shape
// pass covers every terrain and draws the variants of the tiles it changes from `random`. The
// snapshot is only read, never taken here.
// What the shape pass does with a tile that already has the right shape: keeps it (the editor, so
// repeated repairs leave the picture alone), or draws its variant again (the random map
// generator's last pass).
enum class Variants : bool { kKept, kDrawnAgain };

void FixTerrain(MapModel& map, Random& random, int terrain, bool fromSnapshot, bool skipShapes,
                bool skipThinning, Variants variants = Variants::kKept);

// Only the thinning pass for one terrain (what FixTerrain runs unless skipThinning).
void ThinTerrain(MapModel& map, int terrain, bool fromSnapshot);
// Only the shape pass (what FixTerrain runs unless skipShapes).
void ShapeTerrain(MapModel& map, Random& random, Variants variants = Variants::kKept);

