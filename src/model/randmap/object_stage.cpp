// Everything on a random map but terrain, mountains, trees, castles and gates: decorations, towns,
// mines with their guards, obelisks, treasure and wandering monsters.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/random.h"
#include "model/catalogue/catalogue.h"
#include "model/placement.h"
#include "model/randmap/generator.h"

namespace randmap {

namespace {

constexpr int kLast = kMapWidth - 1;
constexpr uint16_t kEraseAll = 0xFFFF;

// Decoration chance per mille by the class of the cell.
constexpr int kDecorationChance[7] = {15, 120, 120, 120, 120, 80, 120};

// A name the catalogue lacks is skipped silently, and a refused placement goes to the refused hook
// through Place; the caller learns of neither.
void PlaceNamed(Generator& g, const char* name, int x, int y) {
  if (const ObjectRecord* r = LastRecordNamed(name)) g.Place(*r, x, y);
}

bool Water(const MapModel& map, int x, int y) { return !IsLand(map, x, y); }

bool TownEntrance(const Cell& c) { return c.lowerGroup == kGroupTowns && (c.primaryType & kActionBit); }

// Town spots carry kind 0 as well, but PlaceTowns uses only their position.
struct Spot {
  int x;
  int y;
  int kind;  // works: 0 sawmill, 1 lab, 2..6 mine by resource, -1 unknown
};

// In the order the towns stage gives them their draws: row by row.
std::vector<Spot> TownEntrances(const MapModel& map) {
  std::vector<Spot> found;
  for (int y = 0; y < kLast; ++y)
    for (int x = 0; x < kLast; ++x)
      if (TownEntrance(map.CellAt(x, y))) found.push_back({x, y, 0});
  return found;
}

std::vector<Spot> WorksEntrances(const MapModel& map) {
  std::vector<Spot> found;
  for (int x = 0; x < kMapWidth; ++x) {
    for (int y = 0; y < kMapHeight; ++y) {
      const uint8_t type = map.CellAt(x, y).primaryType;
      if (type == Entrance(TYPE_SAWMILL)) found.push_back({x, y, 0});
      if (type == Entrance(TYPE_ALCHEMIST)) found.push_back({x, y, 1});
      // The resource is read back from the marker PlaceMine attaches right of the entrance:
      // markerSprite 7 gives 2 + 7 % 5 = 4. A mine in the last column has no such cell and gets
      // -1, which matches no drawn kind but still counts for distance.
      if (type == Entrance(TYPE_MINE))
        found.push_back({x, y, x < kLast ? 2 + map.CellAt(x + 1, y).markerSprite % 5 : -1});
    }
  }
  return found;
}

// Counts steps along columns and rows: 3 across and 4 down make 7.
int Distance(const Spot& s, int x, int y) { return std::abs(s.x - x) + std::abs(s.y - y); }

}  // namespace

void PlaceTowns(Generator& g) {
  MapModel& map = g.map;
  const int towns = std::clamp(g.landCount / 640, 1, 12);
  std::vector<Spot> entrances = TownEntrances(map);
  // A try costs 1 and a built town 100 more. With 3200 land cells, 5 towns are wanted and the
  // budget is 500: four successes leave 96, enough for a fifth, which ends the loop. Many failed
  // tries leave fewer towns.
  for (int budget = towns * 100; budget > 0;) {
    --budget;
    // These ranges keep the site, x - 2..x + 2 by y - 2..y + 1, inside the map, so its cells can
    // be read without bounds checks.
    const int x = RandomInt(g.random, 2, 69);
    const int y = RandomInt(g.random, 2, 70);
    bool rejected = false;
    for (int xx = x - 2; xx <= x + 2 && !rejected; ++xx) {
      for (int yy = y - 2; yy <= y + 1 && !rejected; ++yy) {
        const Cell& c = map.CellAt(xx, yy);
        rejected = Water(map, xx, yy) || c.lowerGroup == kGroupTowns || c.upperGroup == kGroupTowns;
      }
    }
    // Every entrance far enough gets its draw, even for a site already rejected, so the
    // sequence does not depend on what rejects a site.
    for (const Spot& e : entrances) {
      // An entrance nearer than 10 rejects without a draw. At distance 25 a draw of 26..40
      // rejects, and from 40 on none can.
      const int d = Distance(e, x, y);
      if (d < 10)
        rejected = true;
      else if (RandomInt(g.random, 0, 40) > d)
        rejected = true;
    }
    if (rejected) continue;
    budget -= 100;
    RemoveObjects(map, x - 2, y - 2, 5, 4, kEraseAll, true);
    PlaceNamed(g, "xtown", x - 2, y);
    entrances = TownEntrances(map);
  }
}

namespace {

// The 2 by 2 block of the works and the guard's cell at (x - 1, y + 1) must be land. The two front
// cells must share a class because PlaceMine picks its record by the class of (x, y) alone.
// Neighbours are read unchecked, so x and y must lie in 1..70.
bool MineCandidate(const MapModel& map, int x, int y) {
  return IsLand(map, x, y) && IsLand(map, x + 1, y) && IsLand(map, x, y - 1) &&
         IsLand(map, x + 1, y - 1) && IsLand(map, x - 1, y + 1) && map.CellAt(x, y - 1).upperGroup == 0 &&
         map.CellAt(x + 1, y - 1).upperGroup == 0 && ClassAt(map, x, y) == ClassAt(map, x + 1, y);
}

void PlaceMines(Generator& g, int minesDensity, int monstersDensity) {
  MapModel& map = g.map;
  int n = g.landCount / 140;
  ScaleByDensity(n, minesDensity);
  // Taken from n before the clamp. For n = 18 base is 0 and the quotas are 5, 2, 5, 2, 2, 2, 2;
  // for n = 2 it is -1, as the division rounds towards zero.
  const int base = (n - 13) / 7;
  int quota[7] = {base + 5, base + 2, base + 5, base + 2, base + 2, base + 2, base + 2};
  // The upper bound equals kMaxWorksEntrances; at 1001 per works the budget cannot pay for more
  // than n.
  n = std::clamp(n, 6, 34);
  std::vector<Spot> works = WorksEntrances(map);
  for (int budget = n * 1000; budget > 0;) {
    --budget;
    const int x = RandomInt(g.random, 1, 70);
    const int y = RandomInt(g.random, 1, 70);
    if (!MineCandidate(map, x, y)) continue;
    // Up to ten kinds are drawn for one cell, and together they cost a single try.
    for (int tries = 0; tries < 10; ++tries) {
      const int kind = RandomInt(g.random, 0, 6);
      // A used-up quota makes a kind rare but does not forbid it: the weight falls from 42 to 12
      // for kinds 0 and 2, and from 34 to 4 for the others. A sawmill 6 steps from another, with
      // quota left, loses 4 and 18, so 42 becomes 20 and draws 0..19 pass.
      int weight = 4 + (quota[kind] > 0 ? 30 : 0) + (kind == 0 || kind == 2 ? 8 : 0);
      // Works keep apart, works of one kind even more.
      for (const Spot& w : works) {
        const int d = Distance(w, x, y);
        if (d < 10) weight -= 10 - d;
        if (w.kind == kind && d < 15) weight -= (15 - d) * 2;
      }
      if (RandomInt(g.random, 0, 40) >= weight) continue;
      // Whatever stands on the works' block or the guard's cell is removed first, since a taken
      // layer would get the placement refused.
      RemoveObjects(map, x, y - 1, 2, 2, kEraseAll, false);
      RemoveObjects(map, x - 1, y + 1, 1, 1, kEraseAll, false);
      PlaceMine(g, x, y, kind);
      --quota[kind];
      if (RandomInt(g.random, 0, 100) < monstersDensity)
        PlaceNamed(g, RandomInt(g.random, 0, 100) < 30 ? "mon-30" : "mon-31", x - 1, y + 1);
      budget -= 1000;
      works = WorksEntrances(map);
      break;
    }
  }
}

void PlaceObelisks(Generator& g) {
  MapModel& map = g.map;
  const int n = std::clamp(g.landCount / 180, 8, 24);
  for (int budget = n * 100; budget > 0;) {
    --budget;
    const int x = RandomInt(g.random, 0, kLast);
    const int y = RandomInt(g.random, 0, kLast);
    if (!IsLand(map, x, y)) continue;
    char name[9];
    // The name just fits: class 3 gives "obelisk3", 8 characters and the null.
    std::snprintf(name, sizeof name, "obelisk%d", ClassAt(map, x, y));
    const ObjectRecord* obelisk = LastRecordNamed(name);
    // Asking CanPlace first makes an unsuitable cell cost one try instead of 101 and keeps it from
    // being reported as a refusal.
    if (!obelisk || CanPlace(map, *obelisk, x, y) != PlaceResult::kPlaced) continue;
    budget -= 100;
    g.Place(*obelisk, x, y);
  }
}

}  // namespace

void ScatterDecorations(Generator& g) {
  MapModel& map = g.map;
  auto table = Catalogue();
  for (int x = 0; x < kMapWidth; ++x) {
    for (int y = 0; y < kMapHeight; ++y) {
      // Drawn before the cell is looked at, so every cell uses at least this number. A chance of
      // 120 lets rolls 1..120 through, about one cell in eight.
      const int roll = RandomInt(g.random, 1, 1000);
      const Cell& c = map.CellAt(x, y);
      if (roll > kDecorationChance[ClassAt(map, x, y)] || c.lowerSprite != kNoSprite ||
          c.upperSprite != kNoSprite || c.ground % 20 >= 4)
        continue;
      for (int tries = 0; tries < 100; ++tries) {
        const ObjectRecord& r = table[static_cast<size_t>(RandomInt(g.random, 0, kCatalogueSize - 1))];
        // Records are drawn evenly, then kept by scatterChance in percent, so one with 0 is never
        // scattered. If 100 tries find nothing that fits, the cell stays bare.
        if (RandomInt(g.random, 1, 100) <= r.scatterChance && CanPlace(map, r, x, y) == PlaceResult::kPlaced) {
          g.Place(r, x, y);
          break;
        }
      }
    }
  }
}

void PlaceMine(Generator& g, int x, int y, int kind) {
  MapModel& map = g.map;
  // The lab and the mine are looked up by prefix for this terrain, while the sawmill has one name
  // for all terrains. A kind outside 0..6 places nothing.
  const int terrain = ClassAt(map, x, y);
  if (kind == 0) {
    PlaceNamed(g, "sawmill", x, y);
  } else if (kind == 1) {
    if (const ObjectRecord* lab = LastWithPrefix("alch-0", terrain)) g.Place(*lab, x, y);
  } else if (kind >= 2 && kind <= 6) {
    const ObjectRecord* mine = LastWithPrefix("mine-0", terrain);
    if (!mine || g.Place(*mine, x, y) != PlaceResult::kPlaced) return;  // no marker without its mine
    char name[9];
    std::snprintf(name, sizeof name, "rovr-0%d", kind);
    // The checked attachment demands the mine's entrance on the marker's left, hence x + 1.
    // WorksEntrances reads the kind from the same cell.
    if (const ObjectRecord* marker = LastRecordNamed(name)) g.Attach(*marker, x + 1, y);
  }
}

// Towns and mines clear their sites, so they may follow the decorations; obelisks take just the
// cells that are still free.
void PlaceObjects(Generator& g, int minesDensity, int monstersDensity) {
  ScatterDecorations(g);
  PlaceTowns(g);
  PlaceMines(g, minesDensity, monstersDensity);
  PlaceObelisks(g);
}

void PlaceTreasure(Generator& g, int treasureDensity, int monstersDensity) {
  MapModel& map = g.map;
  // Not the opposite of open: a cell with a lower group above 9 is neither, and land with an upper
  // group of 1..9 but no lower one is both.
  auto blocked = [&](int x, int y) {
    const Cell& c = map.CellAt(x, y);
    return Water(map, x, y) || (c.lowerGroup >= 1 && c.lowerGroup <= 9) ||
           (c.upperGroup >= 1 && c.upperGroup <= 9);
  };
  auto open = [&](int x, int y) { return IsLand(map, x, y) && map.CellAt(x, y).lowerGroup == 0; };

  int n = g.landCount / 40;
  ScaleByDensity(n, treasureDensity);
  int placed = 0, guarded = 0;
  for (int budget = n * 100; budget > 0;) {
    --budget;
    const int x = RandomInt(g.random, 1, 70);
    const int y = RandomInt(g.random, 1, 70);
    if (Water(map, x, y) || map.CellAt(x, y).lowerGroup != 0) continue;
    const int r = RandomInt(g.random, 0, 100);
    const bool up = blocked(x, y - 1), down = blocked(x, y + 1);
    const bool left = blocked(x - 1, y), right = blocked(x + 1, y);
    // A treasure closed in on all four sides is not placed; the cell costs one try.
    if (up && down && left && right) continue;
    ++placed;
    budget -= 100;
    // A treasure in a corner of two walls, with the one open diagonal held by a guard.
    int gx = -1, gy = -1;
    // Keeps guarded treasures to about one in six: the first may come at once, the second when
    // placed reaches 7.
    if (guarded * 6 < placed && guarded < 31) {
      const bool ar = open(x + 1, y - 1), br = open(x + 1, y + 1);
      const bool bl = open(x - 1, y + 1), al = open(x - 1, y - 1);
      // For example, walls to the left and below with only the upper right diagonal open put the
      // guard at (x + 1, y - 1).
      if (left && down && ar && !br && !bl && !al)
        gx = x + 1, gy = y - 1;
      else if (left && up && br && !ar && !bl && !al)
        gx = x + 1, gy = y + 1;
      else if (right && up && bl && !ar && !br && !al)
        gx = x - 1, gy = y + 1;
      else if (right && down && al && !ar && !br && !bl)
        gx = x - 1, gy = y - 1;
    }
    if (gx >= 0) {
      ++guarded;
      PlaceNamed(g, r < 35 ? "chest" : "xart", x, y);
      // open looks at the lower layer alone, so an upper piece may still cover this cell.
      RemoveObjects(map, gx, gy, 1, 1, kEraseAll, false);
      PlaceNamed(g, RandomInt(g.random, 0, 100) < 50 ? "mon-31" : "mon-32", gx, gy);
      continue;
    }
    if (RandomInt(g.random, 0, 100) < 90) {
      // Pays back the 1 for the try and the 100 for the treasure: 500 went to 499, then 399, and
      // is 500 again. Guarded corners skip this draw, so they are taken far more readily than
      // plain cells.
      budget += 101;  // given up: this cell costs nothing
      --placed;
      continue;
    }
    // r was drawn before the walls were tested, and 10 gives a lamp on desert but a chest
    // elsewhere.
    const char* name = ClassAt(map, x, y) == TERRAIN_DESERT && r < 20 ? "lamp"
                       : r < 2                                      ? "lamp"
                       : r < 25                                     ? "chest"
                       : r < 35                                     ? "firemult"
                                                                    : "xrsrc";
    PlaceNamed(g, name, x, y);
  }

  n = g.landCount / 160;
  // 3200 land cells give 20, scaled to 14 at density 50, 7 at 0 and 28 at 100.
  ScaleByDensity(n, monstersDensity);
  for (int budget = n * 100; budget > 0;) {
    --budget;
    const int x = RandomInt(g.random, 0, kLast);
    const int y = RandomInt(g.random, 0, kLast);
    if (Water(map, x, y) || map.CellAt(x, y).lowerGroup != 0) continue;
    budget -= 100;
    const int r = RandomInt(g.random, 0, 100);
    PlaceNamed(g, r < 40 ? "mon-29" : r < 80 ? "mon-30" : "mon-31", x, y);
  }
}

}  // namespace randmap
