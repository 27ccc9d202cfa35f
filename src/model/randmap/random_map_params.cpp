/*
 * Adjusts the terrain shares in place: one path only tops up grass, the other scales everything
 * and falls back on the first when water is too large.
 */
#include "model/randmap/random_map_params.h"

namespace randmap {

void NormalizeShares(RandomMapParams& params, int pinned) {
  double* share = params.terrainShare;
  if (pinned != kNoPinnedShare) {
    double land = 0;
    for (int i = 1; i < kTerrainShareCount; ++i) land += share[i];
    if (land < 20) share[1] += 20 - land;
    return;
  }
  double total = 0;
  for (int i = 0; i < kTerrainShareCount; ++i) total += share[i];
  if (total < 1) {
    share[0] = 1;
    total = 1;
  }
  const double scale = 100.0 / total;
  for (int i = 0; i < kTerrainShareCount; ++i) share[i] *= scale;
  // Water 90 and grass 10 end as 75 and 20. The inner call has a pinned share, so it does not
  // scale or recurse again.
  if (share[0] > 75.5) {
    share[0] = 75;
    NormalizeShares(params, 0);
  }
}

}  // namespace randmap
