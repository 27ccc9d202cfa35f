#include "editor/edit/map_commands.h"

// The map details command lives with its dialog (editor/dialogs/map_details.cpp), the random map
// command with the generator (editor/randmap/random_map_command.cpp).
