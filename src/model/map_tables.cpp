/*
 * Derives from the finished map the tables the game reads, and reports what does not fit. One pass
 * over the grid per question picks out entrance cells by their type byte, and their positions
 * become three-byte entries. BuildDerivedTables drives this and calls the checks as it goes, so
 * problems gather in table order. The map is only read; results go to the returned tables and the
 * caller's problem list.
 */
#include "model/map_tables.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/language.h"
#include "core/text.h"
#include "model/map_adjust.h"
#include "model/map_problems.h"

namespace {

// These bytes include the action bit (a town is 0x28, its gate 0xA8), so an object's other cells
// do not match.
constexpr uint8_t kTownGate = Entrance(TYPE_TOWN);
constexpr uint8_t kRandomTownGate = Entrance(TYPE_RANDOM_TOWN);
constexpr uint8_t kRandomCastleGate = Entrance(TYPE_RANDOM_CASTLE);
constexpr uint8_t kDragonCity = Entrance(TYPE_DRAGON_CITY);
constexpr uint8_t kLighthouse = Entrance(TYPE_LIGHTHOUSE);
constexpr uint8_t kObelisk = Entrance(TYPE_OBELISK);
constexpr uint8_t kArtifact = Entrance(TYPE_ARTIFACT);
constexpr uint8_t kRandomMine = Entrance(TYPE_RANDOM_MINE);

struct Place {
  int x, y;
};

// Goes row by row although the cells are stored by column. This order decides which entries
// survive when a table overflows.
template <typename Pred>
std::vector<Place> Scan(const MapModel& map, Pred pred) {
  std::vector<Place> found;
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x)
      if (pred(map.CellAt(x, y))) found.push_back({x, y});
  return found;
}

// A record newly made by PlaceObject has a zero first byte, so it counts as having no properties,
// as does a missing one.
bool HasProperties(const MapModel& map, Place p) {
  const std::vector<uint8_t>* record = map.RecordOf(map.CellAt(p.x, p.y));
  return record && !record->empty() && (*record)[0] != 0;
}

TableEntry Entry(Place p, int kind) {
  return {static_cast<uint8_t>(p.x), static_cast<uint8_t>(p.y), static_cast<uint8_t>(kind)};
}

// The marker sprite is shifted by 2 and kept to a byte: sprite 3 gives 5. Without a marker, only
// lower sprite 7 gives 0.
int MineKind(const MapModel& map, Place p) {
  const Cell& c = map.CellAt(p.x, p.y);
  if (c.primaryType == kRandomMine) return 255;
  // The marker of a mine stands on the cell right of its entrance; a map edge has none.
  if (p.x + 1 < kMapWidth) {
    const Cell& right = map.CellAt(p.x + 1, p.y);
    if (right.flags & CELL_MARKER) return (right.markerSprite + 2) & 0xFF;
  }
  return c.lowerSprite == 7 ? 0 : 1;
}

}  // namespace

// A random castle gate counts whatever its sprite; for a plain town gate the sprite separates
// castles from towns.
bool IsCastleEntrance(const Cell& c) {
  if (c.primaryType == kRandomCastleGate) return true;
  if (c.primaryType != kTownGate) return false;
  int s = c.lowerSprite;
  return s == 22 || s == 46 || s == 70 || s == 94;
}

bool IsTownEntrance(const Cell& c) {
  if (c.primaryType == kRandomTownGate) return true;
  if (c.primaryType != kTownGate) return false;
  int s = c.lowerSprite;
  return s == 10 || s == 34 || s == 58 || s == 82;
}

bool IsMineEntrance(const Cell& c) {
  return c.primaryType == Entrance(TYPE_MINE) || c.primaryType == Entrance(TYPE_SAWMILL) ||
         c.primaryType == Entrance(TYPE_ALCHEMIST) || c.primaryType == kRandomMine;
}

int CountObelisks(const MapModel& map) {
  int n = 0;
  for (const Cell& c : map.grid.cells)
    if (c.primaryType == kObelisk) ++n;
  return n;
}

