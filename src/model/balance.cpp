/*
 * Rates how well each castle is placed by breadth-first walks over land from its entrance. The map
 * is first reduced to a pass grid, which depends on the map alone, so one grid serves the walks of
 * all castles. A walk yields steps per cell; the entrances among them are sorted by distance and
 * dealt out to the kinds, and the nearest of each kind add up to the castle's cost. Misses needs
 * such finished figures, taken from the same state of the map, and runs a second search that
 * passes through most objects to find what stands in the way.
 */
#include "model/balance.h"

#include <algorithm>

#include "model/object_type.h"
#include "model/map_tables.h"

namespace balance {

namespace {

// Treasure the type list names no constant for.
constexpr ObjectType kChest = static_cast<ObjectType>(0x06);
constexpr ObjectType kLamp = static_cast<ObjectType>(0x0B);
constexpr ObjectType kResourcePile = static_cast<ObjectType>(0x1D);
constexpr ObjectType kRandomResource = static_cast<ObjectType>(0x3E);

// Distances of the nearest kNearest, filled up with kUnreached.
struct Nearest {
  std::array<int, kNearest> steps;
  int found = 0;

  Nearest() { steps.fill(kUnreached); }
  void Add(int d) {
    // Relies on the caller adding in ascending order; a fourth distance is dropped, not compared.
    if (found == kNearest) return;  // reached in order of distance: the first ones are the nearest
    steps[static_cast<size_t>(found++)] = d;
  }
};

// kUnreached is -1, so it has to be tested before the minimum, or an unreached kind would lower
// the cost instead of raising it.
int Capped(int d) { return d == kUnreached ? kFarSteps : std::min(d, kFarSteps); }

}  // namespace

int WorksKind(const MapModel& map, int x, int y) {
  const uint8_t type = map.CellAt(x, y).primaryType;
  if (type == Entrance(TYPE_SAWMILL)) return 0;
  if (type == Entrance(TYPE_ALCHEMIST)) return 1;
  // The resource marker of a mine is read from the cell to the right of its entrance, so an
  // entrance in the last column has none to read.
  if (type != Entrance(TYPE_MINE) || x + 1 >= kMapWidth) return -1;
  const Cell& marker = map.CellAt(x + 1, y);
  // A markerSprite of 8 gives 2 + 8 % 5 = 5; the remainder keeps the result within 2..6.
  return marker.flags & CELL_MARKER ? 2 + marker.markerSprite % 5 : -1;
}

bool IsTreasureEntrance(const Cell& cell) {
  switch (cell.primaryType) {
    case Entrance(kChest):
    case Entrance(TYPE_FIRE):
    case Entrance(kLamp):
    case Entrance(kResourcePile):
    case Entrance(kRandomResource):
    case Entrance(TYPE_ARTIFACT):
    case Entrance(TYPE_RANDOM_ARTIFACT):
      return true;
    default:
      return false;
  }
}

// Ground below 20 is water. Shore marks must pass as free land, or saving a map would change its
// distances.
bool Walkable(const MapModel& map, int x, int y) {
  const Cell& c = map.CellAt(x, y);
  if (c.ground < 20 || c.lowerSprite != kNoSprite) return false;
  const ObjectType type = TypeOf(c.primaryType);
  return type == TYPE_NONE || type == TYPE_SHORE;
}

namespace {

// What every cell is to a walker, on a grid with a border of cells kept off so that a walk needs no
// bounds checks: 0 kept off, 1 walked on, 2 visited (an entrance on land).
constexpr int kPadded = kMapHeight + 2;
using PassGrid = std::array<uint8_t, (kMapWidth + 2) * kPadded>;

void FillPass(const MapModel& map, PassGrid& pass) {
  pass.fill(0);
  for (int cx = 0; cx < kMapWidth; ++cx)
    for (int cy = 0; cy < kMapHeight; ++cy) {
      const Cell& c = map.CellAt(cx, cy);
      // The offset of one in both directions leaves the border at 0. Walkable is asked first, so 2
      // is left for entrances a walk may reach but not cross.
      pass[static_cast<size_t>((cx + 1) * kPadded + cy + 1)] =
          Walkable(map, cx, cy) ? 1 : (c.primaryType & kActionBit) && c.ground >= 20 ? 2 : 0;
    }
}

// Breadth-first search, so the first distance a cell gets is its shortest. The start is queued
// without a look at its pass value, because a castle's entrance is itself not walkable.
std::array<int16_t, kCellCount> Walk(const PassGrid& pass, int x, int y) {
  std::array<int16_t, kCellCount> steps;
  steps.fill(static_cast<int16_t>(kUnreached));
  if (!InsideMap(x, y)) return steps;
  std::array<int16_t, kCellCount> queue;
  int head = 0, tail = 0;
  steps[static_cast<size_t>(CellIndex(x, y))] = 0;
  queue[static_cast<size_t>(tail++)] = static_cast<int16_t>(CellIndex(x, y));
  while (head < tail) {
    const int at = queue[static_cast<size_t>(head++)];
    // Cell indices run down the columns: a step left or right is kMapHeight apart, a step up or
    // down is 1.
    const int cx = at / kMapHeight, cy = at % kMapHeight;
    const int padded = (cx + 1) * kPadded + cy + 1;
    const int16_t next = static_cast<int16_t>(steps[static_cast<size_t>(at)] + 1);
    // Left, right, up, down: the order the distances were always found in.
    static constexpr int kPaddedStep[4] = {-kPadded, kPadded, -1, 1}, kStep[4] = {-kMapHeight, kMapHeight, -1, 1};
    for (int d = 0; d < 4; ++d) {
      // The padded grid is read before n is used: a neighbour beyond the edge hits the border's 0
      // and is skipped, so n stays inside the map.
      const uint8_t p = pass[static_cast<size_t>(padded + kPaddedStep[d])];
      if (!p) continue;
      const size_t n = static_cast<size_t>(at + kStep[d]);
      // Cells are marked when found, not when taken from the queue, so none is queued twice and
      // kCellCount places are enough.
      if (steps[n] != kUnreached) continue;
      steps[n] = next;
      if (p == 1) queue[static_cast<size_t>(tail++)] = static_cast<int16_t>(n);  // entrances are visited only
    }
  }
  return steps;
}

CastleBalance MeasureWith(const MapModel& map, const PassGrid& pass, int x, int y);

}  // namespace

std::array<int16_t, kCellCount> WalkingDistances(const MapModel& map, int x, int y) {
  PassGrid pass;
  FillPass(map, pass);
  return Walk(pass, x, y);
}

CastleBalance MeasureCastle(const MapModel& map, int x, int y) {
  PassGrid pass;
  FillPass(map, pass);
  return MeasureWith(map, pass, x, y);
}

namespace {

CastleBalance MeasureWith(const MapModel& map, const PassGrid& pass, int x, int y) {
  CastleBalance castle;
  castle.x = x;
  castle.y = y;
  {
    const std::array<int16_t, kCellCount> steps = Walk(pass, castle.x, castle.y);
    // Entrances by distance, then by cell, so the nearest come first.
    std::vector<std::pair<int, int>> reached;
    for (int i = 0; i < kCellCount; ++i)
      if (steps[static_cast<size_t>(i)] > 0 && (map.grid.cells[static_cast<size_t>(i)].primaryType & kActionBit))
        reached.emplace_back(steps[static_cast<size_t>(i)], i);
    std::sort(reached.begin(), reached.end());
    std::array<Nearest, kWorksKinds> works;
    Nearest towns, treasure, obelisks;
    for (auto [d, i] : reached) {
      const Cell& c = map.grid.cells[static_cast<size_t>(i)];
      const int kind = WorksKind(map, i / kMapHeight, i % kMapHeight);
      if (kind >= 0) works[static_cast<size_t>(kind)].Add(d);
      if (IsTownEntrance(c)) towns.Add(d);
      if (IsTreasureEntrance(c)) treasure.Add(d);
      if (c.primaryType == Entrance(TYPE_OBELISK)) obelisks.Add(d);
      // Counts entrances of every type, also those that belong to none of the measured kinds.
      if (d <= kNearbySteps) ++castle.nearbyObjects;
    }
    castle.cost = 0;
    for (int k = 0; k < kWorksKinds; ++k) {
      castle.works[static_cast<size_t>(k)] = works[static_cast<size_t>(k)].steps;
      // An unreached kind adds kFarSteps, the same as one that far away or farther.
      castle.cost += Capped(castle.works[static_cast<size_t>(k)][0]);
    }
    castle.towns = towns.steps;
    castle.treasure = treasure.steps;
    castle.obelisks = obelisks.steps;
    castle.cost += Capped(castle.towns[0]) + Capped(castle.treasure[0]) + Capped(castle.obelisks[0]);
  }
  return castle;
}

}  // namespace

MapBalance MeasureBalance(const MapModel& map) {
  MapBalance result;
  PassGrid pass;
  FillPass(map, pass);
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x)
      if (IsCastleEntrance(map.CellAt(x, y))) result.castles.push_back(MeasureWith(map, pass, x, y));
  // With costs 150 and 200 the spread is 50 / 200 = 0.25 and the fairness 0.75.
  if (result.castles.size() >= 2) {
    int best = result.castles[0].cost, worst = best;
    for (const CastleBalance& c : result.castles) {
      best = std::min(best, c.cost);
      worst = std::max(worst, c.cost);
    }
    result.spread = worst > 0 ? static_cast<double>(worst - best) / worst : 0;
  }
  result.fairness = 1 - result.spread;
  return result;
}

