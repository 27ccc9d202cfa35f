// How fair a map is to its castles: for each castle the walking distance to the nearest mines of
// every kind, towns, treasure and obelisks, the objects close by, and one figure for the spread
// between the best and the worst placed castle. Works on any map, generated or made by hand.
//
// A hero walks from cell to cell left, right, up or down over land. Every cell an object occupies
// is in the way (mountains, trees, scenery, monsters, buildings, the upper rows of mines); a hero
// steps onto an object's entrance cell to visit it but does not walk on through it. Water is never
// walked. The shore marks a save leaves on coastal land are no object.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/map_model.h"

namespace balance {

// Works kinds: 0 sawmill, 1 alchemist's lab, 2..6 mines by their resource marker (rovr-02..06).
constexpr int kWorksKinds = 7;
// How many of the nearest of each kind are measured.
constexpr int kNearest = 3;
// Objects within this many steps count as close by.
constexpr int kNearbySteps = 10;
// No path: the distances hold this.
constexpr int kUnreached = -1;
// The longest distance the spread counts; unreached places count as this far too.
constexpr int kFarSteps = 2 * kMapWidth;

// The works kind of an entrance cell (see kWorksKinds), or -1: not a works entrance, a mine
// without its marker, a random mine.
int WorksKind(const MapModel& map, int x, int y);
// Entrance of a chest, campfire, lamp, resource pile or artifact (random ones included).
bool IsTreasureEntrance(const Cell& cell);
// Land that no object occupies.
bool Walkable(const MapModel& map, int x, int y);

// Steps from (x, y) to every cell (index CellIndex), kUnreached where no walk leads. The start
// cell is 0 whatever stands on it; entrance cells reached get their distance and end the walk.
std::array<int16_t, kCellCount> WalkingDistances(const MapModel& map, int x, int y);

struct CastleBalance {
  int x = 0, y = 0;  // the castle's entrance cell
  // Steps to the nearest, second and third nearest; kUnreached when there are fewer.
  std::array<std::array<int, kNearest>, kWorksKinds> works{};
  std::array<int, kNearest> towns{}, treasure{}, obelisks{};
  int nearbyObjects = 0;  // entrances within kNearbySteps, the castle's own not counted
  // The sum over the seven works kinds, towns, treasure and obelisks of the steps to the nearest
  // one, each capped at kFarSteps (also for none reached): lower is better.
  int cost = 0;
};

struct MapBalance {
  std::vector<CastleBalance> castles;  // row by row, in the order of their entrance cells
  // (worst cost - best cost) / worst cost: 0 when every castle is as well placed as the others,
  // towards 1 the further the worst one is behind. 0 with fewer than two castles.
  double spread = 0;
  double fairness = 1;  // 1 - spread: 1 is fair
};

MapBalance MeasureBalance(const MapModel& map);
// The figures of the one castle whose entrance is (x, y).
CastleBalance MeasureCastle(const MapModel& map, int x, int y);

// The kinds a castle's figures speak of: 0..6 the works kinds, then these.
constexpr int kTownsKind = kWorksKinds;
constexpr int kTreasureKind = kWorksKinds + 1;
constexpr int kObelisksKind = kWorksKinds + 2;
constexpr int kKinds = kWorksKinds + 3;

// A kind a castle reaches none of, and why.
struct Miss {
  int kind = 0;
  // The first cell an object holds on the shortest way over land to the nearest one of the kind
  // (objects ignored, but the walls of towns and castles); -1 when no way over land leads to one.
  int x = -1, y = -1;
  bool onMap = false;  // one of the kind stands on the map's land
};
// Every kind the castle reaches none of, in kind order.
std::vector<Miss> Misses(const MapModel& map, const CastleBalance& castle);

}  // namespace balance
