#include "editor/edit/map_commands.h"

// Stand-ins: each is replaced by its dialog when that is built.
void EditMapDetails(EditManager&) {}
void GenerateRandomMap(EditManager&) {}
