// Reading and writing maps for the commands: no window, no questions, no settings touched.
#pragma once

#include <memory>
#include <string>

#include "model/map_model.h"

// Message boxes are answered without anyone seeing them: OK, and No to questions (so a list of
// problems is never walked through).
void AnswerMessagesQuietly();
// A fresh empty map, as the editor has it before loading.
std::unique_ptr<MapModel> NewToolMap();
// The map file at `path` (any path) loaded into a fresh map for the command named `command`; none
// when it cannot be opened or is damaged, after "redmap COMMAND: REASON" on stderr.
[[nodiscard]] std::unique_ptr<MapModel> LoadMapForCommand(const char* command, const std::string& path);
// "current" or "old".
const char* LayoutName(const MapModel& map);
