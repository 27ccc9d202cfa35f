// Map files (.MAP): the whole map model plus the tables only the game reads. Two layouts are read:
// the current one, written here, and an older one without placement serials (and possibly without
// the information block). A file is read into a separate model and replaces the editor's map only
// when all of it was read and it is consistent, so a damaged file never leaves a half-read map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/map_model.h"
#include "model/map_problems.h"
#include "model/map_tables.h"

enum class [[nodiscard]] MapFileStatus : uint16_t {
  kOk = 0,
  kFileError = 3,  // cannot be opened, created or written
  kDamaged = 4,    // read, but short or inconsistent: refused, with the reason
};

constexpr uint16_t kMapHeaderWord = 1000;
constexpr uint16_t kRecordMarker = 4370;
constexpr size_t kEmptyMapFileBytes = 79390;

// Offsets in a current-layout file.
constexpr size_t kOffsetRecordMarker = 1364;
constexpr size_t kOffsetCells = 1370;
constexpr size_t kOffsetTownTable = 53210;
constexpr size_t kOffsetSpecialTable = 53318;
constexpr size_t kOffsetArtifactTable = 53426;
constexpr size_t kOffsetObeliskCount = 53463;
constexpr size_t kOffsetFeatureCodes = 53464;
constexpr size_t kOffsetRecordCount = 58648;

// What a file held, before it replaces anything.
struct DecodedMap {
  bool hasHeader = false;  // the file began with the header word and the information block
  bool current = false;    // current layout: the block's version is 1000..1010; serials follow
  MapInfo info;            // meaningful with hasHeader
  MapGrid grid;            // serials all 0 unless current
  uint16_t placementCounter = 0;
  std::vector<std::vector<uint8_t>> records;  // records 1.. in order
};

// Reads a whole file image. Null when it is short or inconsistent; `reason` then says why (cp1251).
std::unique_ptr<DecodedMap> DecodeMapFile(const uint8_t* data, size_t size, std::string& reason);
// Replaces the map with what was decoded. A file without information block gets the information of
// a new map from `newMapInfo` (the editor counts it in the settings); without one it is numbered 0.
// Takes the snapshot.
using NewMapInfo = std::function<void(MapModel& map)>;
void InstallDecodedMap(MapModel& map, DecodedMap& decoded, const NewMapInfo& newMapInfo = {});
// The bytes SaveMapFile writes for this map and these tables (the feature codes come from the map).
std::vector<uint8_t> EncodeMapFile(const MapModel& map, const DerivedTables& tables);
// What SaveMapFile writes: the pre-save adjustments made (they change the map), the tables built,
// what both find added to `problems`, and everything encoded.
std::vector<uint8_t> EncodeMapForSave(MapModel& map, MapProblems& problems);

// Writes the map as a save does: the pre-save adjustments change the map, the tables are built, and
// what both find is added to `problems`. The file is written beside the old one and renamed over
// it, so a failed save leaves the old file intact (MapFileStatus::kFileError, with the reason in `error` when
// given).
MapFileStatus SaveMapFile(MapModel& map, const std::filesystem::path& path, MapProblems& problems,
                          std::string* error = nullptr);

// What loading a file came to. A file that cannot be read leaves the map as it was
// (MapFileStatus::kFileError, `reason` says why in plain words); a damaged one too (MapFileStatus::kDamaged, `reason`
// says why in code page 1251).
struct [[nodiscard]] MapLoad {
  MapFileStatus status = MapFileStatus::kOk;
  std::string reason;
  bool oldFormat = false;  // read from the older layout, which cannot remove objects
};
MapLoad LoadMapFile(MapModel& map, const std::filesystem::path& path, const NewMapInfo& newMapInfo = {});

// Reads a file image whole (a file far larger than any map is refused). False when it cannot be
// read, with the reason in `error` when given; anything but a regular file is refused unopened.
[[nodiscard]] bool ReadMapFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                      std::string* error = nullptr);

// The texts the editor shows after loading.
const char* OldMapText();
std::string DamagedMapText(const std::string& fileName, const std::string& reason);
