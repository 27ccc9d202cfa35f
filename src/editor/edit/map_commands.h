// Commands of the editing screen that open their own dialogs: the map details and the random map
// generator. Each is defined beside its dialog.
#pragma once

class EditManager;

// The map details dialog: 0 after Cancel (the details are put back), else 1.
int EditMapDetails(EditManager& editor);
void GenerateRandomMap(EditManager& editor);