// Reports at most one problem, the first condition that holds, so a map with under four castles
// hears nothing about properties.
void CheckTowns(const MapModel& map, MapProblems& problems) {
  std::vector<Place> castles = Scan(map, IsCastleEntrance);
  std::vector<Place> towns = Scan(map, IsTownEntrance);
  size_t castlesSet = 0, townsSet = 0;
  for (Place p : castles) castlesSet += HasProperties(map, p);
  for (Place p : towns) townsSet += HasProperties(map, p);
  if (castles.size() < 4)
    problems.Add("На карте меньше 4 замков!\n"_cp);
  else if (castlesSet > 0 && castlesSet < castles.size())
    problems.Add("Для некоторых замков не заданы свойства. Все эти замки будут превращены в города!\n"_cp);
  else if (castlesSet == 0 && townsSet > 0)
    problems.Add("Найдены замки с заданными свойствами, но всем замкам были заданы свойства. Все эти "
               "замки будут превращены в города!\n"_cp);
}

void CheckSpecials(const MapModel& map, MapProblems& problems) {
  int lighthouses = 0, dragonCities = 0;
  for (const Cell& c : map.grid.cells) {
    lighthouses += c.primaryType == kLighthouse;
    dragonCities += c.primaryType == kDragonCity;
  }
  if (lighthouses > 1) problems.Add("Более одного маяка на карте"_cp);
  if (dragonCities > 1) problems.Add("Более одного Драконьего города на карте"_cp);
}

// Exactly 48 obelisks pass; 49 are reported.
void CheckObelisks(const MapModel& map, MapProblems& problems) {
  int obelisks = CountObelisks(map);
  if (obelisks <= kMaxObelisks) return;
  problems.Add(lang::Format(120, "%d обелисков на карте. Их должно быть не более 48 штук."_cp, obelisks).c_str());
}

DerivedTables BuildDerivedTables(const MapModel& map, MapProblems& problems) {
  DerivedTables t;

  std::vector<Place> castles = Scan(map, IsCastleEntrance);
  std::vector<Place> towns = Scan(map, IsTownEntrance);
  // Unused town slots end in kind 0, whereas unused special slots keep the default 255.
  for (TableEntry& e : t.towns) e = {255, 255, 0};
  size_t n = 0;
  // Castles and towns share n, so castles take slots first: 30 castles leave room for 6 towns.
  // Sprites in a set lie 24 apart, so a castle gate with sprite 46 gives 1 + 0x80 = 0x81.
  for (Place p : castles)
    if (n < t.towns.size()) t.towns[n++] = Entry(p, map.CellAt(p.x, p.y).lowerSprite / 24 + 0x80);
  for (Place p : towns)
    if (n < t.towns.size()) t.towns[n++] = Entry(p, map.CellAt(p.x, p.y).lowerSprite / 24);
  CheckTowns(map, problems);
  if (castles.size() + towns.size() > t.towns.size())
    problems.Add("Более 36 городов и замков на карте. В карту записаны только первые 36."_cp);

  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      uint8_t type = map.CellAt(x, y).primaryType;
      // With several of these on the map the last one scanned wins; with none the slot stays all
      // 255.
      if (type == kDragonCity) t.specials[0] = Entry({x, y}, 22);
      if (type == kLighthouse) t.specials[1] = Entry({x, y}, 23);
    }
  }
  std::vector<Place> mines = Scan(map, IsMineEntrance);
  // Mines start at slot 2, so the cap of 34 makes 35 the last index written.
  for (size_t i = 0; i < mines.size() && i < kMineEntries; ++i)
    t.specials[2 + i] = Entry(mines[i], MineKind(map, mines[i]));
  CheckSpecials(map, problems);
  if (mines.size() > kMineEntries)
    problems.Add("Более 34 шахт, лесопилок и лабораторий на карте. В карту записаны только первые 34."_cp);

  // 255 means the kind is absent from the map and 36 that it is present; duplicates just write 36
  // again. The sprite is the index, hence the range test. Random artifacts have another type and
  // leave no trace here.
  t.artifacts.fill(255);
  for (const Cell& c : map.grid.cells)
    if (c.primaryType == kArtifact && c.lowerSprite < kArtifactKinds) t.artifacts[c.lowerSprite] = 36;

  int obelisks = CountObelisks(map);
  // One byte in the file: a map without obelisks stores 1, and a count past 255 stays at 255
  // rather than wrapping round to a small number.
  t.obeliskCount = obelisks == 0 ? 1 : static_cast<uint8_t>(std::min(obelisks, 255));
  CheckObelisks(map, problems);
  return t;
}
