// The random map settings the generator reads. The editor keeps one record for the whole run, filled
// in by the settings dialog (editor/dialogs/random_map_params.h).
#pragma once

namespace randmap {

// Terrain classes of the shares, in the order of the terrain table.
constexpr int kTerrainShareCount = 7;  // 0 water, 1 grass, 2 snow, 3 swamp, 4 lava, 5 desert, 6 dirt

enum RandomDensity : int {
  DENSITY_MOUNTAINS = 0,
  DENSITY_TREES = 1,
  DENSITY_MINES = 2,
  DENSITY_TREASURE = 3,
  DENSITY_MONSTERS = 4,
};
constexpr int kDensityCount = 5;

struct RandomMapParams {
  // Percent of the map for each terrain class, 0..100. After the dialog closes they add up to 100
  // (unless water had to be capped at 75) and land (everything but water) is never below 20.
  double terrainShare[kTerrainShareCount] = {30, 30, 20, 0, 0, 0, 20};
  // 0..100, indexed by RandomDensity; 50 leaves the designed counts unchanged.
  double density[kDensityCount] = {50, 50, 50, 50, 50};
  int scatterLand = 1;         // 1 scatters land over the whole map, 0 pulls it towards the centre
  int saveWithoutViewing = 0;  // 1: save each accepted map at once and clear the map again
};

// No share pinned: the dialog is closing.
constexpr int kNoPinnedShare = -1;

// After a change to share `pinned` (0..6): grass is topped up so that land is at least 20.
// With kNoPinnedShare: the shares are scaled to add up to 100, water is capped at 75 and land
// topped up again.
void NormalizeShares(RandomMapParams& params, int pinned);

}  // namespace randmap
