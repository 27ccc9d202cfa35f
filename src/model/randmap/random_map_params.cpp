#include "model/randmap/random_map_params.h"

namespace dialogs {

RandomMapParams& RandomParams() {
  static RandomMapParams params;
  return params;
}

void ResetRandomParams() { RandomParams() = RandomMapParams{}; }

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
  if (share[0] > 75.5) {
    share[0] = 75;
    NormalizeShares(params, 0);
  }
}

void NormalizeShares(int pinned) { NormalizeShares(RandomParams(), pinned); }

}  // namespace dialogs
