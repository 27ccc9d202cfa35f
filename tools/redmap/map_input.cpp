#include "map_input.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/message_box.h"
#include "core/durable_file.h"
#include "core/text.h"
#include "model/map_file.h"

namespace fs = std::filesystem;

namespace {
constexpr int kIdOk = 30722;
constexpr int kIdNo = 30726;

// False with a UTF-8 reason when the file cannot be opened or is damaged; `map` is then unchanged.
bool LoadMapForTool(const std::string& path, MapModel& map, std::string& reason) {
  if (IsUnfinishedWriteName(fs::path(path).filename().string())) {
    reason = path + " is the temporary file of an unfinished save, not a map";
    return false;
  }
  // A file without information block is numbered like a new map, but the editor's counter of new
  // maps is left alone: looking at a file must not change the settings.
  const MapLoad load = LoadMapFile(map, path);
  if (load.status == MapFileStatus::kFileError) {
    reason = load.reason.empty() ? "cannot open " + path : load.reason;
    return false;
  }
  if (load.status == MapFileStatus::kDamaged) {
    reason = path + ": damaged map file (" + text::ToUtf8(load.reason) + ")";
    return false;
  }
  return true;
}

}  // namespace

void AnswerMessagesQuietly() {
  SetMessageResponder([](const char*, int type) { return type == MSG_QUESTION ? kIdNo : kIdOk; });
}

std::unique_ptr<MapModel> NewToolMap() {
  auto map = std::make_unique<MapModel>();
  ClearRegion(*map, ProcessRandom(), 0, 0, kMapWidth, kMapHeight);
  TakeSnapshot(*map);
  return map;
}

std::unique_ptr<MapModel> LoadMapForCommand(const char* command, const std::string& path) {
  std::unique_ptr<MapModel> map = NewToolMap();
  std::string reason;
  if (LoadMapForTool(path, *map, reason)) return map;
  std::fprintf(stderr, "redmap %s: %s\n", command, reason.c_str());
  return nullptr;
}

const char* LayoutName(const MapModel& map) { return map.formatFlag ? "current" : "old"; }
