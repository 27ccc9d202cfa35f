// The editor's side of map files: the new-map counter in the settings, the busy pointer around
// loading and saving, the damaged-file and old-map messages and the problem questions after a save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "model/map_file.h"
#include "model/map_problems.h"

// New-map information (FillNewMapInfo) numbered by the settings' new-map counter, which counts this
// map and is saved; clears the records.
void ResetMapInfo(MapModel& map, bool randomMap);

// The busy pointer around loading and saving: 1 busy, 0 normal (the mouse manager installs it).
using BusyPointerHook = std::function<void(int cursor)>;
void SetBusyPointerHook(BusyPointerHook hook);

// Saves into the map folder (file names matched without regard to case), making the folder on a
// first save. The problems the save finds are asked about after the file was written.
MapFileStatus SaveMap(MapModel& map, const std::string& name);
MapFileStatus SaveMapToPath(MapModel& map, const std::filesystem::path& path);
// Loads from the map folder. A file that cannot be opened leaves the map as it was (MapFileStatus::kFileError);
// a damaged one is refused with a message and leaves it as it was too (MapFileStatus::kDamaged). An older-layout
// map is announced with the old-map message. A file without information block counts as a new map.
MapFileStatus LoadMap(MapModel& map, const std::string& name);
MapFileStatus LoadMapFromPath(MapModel& map, const std::filesystem::path& path);

// Asks "<problem>\n\nПоказать следующую ошибку?" for each problem and stops at the first No.
void ShowProblems(const MapProblems& problems);
