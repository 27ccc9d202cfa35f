/*
 * Keeps one settings record in a function-local static, which resetting and normalizing both reach
 * through RandomParams.
 */
#include "editor/dialogs/random_map_params.h"

namespace dialogs {

RandomMapParams& RandomParams() {
  static RandomMapParams params;
  return params;
}

void ResetRandomParams() { RandomParams() = RandomMapParams{}; }

void NormalizeShares(int pinned) { NormalizeShares(RandomParams(), pinned); }

}  // namespace dialogs
