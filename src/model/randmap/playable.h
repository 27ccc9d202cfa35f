// Playable random maps: a repair pass over a generated map that opens every castle's way to a town,
// a sawmill and a mine, keeps the cell below every castle gate open, takes land objects off water
// and evens out how well the castles are placed.
//
// The walking rule is the one of model/balance.h. Both work on a bare MapModel with the Random they
// are handed, so the editor and the redmap tool make the same maps from the same seed.
#pragma once

#include "core/random.h"
#include "model/map_model.h"
#include "model/randmap/generator.h"
#include "model/randmap/random_map_params.h"

namespace randmap {

// The fairness the repair pass aims at; it stops adding objects once a map reaches it.
constexpr double kPlayableAim = 0.87;
// The fairness every repaired map reaches at least.
constexpr double kPlayableFloor = 0.6;

enum class PlayableStatus {
  kDone,
  kNoLand,      // no castle stands on the map: the settings leave no land for one
  kUnplayable,  // a castle's needs, the fairness floor or the symmetry could not be reached
};

struct PlayableStats {
  int removed = 0;  // scenery taken away to open a way
  int moved = 0;    // treasure, monsters and buildings moved out of the way or off water
  int added = 0;    // towns, works, treasure and obelisks added
  int filled = 0;   // water cells made land where no way over land led
};

// The repair pass: every castle walks to a town, a sawmill and a mine; the cell below every castle
// gate is open land; no castle, town, works, obelisk, treasure or artifact stands on water; and the
// fairness is at least kPlayableFloor. Ways are cleared with as few removals as the pass finds;
// objects in the way are moved, and a castle whose land holds no town or works of a kind gets one,
// within the map-wide limits. Where water shuts a castle in, the fewest cells are filled in.
PlayableStatus MakePlayable(MapModel& map, Random& random, PlayableStats* stats = nullptr);

// Whether the map meets what MakePlayable promises (fairness aside).
bool MeetsPlayableNeeds(const MapModel& map);

// One generated map for the options: the attempts of GenerateMap, then the repair pass when asked
// for. The attempts made, negated when none was accepted; `status` says how the repair went (kDone
// when it was not asked for).
struct MapOptions {
  bool playable = false;
  bool symmetric = false;  // MakeSymmetric instead of the repair pass
};
int GenerateMapWith(Generator& g, const MapOptions& options, PlayableStatus& status);

// The symmetric rebuild of a generated map: its quarter with the most land is the pattern that is
// turned by 90, 180 and 270 degrees about the centre onto the others, ground and objects, each
// castle in a walled yard whose one gap it walks to in the same steps in every quarter. Every
// castle then has the same balance figures (fairness 1) and walks to a town, a sawmill and a mine.
// kNoLand when the map has no land, kUnplayable when that cannot be reached.
PlayableStatus MakeSymmetric(MapModel& map, Random& random, PlayableStats* stats = nullptr);

// The cell (x, y) turned by a quarter `turns` times about the centre of the map.
inline void TurnCell(int& x, int& y, int turns) {
  for (int t = 0; t < (turns & 3); ++t) {
    const int nx = kMapWidth - 1 - y;
    y = x;
    x = nx;
  }
}

}  // namespace randmap
