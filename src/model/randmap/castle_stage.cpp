// The four castles of a random map: islands, the spread of the castles over them, the castle sites,
// harbour pools, corridors between castles on one island, and gates.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "core/text.h"
#include "model/catalogue/catalogue.h"
#include "model/placement.h"
#include "model/randmap/generator.h"

namespace randmap {

namespace {

constexpr int kCastles = 4;
constexpr uint16_t kEraseAll = 0xFFFF;
constexpr uint16_t kEraseCorridor = 0xFC7F;  // all but towns and castles, monsters, artifacts

struct CastleSite {
  int x = 0;
  int y = 0;
  int island = 0;  // label
  bool linked = false;
  bool randomGate = false;
  std::vector<uint8_t> reach;
};

struct EntranceSpot {
  int x;
  int y;
  bool castle;  // a random castle's entrance
};

bool Land(const MapModel& map, int x, int y) { return InsideMap(x, y) && IsLand(map, x, y); }

int Sign(int v) { return (v > 0) - (v < 0); }

// 4-connected land regions in the order of their first cell (x outer, y inner), labels 1..254.
// Returns the number of islands labelled; counts[label] gets each island's cells.
int LabelIslands(const MapModel& map, std::vector<uint8_t>& labels, std::vector<int>& counts) {
  labels.assign(kCellCount, 0);
  counts.assign(256, 0);
  int islands = 0;
  int scan = 0;
  std::vector<int> queue;
  for (int label = 1; label < 255; ++label) {
    // Cells are stored column after column, so index order is the x-outer, y-inner scan.
    while (scan < kCellCount &&
           (labels[static_cast<size_t>(scan)] || map.grid.cells[static_cast<size_t>(scan)].ground < 20))
      ++scan;
    if (scan == kCellCount) break;
    ++islands;
    labels[static_cast<size_t>(scan)] = static_cast<uint8_t>(label);
    queue.assign(1, scan);
    for (size_t head = 0; head < queue.size(); ++head) {
      const int x = queue[head] / kMapHeight, y = queue[head] % kMapHeight;
      static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
      for (int d = 0; d < 4; ++d) {
        const int nx = x + kDx[d], ny = y + kDy[d];
        if (!Land(map, nx, ny) || labels[static_cast<size_t>(CellIndex(nx, ny))]) continue;
        labels[static_cast<size_t>(CellIndex(nx, ny))] = static_cast<uint8_t>(label);
        queue.push_back(CellIndex(nx, ny));
      }
    }
    counts[static_cast<size_t>(label)] = static_cast<int>(queue.size());
  }
  return islands;
}

std::vector<EntranceSpot> TownEntrances(const MapModel& map) {
  std::vector<EntranceSpot> found;
  for (int xx = 0; xx < kMapWidth - 1; ++xx) {
    for (int yy = 0; yy < kMapHeight - 1; ++yy) {
      const Cell& c = map.CellAt(xx, yy);
      if (c.lowerGroup == kGroupTowns && (c.primaryType & kActionBit))
        found.push_back({xx, yy, c.primaryType == Entrance(TYPE_RANDOM_CASTLE)});
    }
  }
  return found;
}

// The cells a hero may cross (land with no object on it but perhaps a monster), on a grid with a
// column of blocked cells on either side and a blocked cell above and below every column, so that
// the reach searches need no bounds checks.
constexpr int kPaddedHeight = kMapHeight + 2;
constexpr int kPaddedCells = (kMapWidth + 2) * kPaddedHeight;
constexpr int Padded(int x, int y) { return (x + 1) * kPaddedHeight + y + 1; }

std::vector<uint8_t> Crossable(const MapModel& map) {
  std::vector<uint8_t> crossable(kPaddedCells, 0);
  for (int x = 0; x < kMapWidth; ++x) {
    for (int y = 0; y < kMapHeight; ++y) {
      const Cell& c = map.CellAt(x, y);
      crossable[static_cast<size_t>(Padded(x, y))] =
          c.ground >= 20 && (c.lowerSprite == kNoSprite || (c.lowerGroup & 0x0F) == kGroupMonsters);
    }
  }
  return crossable;
}

// Cells a castle's heroes reach over land: from its ground area across empty cells and monsters.
void FillReach(const std::vector<uint8_t>& crossable, CastleSite& site) {
  std::vector<uint8_t> reach(kPaddedCells, 0);
  std::vector<int> queue;
  queue.reserve(kCellCount);
  for (int x = site.x - 2; x <= site.x + 2; ++x) {
    for (int y = site.y - 2; y <= site.y + 1; ++y) {
      if (!InsideMap(x, y)) continue;
      reach[static_cast<size_t>(Padded(x, y))] = 1;
      queue.push_back(Padded(x, y));
    }
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    for (const int step : {-kPaddedHeight, kPaddedHeight, -1, 1}) {
      const size_t next = static_cast<size_t>(queue[head] + step);
      if (reach[next] || !crossable[next]) continue;
      reach[next] = 1;
      queue.push_back(static_cast<int>(next));
    }
  }
  site.reach.assign(kCellCount, 0);
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y)
      site.reach[static_cast<size_t>(CellIndex(x, y))] = reach[static_cast<size_t>(Padded(x, y))];
}

// Clears a corridor from castle c towards castle e, ending at e or at water.
void DigCorridor(MapModel& map, CastleSite& c, CastleSite& e) {
  const int x = c.x, y = c.y, qx = e.x, qy = e.y;
  int cx, cy, tx, ty;
  if (qx < x && qy < y) {
    cx = x - 2, cy = y - 2, tx = qx + 1, ty = qy + 1;
  } else if (qx < x) {
    cx = x + 1, cy = y + 1, tx = qx + 1, ty = qy - 2;
  } else if (qy < y) {
    cx = x + 1, cy = y - 2, tx = qx + 1, ty = qy + 1;
  } else {
    cx = x + 1, cy = y + 1, tx = qx - 1, ty = qy - 2;
  }
  for (bool going = true; going;) {
    if (cx == tx && cy == ty) going = false;
    int dx = Sign(tx - cx), dy = Sign(ty - cy);
    if (dx != 0 && Land(map, cx + dx, cy)) {
      dy = 0;
    } else if (dy != 0 && Land(map, cx, cy + dy)) {
      dx = 0;
    } else {
      going = false;
      c.linked = e.linked = true;
    }
    if (going && Land(map, cx + dx, cy + dy)) {
      cx += dx;
      cy += dy;
      RemoveObjects(map, cx, cy, 1, 1, kEraseCorridor, false);
    }
  }
}

}  // namespace