namespace {

constexpr int kGroupTownsPicture = 10;  // the sprite group of towns and castles

// The kind of an entrance cell on land, or -1.
int KindOf(const MapModel& map, int i) {
  const Cell& c = map.grid.cells[static_cast<size_t>(i)];
  if (!(c.primaryType & kActionBit) || c.ground < 20) return -1;
  const int works = WorksKind(map, i / kMapHeight, i % kMapHeight);
  if (works >= 0) return works;
  if (IsTownEntrance(c)) return kTownsKind;
  if (IsTreasureEntrance(c)) return kTreasureKind;
  if (c.primaryType == Entrance(TYPE_OBELISK)) return kObelisksKind;
  return -1;
}

}  // namespace

std::vector<Miss> Misses(const MapModel& map, const CastleBalance& castle) {
  std::vector<Miss> misses;
  for (int k = 0; k < kKinds; ++k) {
    const int nearest = k < kWorksKinds  ? castle.works[static_cast<size_t>(k)][0]
                        : k == kTownsKind ? castle.towns[0]
                        : k == kTreasureKind ? castle.treasure[0]
                                             : castle.obelisks[0];
    if (nearest == kUnreached) misses.push_back({k, -1, -1, false});
  }
  // An empty list needs no search, and a castle outside the map has no start cell; its misses go
  // back with onMap still false.
  if (misses.empty() || !InsideMap(castle.x, castle.y)) return misses;
  for (int i = 0; i < kCellCount; ++i) {
    const int kind = KindOf(map, i);
    // KindOf gives -1 for cells of no kind, which matches no miss.
    for (Miss& m : misses) m.onMap = m.onMap || m.kind == kind;
  }
  // Every land cell by its distance over land, objects but buildings ignored, with the cell it is
  // reached from.
  std::vector<int> parent(kCellCount, -2), order;
  // In parent, -2 means not reached and -1 marks the start; other values are the cell before. The
  // order list is both the queue and the record of cells by distance, so it is walked by index
  // while it grows.
  order.reserve(kCellCount);
  const int start = CellIndex(castle.x, castle.y);
  parent[static_cast<size_t>(start)] = -1;
  order.push_back(start);
  for (size_t head = 0; head < order.size(); ++head) {
    const int at = order[head];
    static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
    for (int d = 0; d < 4; ++d) {
      const int nx = at / kMapHeight + kDx[d], ny = at % kMapHeight + kDy[d];
      if (!InsideMap(nx, ny) || map.CellAt(nx, ny).ground < 20) continue;
      // A way leaves a castle by its gate: the walls of towns and castles are no way.
      const Cell& c = map.CellAt(nx, ny);
      const ObjectType type = TypeOf(c.primaryType);
      const bool wall = (c.lowerGroup & 0x0F) == kGroupTownsPicture || (c.upperGroup & 0x0F) == kGroupTownsPicture ||
                        type == TYPE_TOWN || type == TYPE_RANDOM_TOWN || type == TYPE_RANDOM_CASTLE;
      // Only the entrance cells of towns and castles let the way through.
      if (wall && !(c.primaryType & kActionBit)) continue;
      const size_t n = static_cast<size_t>(CellIndex(nx, ny));
      if (parent[n] != -2) continue;
      parent[n] = at;
      order.push_back(static_cast<int>(n));
    }
  }
  for (Miss& m : misses) {
    int goal = -1;
    for (size_t i = 1; i < order.size() && goal < 0; ++i)
      if (KindOf(map, order[i]) == m.kind) goal = order[i];
    // No way over land leads to the kind, so x and y stay -1, even if onMap is true.
    if (goal < 0) continue;
    // The way from the castle: the blocked cell nearest to it, the goal itself left out.
    for (int at = parent[static_cast<size_t>(goal)]; at >= 0 && at != start; at = parent[static_cast<size_t>(at)]) {
      // The loop runs from the goal back to the castle and overwrites its find: with blocked cells
      // 2 and 5 steps out, 5 is stored first, then 2 replaces it. Entrances on the way count as
      // blocked too, as Walk does not cross them.
      if (Walkable(map, at / kMapHeight, at % kMapHeight)) continue;
      m.x = at / kMapHeight;
      m.y = at % kMapHeight;
    }
  }
  return misses;
}

}  // namespace balance
