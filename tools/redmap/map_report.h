// What redmap reports about a map: the counts `info` prints, and with the balance the works by
// kind, treasure, land share per terrain and the balance figures of every castle. `info` and the
// index of `generate --count` print the same keys from the same code.
#pragma once

#include <array>
#include <string>

#include "model/map_model.h"
#include "model/balance.h"

struct MapCounts {
  int castles = 0, towns = 0, mines = 0, monsters = 0, heroes = 0, artifacts = 0, obelisks = 0,
      gates = 0;
  std::array<int, balance::kWorksKinds> minesByKind{};  // balance::WorksKind
  int treasure = 0;                                     // balance::IsTreasureEntrance
  std::array<int, 7> terrainCells{};                    // cells per terrain class
};

MapCounts CountObjects(const MapModel& map);

// "sawmill", "lab", "mine2" .. "mine6".
const char* WorksKindName(int kind);
// Terrain class names: "water", "grass", ...
const char* TerrainKey(int terrain);
// Percent of the map's cells, one decimal, as "30.1".
std::string SharePercent(int cells);
// A figure 0..1 with three decimals, as "0.873".
std::string Figure(double value);

// The map's report as "key: value" lines, or as the members of one JSON object (without the
// braces); with `balance` the counts by kind, land share and balance figures follow.
std::string ReportLines(const MapModel& map, bool balance);
std::string ReportJsonMembers(const MapModel& map, bool balance);

// The same counts, land share and figures as comma-separated values (no map texts), and the
// column names that go with them.
std::string ReportCsvHeader();
std::string ReportCsvFields(const MapModel& map);
