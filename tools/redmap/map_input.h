// Reading and writing maps for the commands: no window, no questions, no settings touched.
#pragma once

#include <memory>
#include <string>

#include "editor/map/map_model.h"

// Message boxes are answered without anyone seeing them: OK, and No to questions (so a list of
// problems is never walked through).
void AnswerMessagesQuietly();
// Loads a map file from any path into `map`. False with a UTF-8 reason when it cannot be opened or
// is damaged; `map` is then unchanged.
bool LoadMapForTool(const std::string& path, MapModel& map, std::string& reason);
// A fresh empty map, as the editor has it before loading.
std::unique_ptr<MapModel> NewToolMap();
// "current" or "old".
const char* LayoutName(const MapModel& map);
