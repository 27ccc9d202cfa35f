#include "editor/dialogs/random_map_params.h"

namespace dialogs {

// Interim: the dialog is not built yet; the settings stand as they are.
int EditRandomSettings() {
  NormalizeShares(kNoPinnedShare);
  return 1;
}

}  // namespace dialogs