// A gate cell for the castle: far from it and from other gates while the tries last, within its
// reach, and in the end any cell.
void PlaceGate(Generator& g, int castleX, int castleY, const std::vector<uint8_t>& reach) {
  MapModel& map = g.map;
  std::vector<std::array<int, 2>> gates;
  // Row by row: the gates near a cell draw in this order.
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x)
      if (map.CellAt(x, y).primaryType == Entrance(TYPE_GATE)) gates.push_back({x, y});
  int x = 0, y = 0;
  for (int counter = 20000;;) {
    const int old = counter--;
    x = RandomInt(g.random, 0, kMapWidth - 1);
    y = RandomInt(g.random, 0, kMapHeight - 1);
    if (old < 0) break;
    if (reach.size() != static_cast<size_t>(kCellCount) || !reach[static_cast<size_t>(CellIndex(x, y))])
      continue;
    const int d = std::abs(x - castleX) + std::abs(y - castleY);
    if (counter >= 10000 && !(RandomInt(g.random, 0, 100) < d)) continue;
    bool rejected = false;
    if (counter > 10000) {
      for (const auto& gate : gates) {
        const int d2 = std::abs(x - gate[0]) + std::abs(y - gate[1]);
        if (d2 < 40 && RandomInt(g.random, 0, 100) > d2) {
          rejected = true;
          break;
        }
      }
    }
    if (!rejected) break;
  }
  RemoveObjects(map, x, y, 1, 1, kEraseAll, true);
  const int cls = ClassAt(map, x, y);
  const char* name = cls == TERRAIN_DESERT ? "dtgate" : cls == TERRAIN_SNOW ? "stgate" : "xtgate";
  if (const ObjectRecord* gate = LastRecordNamed(name)) g.Place(*gate, x, y);
}

// Counted as the map's check counts them: every cell of the gate type (a gate is one cell).
void RemoveLoneGate(MapModel& map) {
  int gates = 0, gx = 0, gy = 0;
  for (int x = 0; x < kMapWidth; ++x) {
    for (int y = 0; y < kMapHeight; ++y) {
      if (TypeOf(map.CellAt(x, y).primaryType) != TYPE_GATE) continue;
      ++gates;
      gx = x;
      gy = y;
    }
  }
  if (gates == 1) RemoveObjects(map, gx, gy, 1, 1, kEraseAll, true);
}

