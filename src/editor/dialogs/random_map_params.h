// The editor's random map settings: one record for the whole run, filled in by the settings dialog
// and handed to the random map generator. Its values survive from one use of the dialog to the next.
#pragma once

#include "model/randmap/random_map_params.h"

namespace dialogs {

using randmap::DENSITY_MINES;
using randmap::DENSITY_MONSTERS;
using randmap::DENSITY_MOUNTAINS;
using randmap::DENSITY_TREASURE;
using randmap::DENSITY_TREES;
using randmap::kDensityCount;
using randmap::kNoPinnedShare;
using randmap::kTerrainShareCount;
using randmap::NormalizeShares;
using randmap::RandomDensity;
using randmap::RandomMapParams;

// The program's one record, created with the defaults on first use.
RandomMapParams& RandomParams();

// Puts the defaults back (tests, a fresh start).
void ResetRandomParams();

// NormalizeShares on the program's record.
void NormalizeShares(int pinned);

// The random map settings dialog. 0 after Cancel, else 1. Cancel keeps the changes made in the
// dialog (the shares are normalized whatever the ending); it only tells the caller not to go on.
int EditRandomSettings();

}  // namespace dialogs
