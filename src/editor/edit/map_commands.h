// Commands of the editing screen that open their own dialogs: the map details and the random map
// generator. Until those dialogs exist the commands show nothing and change nothing.
#pragma once

class EditManager;

void EditMapDetails(EditManager& editor);
void GenerateRandomMap(EditManager& editor);
