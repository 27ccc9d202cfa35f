#include "editor/edit/map_commands.h"

// Stand-in: replaced by the random map generator when that is built. The map details command
// lives with its dialog (editor/dialogs/map_details.cpp).
