/*
 * Connects the editor to the map-file routines: names are resolved to paths in the map folder, and
 * the path versions then do the work with the busy pointer on. Loading ends with a message for a
 * damaged or old-layout file, and saving ends with the questions about problems found. The
 * busy-pointer hook is the state held here, while the new-map counter lives in the settings.
 */
#include "editor/map_io.h"

#include <system_error>
#include <utility>
#include <vector>

#include "base/message_box.h"
#include "core/language.h"
#include "core/text.h"
#include "editor/settings.h"
#include "model/map_folder.h"

namespace fs = std::filesystem;

namespace {

BusyPointerHook& BusyHook() {
  static BusyPointerHook hook;
  return hook;
}

void BusyPointer(int cursor) {
  // Without an installed hook the pointer is simply left alone.
  if (BusyHook()) BusyHook()(cursor);
}

}  // namespace

void ResetMapInfo(MapModel& map, bool randomMap) {
  Settings& settings = GetSettings();
  // The counter advances first because FillNewMapInfo takes its offsets from the same settings,
  // which are then saved.
  AdvanceNewMapCounter(settings);
  FillNewMapInfo(map, randomMap, settings.firstMapOffset, settings.currentMapOffset);
  SaveSettings();
  ClearRecords(map);
}

void SetBusyPointerHook(BusyPointerHook hook) { BusyHook() = std::move(hook); }

void ShowProblems(const MapProblems& problems) {
  // A copy: whoever answers the question may save again.
  const std::vector<std::string> texts = problems.Texts();
  for (const std::string& problem : texts) {
    std::string question = lang::Format(0, "%s%s", lang::Text(problem), lang::Text("\n\nПоказать следующую ошибку?"_cp));
    if (!AskYesNo(question.c_str())) break;
  }
}

MapFileStatus SaveMapToPath(MapModel& map, const fs::path& path) {
  MapProblems problems;
  BusyPointer(1);
  const MapFileStatus status = SaveMapFile(map, path, problems);
  BusyPointer(0);
  if (status != MapFileStatus::kOk) return status;
  // Asked only after a successful save, with the pointer already back to normal.
  ShowProblems(problems);
  return MapFileStatus::kOk;
}

MapFileStatus SaveMap(MapModel& map, const std::string& name) {
  fs::path path = MapFilePath(name);
  if (path.empty()) return MapFileStatus::kFileError;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  return SaveMapToPath(map, path);
}

MapFileStatus LoadMapFromPath(MapModel& map, const fs::path& path) {
  BusyPointer(1);
  const MapLoad load = LoadMapFile(map, path, [](MapModel& m) { ResetMapInfo(m, false); });
  BusyPointer(0);
  // A file that could not be opened gets no message here; the caller learns of it from the
  // returned status.
  if (load.status == MapFileStatus::kDamaged)
    ShowMessage(DamagedMapText(path.filename().string(), load.reason).c_str(), MSG_INFO);
  else if (load.status == MapFileStatus::kOk && load.oldFormat)
    ShowMessage(OldMapText(), MSG_INFO);
  return load.status;
}

MapFileStatus LoadMap(MapModel& map, const std::string& name) {
  fs::path path = MapFilePath(name);
  if (path.empty()) return MapFileStatus::kFileError;
  return LoadMapFromPath(map, path);
}
