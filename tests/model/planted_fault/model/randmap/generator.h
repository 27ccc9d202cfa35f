// Planted fault for the layer check: the generator reading a dialog's header.
#pragma once

#include "editor/dialogs/random_map_params.h"
