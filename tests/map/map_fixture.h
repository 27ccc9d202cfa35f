// Small maps built by hand for the map suites: an empty map, objects stamped cell by cell the way
// placement leaves them, and a temporary working folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/message_box.h"
#include "model/map_model.h"

namespace maptest {

constexpr int kIdOk = 30722;
constexpr int kIdYes = 30725;
constexpr int kIdNo = 30726;

inline std::unique_ptr<MapModel> EmptyMap() {
  auto map = std::make_unique<MapModel>();
  ClearRegion(*map, ProcessRandom(), 0, 0, kMapWidth, kMapHeight);
  for (Cell& c : map->grid.cells) c.ground = 0;  // the same water everywhere, for exact comparisons
  TakeSnapshot(*map);
  return map;
}

// A one-cell object with the action bit, as the catalogue's single-cell records are placed.
inline Cell& Put(MapModel& map, int x, int y, int group, int sprite, uint8_t primaryType,
                 uint16_t serial = 0) {
  Cell& c = map.CellAt(x, y);
  c.lowerGroup = static_cast<uint8_t>(group);
  c.lowerSprite = static_cast<uint8_t>(sprite);
  c.primaryType = primaryType;
  map.SerialsAt(x, y).lowerSerial = serial;
  return c;
}

// The gate cell of a town or castle (primaryType 0xA8 etc.) with a fresh 70-byte record.
inline Cell& PutTown(MapModel& map, int x, int y, int gateSprite, uint8_t type, bool customised) {
  Cell& c = Put(map, x, y, 10, gateSprite, type);
  std::vector<uint8_t> record(kTownRecordSize, 0);
  record[0] = customised ? 1 : 0;
  c.recordIndex = static_cast<uint8_t>(AddRecord(map, record));
  return c;
}

inline Cell& PutHero(MapModel& map, int x, int y, int identity) {
  Cell& c = Put(map, x, y, 12, 33, 0xC7);
  std::vector<uint8_t> record(kHeroRecordSize, 0);
  for (int i = 17; i <= 20; ++i) record[i] = 255;
  record[kHeroIdentityByte] = static_cast<uint8_t>(identity);
  c.recordIndex = static_cast<uint8_t>(AddRecord(map, record));
  return c;
}

inline int HeroIdentity(const MapModel& map, int x, int y) {
  return (*map.RecordOf(map.CellAt(x, y)))[kHeroIdentityByte];
}

// Answers every box and records what it said.
struct BoxRecorder {
  std::vector<std::string> texts;
  std::vector<int> types;
  std::vector<int> answers;  // answers to questions, in turn; Yes once they run out

  BoxRecorder() {
    SetMessageResponder([this](const char* text, int type) {
      texts.emplace_back(text);
      types.push_back(type);
      if (type != MSG_QUESTION) return kIdOk;
      size_t asked = 0;
      for (int t : types) asked += t == MSG_QUESTION;
      return asked <= answers.size() ? answers[asked - 1] : kIdYes;
    });
  }
  ~BoxRecorder() { SetMessageResponder({}); }
  void Clear() {
    texts.clear();
    types.clear();
  }
};

// Runs the test inside a fresh temporary folder and goes back afterwards.
struct TempWorkingDir {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path dir;
  std::string oldConfig;

  TempWorkingDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "redmap-test-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    std::filesystem::current_path(dir);
    // Counting new maps saves the settings; they must not land in the real settings store.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig = old;
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  ~TempWorkingDir() {
    if (oldConfig.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace maptest