bool PlaceCastles(Generator& g) {
  MapModel& map = g.map;
  std::vector<uint8_t> labels;
  std::vector<int> counts;
  const int islands = LabelIslands(map, labels, counts);

  std::vector<int> ranking;
  for (int label = 1; label <= islands; ++label) ranking.push_back(label);
  std::stable_sort(ranking.begin(), ranking.end(), [&](int a, int b) {
    return counts[static_cast<size_t>(a)] > counts[static_cast<size_t>(b)];
  });
  double share[4] = {0, 0, 0, 0};
  int rankLabel[4] = {0, 0, 0, 0};
  for (int r = 0; r < 4 && r < islands; ++r) {
    rankLabel[r] = ranking[static_cast<size_t>(r)];
    if (g.landCount > 0)
      share[r] = static_cast<double>(counts[static_cast<size_t>(rankLabel[r])]) / g.landCount * 100;
  }
  const double p1 = share[0], p2 = share[1], p3 = share[2], p4 = share[3];
  int mode = 1;
  if (p1 > 80 || (p1 > 40 && p2 < 15))
    mode = 1;
  else if (p1 < 55 && p2 > 25)
    mode = 2;
  else if (p1 < 50 && p2 > 15 && p3 > 15 && p4 > 15)
    mode = 4;
  else if (p1 < 30 && p2 > 8 && p3 > 8 && p4 > 8)
    mode = 4;

  std::array<CastleSite, kCastles> sites;
  for (int c = 0; c < kCastles; ++c)
    sites[static_cast<size_t>(c)].island = rankLabel[mode == 1 ? 0 : mode == 2 ? c / 2 : c];

  g.Progress("Генерация карты - размещаю замки..."_cp);
  const ObjectRecord* castle = LastRecordNamed("xcast");
  for (int c = 0; c < kCastles; ++c) {
    CastleSite& site = sites[static_cast<size_t>(c)];
    const std::vector<EntranceSpot> entrances = TownEntrances(map);
    // Cells of the island in every 4 x 3 window, by sums over the rectangles from the corner.
    std::vector<int> below((kMapWidth + 1) * (kMapHeight + 1), 0);
    auto sum = [&](int x, int y) -> int& { return below[static_cast<size_t>(x * (kMapHeight + 1) + y)]; };
    for (int x = 0; x < kMapWidth; ++x)
      for (int y = 0; y < kMapHeight; ++y)
        sum(x + 1, y + 1) = sum(x, y + 1) + sum(x + 1, y) - sum(x, y) +
                            (labels[static_cast<size_t>(CellIndex(x, y))] == site.island);
    int best = 0, bx = -1, by = -1;
    for (int x = 2; x <= 68 && site.island; ++x) {
      for (int y = 4; y <= 68; ++y) {
        if (labels[static_cast<size_t>(CellIndex(x, y))] != site.island) continue;
        int score = RandomInt(g.random, 1000, 1200);
        // A shore to the lower left makes room for the harbour.
        if (!IsLand(map, x - 1, y + 1))
          score += mode == 1 ? islands * 50 + 100 : 1000;
        else if (!IsLand(map, x - 2, y + 2))
          score += mode == 1 ? islands * 40 + 100 : 1000;
        // 50 for each cell of the island among x - 2..x + 1 by y - 2..y.
        score += 50 * (sum(x + 2, y + 1) - sum(x - 2, y + 1) - sum(x + 2, y - 2) + sum(x - 2, y - 2));
        if (score > best) {
          for (const EntranceSpot& e : entrances) {
            const int d = std::abs(e.x - x) + std::abs(e.y - y);
            if (e.castle)
              score -= d < 10 ? 3000 : d < 40 ? (40 - d) * 15 : 0;
            else
              score -= d < 8 ? 3000 : d < 40 ? (40 - d) * 7 : 0;
          }
        }
        if (score > best) {
          best = score;
          bx = x;
          by = y;
        }
      }
    }
    if (bx < 0) {
      // No site left on the island: this attempt cannot give four castles.
      if (g.complain) g.complain("Невозможно установить замки"_cp);
      return false;
    }
    site.x = bx;
    site.y = by;
    const int k = ClassAt(map, bx, by);
    RemoveObjects(map, bx - 2, by - 2, 5, 4, kEraseAll, true);
    for (int x = bx - 2; x <= bx + 2; ++x)
      for (int y = by - 2; y <= by + 1; ++y) map.CellAt(x, y).ground = static_cast<uint8_t>(k * 20);
    if (castle) g.Place(*castle, bx - 2, by);
    if (mode != 1 || !IsLand(map, bx - 2, by + 2)) ClearRegion(map, g.random, bx - 2, by + 1, 2, 2);
    for (int e = 0; e < c; ++e) {
      CastleSite& earlier = sites[static_cast<size_t>(e)];
      if (earlier.island == site.island) DigCorridor(map, site, earlier);
    }
  }

  if (RandomInt(g.random, 0, 100) < 50) sites[0].randomGate = sites[1].randomGate = true;
  if (RandomInt(g.random, 0, 100) < 50) sites[2].randomGate = true;
  if (RandomInt(g.random, 0, 100) < 50) sites[3].randomGate = true;

  bool anyGate = false;
  for (const CastleSite& s : sites) anyGate = anyGate || s.linked || s.randomGate;
  if (!anyGate) return true;

  g.Progress("Генерация карты - соединяю замки..."_cp);
  const std::vector<uint8_t> crossable = Crossable(map);
  for (CastleSite& s : sites) {
    s.linked = false;
    FillReach(crossable, s);
  }
  for (int c = 1; c < kCastles; ++c) {
    for (int e = 0; e < c; ++e) {
      CastleSite& a = sites[static_cast<size_t>(c)];
      CastleSite& b = sites[static_cast<size_t>(e)];
      if (a.island != b.island) continue;
      bool meet = false;
      for (int i = 0; i < kCellCount && !meet; ++i)
        meet = a.reach[static_cast<size_t>(i)] && b.reach[static_cast<size_t>(i)];
      if (!meet) a.linked = b.linked = true;
    }
  }
  for (const CastleSite& s : sites)
    if (s.linked || s.randomGate) PlaceGate(g, s.x, s.y, s.reach);
  return true;
}

}  // namespace randmap
