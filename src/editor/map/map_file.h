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

#include "editor/map/map_model.h"
#include "editor/map/map_tables.h"

enum MapFileStatus : uint16_t {
  MAP_OK = 0,
  MAP_FILE_ERROR = 3,  // cannot be opened, created or written
  MAP_DAMAGED = 4,     // read, but short or inconsistent: refused with a message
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

// The busy pointer around loading and saving: 1 busy, 0 normal (the mouse manager installs it).
using BusyPointerHook = std::function<void(int cursor)>;
void SetBusyPointerHook(BusyPointerHook hook);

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
// a new map: through ResetMapInfo (counting a new map in the settings) with `countNewMap`, else
// numbered 0 without touching the settings. Takes the snapshot.
void InstallDecodedMap(MapModel& map, DecodedMap& decoded, bool countNewMap);
// The bytes SaveMap writes for this map and these tables (the feature codes come from the map).
std::vector<uint8_t> EncodeMapFile(const MapModel& map, const DerivedTables& tables);
// What a save writes: the problem list cleared, the pre-save adjustments made (they change the map
// and collect problems), the tables built and everything encoded.
std::vector<uint8_t> EncodeMapForSave(MapModel& map);

// Saves into the map folder (file names matched without regard to case). The pre-save adjustments
// change the map and collect problems, which are shown after the file was written. The file is
// written beside the old one and renamed over it, so a failed save leaves the old file intact.
uint16_t SaveMap(MapModel& map, const std::string& name);
// `error`, when given, says why a failed save failed.
uint16_t SaveMapToPath(MapModel& map, const std::filesystem::path& path, std::string* error = nullptr);
// Loads from the map folder. A file that cannot be opened leaves the map as it was (MAP_FILE_ERROR);
// a damaged one is refused with a message and leaves it as it was too (MAP_DAMAGED). An older-layout
// map is announced with the old-map message.
uint16_t LoadMap(MapModel& map, const std::string& name);
uint16_t LoadMapFromPath(MapModel& map, const std::filesystem::path& path);

// Reads a file image whole (a file far larger than any map is refused). False when it cannot be
// read, with the reason in `error` when given; anything but a regular file is refused unopened.
bool ReadMapFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                      std::string* error = nullptr);

// The texts shown by LoadMap.
const char* OldMapText();
std::string DamagedMapText(const std::string& fileName, const std::string& reason);
