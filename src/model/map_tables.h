// The tables a map file carries for the game only (towns and castles, special buildings and mines,
// artifacts, obelisks) and the checks made while they are built. The editor never reads them back.
#pragma once

#include <array>
#include <cstdint>

#include "model/map_model.h"
#include "model/map_problems.h"

constexpr int kTableEntries = 36;
constexpr int kMineEntries = kTableEntries - 2;  // entries 0 and 1: Dragon city and lighthouse
constexpr int kArtifactKinds = 37;
constexpr int kMaxObelisks = 48;

struct TableEntry {
  uint8_t x = 255, y = 255, kind = 255;
  friend bool operator==(const TableEntry&, const TableEntry&) = default;
};

struct DerivedTables {
  std::array<TableEntry, kTableEntries> towns{};
  std::array<TableEntry, kTableEntries> specials{};
  std::array<uint8_t, kArtifactKinds> artifacts{};
  uint8_t obeliskCount = 1;
};

// What the town table makes of a cell.
bool IsCastleEntrance(const Cell& c);
bool IsTownEntrance(const Cell& c);
// Entrances of mines, sawmills, alchemist's labs and the 0xC2 cells: the mine part of the table.
bool IsMineEntrance(const Cell& c);
int CountObelisks(const MapModel& map);

// Builds every table and runs the checks in file order: towns (CheckTowns), special buildings and
// mines (CheckSpecials), artifacts, obelisks (CheckObelisks), adding what they find to `problems`.
// More towns or mines than the tables hold: the first ones are written and a problem says so.
DerivedTables BuildDerivedTables(const MapModel& map, MapProblems& problems);

void CheckTowns(const MapModel& map, MapProblems& problems);
void CheckSpecials(const MapModel& map, MapProblems& problems);
void CheckObelisks(const MapModel& map, MapProblems& problems);
