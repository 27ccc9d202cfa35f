#include "model/randmap/playable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <queue>
#include <vector>

#include "model/balance.h"
#include "model/catalogue/catalogue.h"
#include "model/fix_terrain.h"
#include "model/map_tables.h"
#include "model/placement.h"

namespace randmap {

namespace {

constexpr uint16_t kEverything = 0xFFFF;
// Balance kinds beyond the works (0..6): towns, treasure, obelisks.
constexpr int kTownKind = balance::kWorksKinds;
constexpr int kTreasureKind = kTownKind + 1;
constexpr int kObeliskKind = kTownKind + 2;
constexpr int kKinds = kObeliskKind + 1;

// What a castle must walk to: a town, a sawmill, a mine of any resource.
enum Need { kNeedTown, kNeedSawmill, kNeedMine, kNeeds };

// How an object in the way is dealt with.
enum Hold : uint8_t {
  kFree = 0,     // walkable
  kScenery = 1,  // taken away
  kMovable = 2,  // moved aside: treasure, monsters, artifacts
  kFixed = 3,    // never crossed: water, castles, towns, works, obelisks, gates
};

// A step across a cell whose object must go costs this much more than a plain step, so a way is
// first one with the fewest removals and then the shortest of those.
constexpr int kRemovalCost = 1 << 13;
constexpr int kFillCost = 16 * kRemovalCost;
constexpr int kNoWay = 0x7FFFFFFF;

bool FixedType(ObjectType t) {
  switch (t) {
    case TYPE_TOWN: case TYPE_RANDOM_TOWN: case TYPE_RANDOM_CASTLE: case TYPE_MINE:
    case TYPE_RANDOM_MINE: case TYPE_SAWMILL: case TYPE_ALCHEMIST: case TYPE_OBELISK:
    case TYPE_GATE: case TYPE_DRAGON_CITY: case TYPE_LIGHTHOUSE: case TYPE_HERO:
      return true;
    default:
      return false;
  }
}

bool TreasureType(ObjectType t) {
  Cell c;
  c.primaryType = Entrance(t);
  return balance::IsTreasureEntrance(c);
}

bool MovableType(ObjectType t) {
  switch (t) {
    case TYPE_MONSTER: case TYPE_RANDOM_MONSTER: case TYPE_RANDOM_MONSTER_1:
    case TYPE_RANDOM_MONSTER_2: case TYPE_RANDOM_MONSTER_3: case TYPE_RANDOM_MONSTER_4:
    case TYPE_ARTIFACT: case TYPE_RANDOM_ARTIFACT:
      return true;
    default:
      return TreasureType(t);
  }
}

bool IsMonsterType(ObjectType t) {
  return t == TYPE_MONSTER || t == TYPE_RANDOM_MONSTER || (t >= TYPE_RANDOM_MONSTER_1 && t <= TYPE_RANDOM_MONSTER_4);
}

// The balance kind (0..9) of an entrance cell, or -1.
int KindAt(const MapModel& map, int x, int y) {
  const Cell& c = map.CellAt(x, y);
  if (!(c.primaryType & kActionBit)) return -1;
  const int works = balance::WorksKind(map, x, y);
  if (works >= 0) return works;
  if (IsTownEntrance(c)) return kTownKind;
  if (balance::IsTreasureEntrance(c)) return kTreasureKind;
  if (c.primaryType == Entrance(TYPE_OBELISK)) return kObeliskKind;
  return -1;
}

bool MeetsNeed(const MapModel& map, int x, int y, int need) {
  if (map.CellAt(x, y).ground < 20) return false;
  const int kind = KindAt(map, x, y);
  return need == kNeedTown ? kind == kTownKind : need == kNeedSawmill ? kind == 0 : kind >= 2 && kind <= 6;
}

// The kinds a need is met by, as the record to add for it.
int KindForNeed(int need) { return need == kNeedTown ? kTownKind : need == kNeedSawmill ? 0 : 2; }

struct Spot {
  int x, y;
};

std::vector<Spot> CastleEntrances(const MapModel& map) {
  std::vector<Spot> found;
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x)
      if (IsCastleEntrance(map.CellAt(x, y))) found.push_back({x, y});
  return found;
}

// What a record puts down: a balance kind (its record chosen by the terrain), or a given record.
struct Piece {
  int kind = -1;
  const ObjectRecord* record = nullptr;
  uint8_t count = 0;  // a monster's count
  int markerKind = 0;  // a mine's resource, 2..6
};

const ObjectRecord* RecordFor(const Piece& p, int terrain) {
  if (p.record) return p.record;
  char name[24];
  switch (p.kind) {
    case 0: return LastRecordNamed("sawmill");
    case 1: return LastWithPrefix("alch-0", terrain);
    case kTownKind: return LastRecordNamed("xtown");
    case kTreasureKind: return LastRecordNamed("chest");
    case kObeliskKind:
      std::snprintf(name, sizeof name, "obelisk%d", terrain);
      return LastRecordNamed(name);
    default:
      return p.kind >= 2 && p.kind <= 6 ? LastWithPrefix("mine-0", terrain) : nullptr;
  }
}

// The offset of a record's entrance from its anchor; {0, 0} for a record without one.
Spot EntranceOffset(const ObjectRecord& r) {
  for (int i = 0; i < kFootprintCells; ++i)
    if (r.actionMask & (1u << i)) return {FootprintCellOffset(i).dx, FootprintCellOffset(i).dy};
  return {0, 0};
}

// The record that put down the object of cell (x, y) (its lower layer, or the upper one where the
// lower is empty) and its anchor: a record of the object's group drawing the same sprites on every
// cell of the same serial, one that may stand on the anchor's terrain if there is such a one.
bool IdentifyObject(const MapModel& map, int x, int y, const ObjectRecord*& record, int& ax, int& ay) {
  const Cell& cell = map.CellAt(x, y);
  const bool upper = cell.lowerSprite == kNoSprite;
  const CellSerials& serials = map.SerialsAt(x, y);
  const uint16_t serial = upper ? serials.upperSerial : serials.lowerSerial;
  const int group = (upper ? cell.upperGroup : cell.lowerGroup) & 0x0F;
  const uint8_t sprite = upper ? cell.upperSprite : cell.lowerSprite;
  if (!serial || sprite == kNoSprite) return false;
  for (const bool terrainToo : {true, false}) {
    for (const ObjectRecord& r : Catalogue()) {
      if (r.group != group) continue;
      for (int i = 0; i < kFootprintCells; ++i) {
        if (!r.Draws(i) || ((r.upperMask >> i) & 1) != upper || r.sprites[i] != sprite) continue;
        const int cx = x - FootprintCellOffset(i).dx, cy = y - FootprintCellOffset(i).dy;
        if (terrainToo && (!InsideMap(cx, cy) || !r.AllowsTerrain(ClassAt(map, cx, cy)))) continue;
        bool all = true;
        for (int j = 0; j < kFootprintCells && all; ++j) {
          if (!r.Draws(j)) continue;
          const int px = cx + FootprintCellOffset(j).dx, py = cy + FootprintCellOffset(j).dy;
          if (!InsideMap(px, py)) continue;
          const bool up = (r.upperMask >> j) & 1;
          const Cell& o = map.CellAt(px, py);
          const CellSerials& os = map.SerialsAt(px, py);
          all = (up ? o.upperSprite : o.lowerSprite) == r.sprites[j] && (up ? os.upperSerial : os.lowerSerial) == serial;
        }
        if (all) {
          record = &r;
          ax = cx;
          ay = cy;
          return true;
        }
      }
    }
  }
  return false;
}

bool LandObjectCell(const MapModel& map, int x, int y);

// What MeetsPlayableNeeds asks, the castles' figures measured already.
bool MeetsNeeds(const MapModel& map, const balance::MapBalance& b) {
  if (b.castles.empty()) return false;
  for (const balance::CastleBalance& c : b.castles) {
    if (!InsideMap(c.x, c.y + 1) || !balance::Walkable(map, c.x, c.y + 1)) return false;
    bool mine = false;
    for (int k = 2; k <= 6; ++k) mine = mine || c.works[static_cast<size_t>(k)][0] != balance::kUnreached;
    if (!mine || c.towns[0] == balance::kUnreached || c.works[0][0] == balance::kUnreached) return false;
  }
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y)
      if (!IsLand(map, x, y) && LandObjectCell(map, x, y)) return false;
  return true;
}

// Places the record for the piece with its mine marker and its monster count; a mine whose marker
// does not fit is taken away again.
bool PutRecord(MapModel& map, const Piece& piece, const ObjectRecord& r, int ax, int ay) {
  if (PlaceObject(map, r, ax, ay) != PlaceResult::kPlaced) return false;
  const Spot off = EntranceOffset(r);
  const int ex = ax + off.x, ey = ay + off.y;
  const int mineKind = piece.kind >= 2 && piece.kind <= 6 ? piece.kind : piece.markerKind;
  if (TypeOf(r.objectType) == TYPE_MINE && mineKind >= 2) {
    char name[24];
    std::snprintf(name, sizeof name, "rovr-0%d", mineKind);
    const ObjectRecord* marker = LastRecordNamed(name);
    if (!marker || AttachMarker(map, *marker, ex + 1, ey, true) != PlaceResult::kPlaced) {
      RemoveObjects(map, ex, ey, 1, 1, kEverything, false);  // no mine without its marker
      return false;
    }
  }
  if (piece.count && InsideMap(ex, ey) && IsMonsterType(TypeOf(map.CellAt(ex, ey).primaryType)))
    map.CellAt(ex, ey).recordIndex = piece.count;
  return true;
}

class Repair {
 public:
  Repair(MapModel& map, Random& random, PlayableStats& stats)
      : map_(map), random_(random), stats_(stats), keep_(kCellCount, 0) {}

  PlayableStatus Run();
  void KeepCell(int x, int y) { keep_[static_cast<size_t>(CellIndex(x, y))] = 1; }

  // The steps of the pass, which the symmetric rebuild uses too.
  void ClassifyObjects();
  Hold HoldAt(int x, int y) const;
  // Every cell's hold, for the searches that read them many times over.
  void RefreshHolds() {
    for (int i = 0; i < kCellCount; ++i) holds_[static_cast<size_t>(i)] = HoldAt(i / kMapHeight, i % kMapHeight);
  }
  void TakeOffWater();
  void OpenGates();
  bool MeetNeeds(const Spot& castle);
  bool Reaches(const Spot& castle, int need) const;
  // When the castle walks to one meeting the need, keeps the way to the nearest; else false.
  bool KeepWalk(const Spot& castle, int need);
  void KeepWayBack(const std::array<int16_t, kCellCount>& steps, int goal, const Spot& castle);
  // Keeps the ways to the nearest place of every kind the castle walks to: what is put down for
  // it may not make it walk further to any of them.
  void KeepNearest(const Spot& castle);
  bool OpenWay(const Spot& castle, int need);
  // The cell meeting the need that Costs finds the cheapest way to, or -1.
  int CheapestGoal(const Spot& castle, int need);
  // Clears a way of fewer than `steps` steps to an object of the balance kind, taking away at most
  // `maxRemovals` objects; false when there is none.
  bool ShortenWay(const Spot& castle, int kind, int steps, int maxRemovals);
  // Clears the way Costs found to the cell: scenery goes, treasure and monsters move aside.
  void ClearWay(int goal);
  void EvenOut();
  // Lowest cost to every cell from the castle, where each object in the way counts as a removal.
  void Costs(const Spot& from);
  void ClearCell(int x, int y);
  void FillWater(int x, int y);
  void Relocate(int x, int y);
  // Puts `piece` down: near (ox, oy) when `from` is null, else where the castle walks to its
  // entrance in about `want` steps with at most `maxRemovals` objects taken away.
  // With `from`, an entrance the castle walks to in `below` steps or more is no use.
  bool PutNear(const Piece& piece, int ox, int oy, const Spot* from, int want, int maxRemovals,
               int below = kNoWay);
  bool PutDown(const Piece& piece, int ax, int ay, Spot* entrance);
  bool FootprintFits(const ObjectRecord& r, int ax, int ay, int& removals) const;
  const std::vector<int>& CostsFound() const { return cost_; }
  const std::vector<int>& Parents() const { return parent_; }
  void SetFillWater(bool on) { fillWater_ = on; }

 private:
  MapModel& map_;
  Random& random_;
  PlayableStats& stats_;
  std::vector<uint8_t> keep_;  // cells a way runs over, below a gate: nothing is put on them
  std::vector<uint8_t> holdBySerial_;
  std::vector<int> cost_, parent_;
  std::array<uint8_t, kCellCount> holds_{};
  bool terrainChanged_ = false;
  // Costs keeps what it found until the map changes.
  bool costsValid_ = false;
  Spot costsFrom_{-1, -1};
  bool costsOverWater_ = false;
  size_t costsBound_ = SIZE_MAX;
  // Costs looks no further than this many removals (but over water).
  size_t removalBound_ = SIZE_MAX;
  bool fillWater_ = false;  // ways may cross water, which is filled in
};

void Repair::ClassifyObjects() {
  costsValid_ = false;
  holdBySerial_.assign(0x10000, kScenery);
  for (int i = 0; i < kCellCount; ++i) {
    const Cell& c = map_.grid.cells[static_cast<size_t>(i)];
    const CellSerials& s = map_.grid.serials[static_cast<size_t>(i)];
    const ObjectType type = TypeOf(c.primaryType);
    if (c.lowerSprite != kNoSprite && s.lowerSerial) {
      const int group = c.lowerGroup & 0x0F;
      uint8_t hold = kScenery;
      if (group == kGroupTowns || FixedType(type) || FixedType(TypeOf(c.secondaryType)))
        hold = kFixed;
      else if (group == kGroupMonsters || group == kGroupArtifacts || MovableType(type))
        hold = kMovable;
      uint8_t& h = holdBySerial_[s.lowerSerial];
      h = std::max(h, hold);
    }
    if (c.upperSprite != kNoSprite && s.upperSerial && (c.upperGroup & 0x0F) == kGroupTowns)
      holdBySerial_[s.upperSerial] = kFixed;
  }
}

Hold Repair::HoldAt(int x, int y) const {
  const Cell& c = map_.CellAt(x, y);
  if (c.ground < 20) return kFixed;
  if (balance::Walkable(map_, x, y)) return kFree;
  const CellSerials& s = map_.SerialsAt(x, y);
  const uint16_t serial = c.lowerSprite != kNoSprite ? s.lowerSerial : s.upperSerial;
  if (serial == 0) return kFixed;
  Hold hold = static_cast<Hold>(holdBySerial_[serial]);
  // A piece hung over the cell from a building keeps it whatever stands beneath.
  if (c.upperSprite != kNoSprite && s.upperSerial && holdBySerial_[s.upperSerial] == kFixed) hold = kFixed;
  return hold;
}

void Repair::Costs(const Spot& from) {
  const size_t bound = fillWater_ ? SIZE_MAX : removalBound_;
  if (costsValid_ && costsFrom_.x == from.x && costsFrom_.y == from.y && costsOverWater_ == fillWater_ &&
      costsBound_ == bound)
    return;
  costsValid_ = true;
  costsBound_ = bound;
  costsFrom_ = from;
  costsOverWater_ = fillWater_;
  cost_.assign(kCellCount, kNoWay);
  parent_.assign(kCellCount, -1);
  RefreshHolds();
  // Costs are removals * kRemovalCost + steps and every step costs one, so the cells are taken
  // removal by removal, and within one number of removals by steps: those reached with it from
  // fewer removals (sorted), merged with those reached from its own cells (in order already).
  using Entry = std::pair<int, int>;  // steps, cell
  std::vector<std::vector<Entry>> levels(1);
  std::vector<Entry> walked;
  walked.reserve(kCellCount);
  const int start = CellIndex(from.x, from.y);
  cost_[static_cast<size_t>(start)] = 0;
  levels[0].push_back({0, start});
  for (size_t level = 0; level < levels.size() && level <= bound; ++level) {
    std::vector<Entry> seeds = std::move(levels[level]);
    std::sort(seeds.begin(), seeds.end());
    walked.clear();
    size_t si = 0, wi = 0;
    const int base = static_cast<int>(level) * kRemovalCost;
    while (si < seeds.size() || wi < walked.size()) {
      const bool seed = wi == walked.size() || (si < seeds.size() && seeds[si].first <= walked[wi].first);
      const auto [steps, at] = seed ? seeds[si++] : walked[wi++];
      if (base + steps != cost_[static_cast<size_t>(at)]) continue;
      const int x = at / kMapHeight, y = at % kMapHeight;
      // An entrance is visited, not walked through; only the castle's own is left.
      if (at != start && holds_[static_cast<size_t>(at)] == kFixed && IsLand(map_, x, y)) continue;
      static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
      for (int d = 0; d < 4; ++d) {
        const int nx = x + kDx[d], ny = y + kDy[d];
        if (!InsideMap(nx, ny)) continue;
        const size_t n = static_cast<size_t>(CellIndex(nx, ny));
        const Hold hold = static_cast<Hold>(holds_[n]);
        const Cell& cell = map_.grid.cells[n];
        const bool water = cell.ground < 20;
        if (hold == kFixed && !water && !(cell.primaryType & kActionBit)) continue;
        if (water && !fillWater_) continue;
        // Water is crossed only where no way over land leads: the cells are filled in.
        const int extra = water ? kFillCost : hold == kScenery || hold == kMovable ? kRemovalCost : 0;
        const int next = base + steps + 1 + extra;
        if (next >= cost_[n]) continue;
        cost_[n] = next;
        parent_[n] = at;
        if (extra == 0) {
          walked.push_back({steps + 1, static_cast<int>(n)});
        } else {
          const size_t to = level + static_cast<size_t>(extra / kRemovalCost);
          if (levels.size() <= to) levels.resize(to + 1);
          levels[to].push_back({steps + 1, static_cast<int>(n)});
        }
      }
    }
  }
}

void Repair::ClearCell(int x, int y) {
  const bool lower = map_.CellAt(x, y).lowerSprite != kNoSprite;
  RemoveObjects(map_, x, y, 1, 1, kEverything, !lower);
  // A piece of another object hung over the cell may still hold it.
  if (!balance::Walkable(map_, x, y)) RemoveObjects(map_, x, y, 1, 1, kEverything, true);
  ++stats_.removed;
  costsValid_ = false;
}

void Repair::FillWater(int x, int y) {
  // What stands on the water goes with it; the land takes the terrain of a land neighbour.
  if (map_.CellAt(x, y).lowerSprite != kNoSprite || map_.CellAt(x, y).upperSprite != kNoSprite) {
    RemoveObjects(map_, x, y, 1, 1, kEverything, true);
    ClassifyObjects();
  }
  int terrain = TERRAIN_GRASS;
  static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
  for (int d = 0; d < 4; ++d)
    if (InsideMap(x + kDx[d], y + kDy[d]) && IsLand(map_, x + kDx[d], y + kDy[d])) terrain = ClassAt(map_, x + kDx[d], y + kDy[d]);
  Cell& c = map_.CellAt(x, y);
  c.ground = static_cast<uint8_t>(terrain * 20);
  c.primaryType = 0;
  terrainChanged_ = true;
  ++stats_.filled;
  costsValid_ = false;
}

bool Repair::FootprintFits(const ObjectRecord& r, int ax, int ay, int& removals) const {
  removals = 0;
  for (int i = 0; i < kFootprintCells; ++i) {
    if (!r.Draws(i) && !(r.occupiedMask & (1u << i))) continue;
    const int cx = ax + FootprintCellOffset(i).dx, cy = ay + FootprintCellOffset(i).dy;
    if (!InsideMap(cx, cy) || keep_[static_cast<size_t>(CellIndex(cx, cy))]) return false;
    const Hold hold = static_cast<Hold>(holds_[static_cast<size_t>(CellIndex(cx, cy))]);
    if (hold == kFixed || hold == kMovable) return false;
    if (hold == kScenery) ++removals;
    const Cell& c = map_.CellAt(cx, cy);
    if (hold == kFree && (c.lowerSprite != kNoSprite || c.upperSprite != kNoSprite) && !(r.upperMask & (1u << i)))
      return false;
  }
  return true;
}

bool Repair::PutDown(const Piece& piece, int ax, int ay, Spot* entrance) {
  const ObjectRecord* r = RecordFor(piece, ClassAt(map_, ax, ay));
  if (!r) return false;
  // Scenery under the footprint goes first.
  for (int i = 0; i < kFootprintCells; ++i) {
    if (!r->Draws(i) && !(r->occupiedMask & (1u << i))) continue;
    const int cx = ax + FootprintCellOffset(i).dx, cy = ay + FootprintCellOffset(i).dy;
    if (InsideMap(cx, cy) && HoldAt(cx, cy) == kScenery) ClearCell(cx, cy);
  }
  if (!PutRecord(map_, piece, *r, ax, ay)) return false;
  ClassifyObjects();
  if (entrance) *entrance = {ax + EntranceOffset(*r).x, ay + EntranceOffset(*r).y};
  return true;
}

bool Repair::PutNear(const Piece& piece, int ox, int oy, const Spot* from, int want, int maxRemovals, int below) {
  if (from)
    Costs(*from);
  else
    RefreshHolds();
  // The record for each terrain, when the map-wide limits let one more of it stand.
  const ObjectRecord* records[7] = {};
  for (int t = 1; t < 7; ++t) {
    const ObjectRecord* r = RecordFor(piece, t);
    if (!r || (t > 1 && r == records[t - 1])) {
      records[t] = r;
      continue;
    }
    if (CheckPlacementLimits(map_, *r) != PlaceResult::kPlaced) continue;
    if (TypeOf(r->objectType) == TYPE_OBELISK && CountObelisks(map_) >= kMaxObelisks) continue;
    records[t] = r;
  }
  auto covers = [](const ObjectRecord& r, int ax, int ay, int x, int y) {
    for (int i = 0; i < kFootprintCells; ++i)
      if ((r.Draws(i) || (r.occupiedMask & (1u << i))) && ax + FootprintCellOffset(i).dx == x &&
          ay + FootprintCellOffset(i).dy == y)
        return true;
    return false;
  };
  long bestScore = -1;
  int bx = 0, by = 0, bestAt = -1;
  if (from && maxRemovals == 0) {
    // Over open land only: the doorsteps the castle walks to, by how far their steps are from
    // `want` (want, want + 1, want - 1, want + 2, ...); the first one a footprint fits wins.
    auto eligible = [&](int i) {
      return cost_[static_cast<size_t>(i)] < kRemovalCost && holds_[static_cast<size_t>(i)] == kFree;
    };
    // The entrance is a step beyond its doorstep: the cells by the steps to their entrance.
    std::vector<int> start(kRemovalCost + 2, 0), byStep;
    for (int i = 0; i < kCellCount; ++i)
      if (eligible(i)) ++start[static_cast<size_t>(cost_[static_cast<size_t>(i)] + 2)];
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<int> next = start;
    byStep.resize(static_cast<size_t>(start.back()));
    int maxSteps = 0;
    for (int i = 0; i < kCellCount; ++i) {
      if (!eligible(i)) continue;
      const int steps = cost_[static_cast<size_t>(i)] + 1;
      byStep[static_cast<size_t>(next[static_cast<size_t>(steps)]++)] = i;
      maxSteps = std::max(maxSteps, steps);
    }
    auto tryDoorstep = [&](int at) {
      const int nx = at / kMapHeight, ny = at % kMapHeight;
      static constexpr int kDx[4] = {0, -1, 1, 0}, kDy[4] = {1, 0, 0, -1};
      for (int d = 0; d < 4; ++d) {
        const int ex = nx - kDx[d], ey = ny - kDy[d];
        if (!InsideMap(ex, ey) || !IsLand(map_, ex, ey)) continue;
        const ObjectRecord* r = records[ClassAt(map_, ex, ey)];
        if (!r) continue;
        const Spot off = EntranceOffset(*r);
        const int ax = ex - off.x, ay = ey - off.y;
        if (!InsideMap(ax, ay) || records[ClassAt(map_, ax, ay)] != r) continue;
        int removals = 0;
        if (!FootprintFits(*r, ax, ay, removals) || removals > 0 || covers(*r, ax, ay, nx, ny)) continue;
        bool crossed = false;
        for (int w = at; w >= 0 && !crossed; w = parent_[static_cast<size_t>(w)])
          crossed = covers(*r, ax, ay, w / kMapHeight, w % kMapHeight);
        if (crossed) continue;
        bx = ax;
        by = ay;
        bestAt = at;
        bestScore = 0;
        return true;
      }
      return false;
    };
    auto tryStep = [&](int steps) {
      if (steps < 1 || steps > maxSteps || steps >= below) return false;
      for (int k = start[static_cast<size_t>(steps)]; k < start[static_cast<size_t>(steps) + 1]; ++k)
        if (tryDoorstep(byStep[static_cast<size_t>(k)])) return true;
      return false;
    };
    for (int delta = 0; delta <= maxSteps + want && bestScore < 0; ++delta)
      if (!tryStep(want + delta) && delta > 0) tryStep(want - delta);
    if (bestScore < 0) return false;
    ClearWay(bestAt);
    return PutDown(piece, bx, by, nullptr);
  }
  // Near the castle first: a walk of about `want` steps starts within that many cells of it.
  const int reach = from ? want + 12 : 24;
  const int cx = from ? from->x : ox, cy = from ? from->y : oy;
  for (int round = 0; round < (from ? 2 : 1) && bestScore < 0; ++round) {
    for (int ax = 0; ax < kMapWidth; ++ax) {
      for (int ay = 0; ay < kMapHeight; ++ay) {
        const int far = std::abs(ax - cx) + std::abs(ay - cy);
        if (round == 0 ? far > reach : far <= reach) continue;
        if (!IsLand(map_, ax, ay)) continue;
        const ObjectRecord* r = records[ClassAt(map_, ax, ay)];
        if (!r) continue;
        const Spot off = EntranceOffset(*r);
        const int ex = ax + off.x, ey = ay + off.y;
        if (!InsideMap(ex, ey) || !IsLand(map_, ex, ey)) continue;
        // The entrance is stepped on from a free neighbour outside the footprint: below it, as a
        // building's door faces, or beside it; the way there must not run under the footprint. The
        // sides are scored first, so the footprint is looked at only where it could do better.
        static constexpr int kDx[4] = {0, -1, 1, 0}, kDy[4] = {1, 0, 0, -1};
        int removals = -1;
        for (int d = 0; d < 4; ++d) {
          const int nx = ex + kDx[d], ny = ey + kDy[d];
          if (!InsideMap(nx, ny) || holds_[static_cast<size_t>(CellIndex(nx, ny))] != kFree) continue;
          const int at = CellIndex(nx, ny);
          long score;
          int wayRemovals = 0;
          if (from) {
            const int c = cost_[static_cast<size_t>(at)];
            if (c == kNoWay || c / kRemovalCost > maxRemovals) continue;
            const int steps = c % kRemovalCost + 1;
            if (steps >= below) continue;
            wayRemovals = c / kRemovalCost;
            score = static_cast<long>(wayRemovals) * 100000 + std::abs(steps - want) * 4 + (steps < want ? 1 : 0);
          } else {
            score = std::abs(ax - ox) + std::abs(ay - oy);
          }
          if (bestScore >= 0 && score >= bestScore) continue;
          if (removals < 0 && (!FootprintFits(*r, ax, ay, removals) || removals > maxRemovals)) {
            removals = -1;
            break;
          }
          score += static_cast<long>(removals) * 100000;
          if (wayRemovals + removals > maxRemovals || (bestScore >= 0 && score >= bestScore) || covers(*r, ax, ay, nx, ny))
            continue;
          bool crossed = false;
          for (int w = from ? at : -1; w >= 0 && !crossed; w = parent_[static_cast<size_t>(w)])
            crossed = covers(*r, ax, ay, w / kMapHeight, w % kMapHeight);
          if (crossed) continue;
          bestScore = score;
          bx = ax;
          by = ay;
          bestAt = at;
        }
      }
    }
  }
  if (bestScore < 0) return false;
  if (from) ClearWay(bestAt);  // the way to the chosen entrance, then the piece
  return PutDown(piece, bx, by, nullptr);
}

void Repair::Relocate(int x, int y) {
  const Cell cell = map_.CellAt(x, y);
  const bool upper = cell.lowerSprite == kNoSprite;
  const CellSerials serials = map_.SerialsAt(x, y);
  const uint16_t serial = upper ? serials.upperSerial : serials.lowerSerial;
  // Which record made the object, and where its anchor is.
  Piece piece;
  int ax = x, ay = y;
  // Cells of the object: its entrance tells a balance kind apart.
  for (int i = 0; i < kCellCount; ++i) {
    const CellSerials& s = map_.grid.serials[static_cast<size_t>(i)];
    if ((upper ? s.upperSerial : s.lowerSerial) != serial) continue;
    const int kind = KindAt(map_, i / kMapHeight, i % kMapHeight);
    if (kind >= 0 && kind != kTreasureKind) piece.kind = kind;
    const Cell& c = map_.grid.cells[static_cast<size_t>(i)];
    if (IsMonsterType(TypeOf(c.primaryType)) && (c.primaryType & kActionBit)) piece.count = c.recordIndex;
  }
  if (piece.kind < 0) IdentifyObject(map_, x, y, piece.record, ax, ay);
  RemoveObjects(map_, x, y, 1, 1, kEverything, upper);
  ++stats_.moved;
  ClassifyObjects();
  if (piece.kind < 0 && !piece.record) return;  // nothing known to put back: it stays away
  PutNear(piece, ax, ay, nullptr, 0, 0);
}

bool LandObjectCell(const MapModel& map, int x, int y) {
  const Cell& c = map.CellAt(x, y);
  if (c.lowerSprite == kNoSprite) return false;
  const ObjectType type = TypeOf(c.primaryType);
  const int group = c.lowerGroup & 0x0F;
  return group == kGroupTowns || group == kGroupArtifacts || type == TYPE_MINE || type == TYPE_SAWMILL ||
         type == TYPE_ALCHEMIST || type == TYPE_OBELISK || TreasureType(type);
}

void Repair::TakeOffWater() {
  for (int i = 0; i < kCellCount; ++i) {
    const int x = i / kMapHeight, y = i % kMapHeight;
    if (IsLand(map_, x, y) || !LandObjectCell(map_, x, y)) continue;
    const uint16_t serial = map_.SerialsAt(x, y).lowerSerial;
    bool castle = false;
    for (int j = 0; j < kCellCount; ++j)
      castle = castle || (map_.grid.serials[static_cast<size_t>(j)].lowerSerial == serial &&
                          IsCastleEntrance(map_.grid.cells[static_cast<size_t>(j)]));
    if (castle && serial) {
      // A castle stays where it is: the land comes back under it.
      for (int j = 0; j < kCellCount; ++j)
        if (map_.grid.serials[static_cast<size_t>(j)].lowerSerial == serial && map_.grid.cells[static_cast<size_t>(j)].ground < 20) {
          map_.grid.cells[static_cast<size_t>(j)].ground = TERRAIN_GRASS * 20;
          terrainChanged_ = true;
        }
      continue;
    }
    Relocate(x, y);
  }
}

void Repair::OpenGates() {
  for (const Spot& c : CastleEntrances(map_)) {
    const int x = c.x, y = c.y + 1;
    if (!InsideMap(x, y)) continue;
    KeepCell(c.x, c.y);
    KeepCell(x, y);
    if (!IsLand(map_, x, y)) {
      map_.CellAt(x, y).ground = static_cast<uint8_t>(std::max(ClassAt(map_, c.x, c.y), 1) * 20);
      terrainChanged_ = true;
    }
    const Hold hold = HoldAt(x, y);
    if (hold == kScenery) ClearCell(x, y);
    else if (hold != kFree) Relocate(x, y);
    // A building that would not move takes the last way out.
    if (HoldAt(x, y) != kFree) {
      RemoveObjects(map_, x, y, 1, 1, kEverything, true);
      ClassifyObjects();
    }
  }
}

void Repair::ClearWay(int goal) {
  std::vector<int> way;
  for (int at = goal; at >= 0; at = parent_[static_cast<size_t>(at)]) way.push_back(at);
  for (int cell : way) keep_[static_cast<size_t>(cell)] = 1;
  for (int cell : way) {
    const int x = cell / kMapHeight, y = cell % kMapHeight;
    if (!IsLand(map_, x, y)) FillWater(x, y);
    if (HoldAt(x, y) == kScenery) ClearCell(x, y);
  }
  for (int cell : way) {
    const int x = cell / kMapHeight, y = cell % kMapHeight;
    if (HoldAt(x, y) == kMovable) Relocate(x, y);
  }
  // Pieces of objects hung over a cell of the way from elsewhere go too, whatever they are.
  for (size_t i = 1; i + 1 < way.size(); ++i) {
    const int x = way[i] / kMapHeight, y = way[i] % kMapHeight;
    for (int tries = 0; tries < 3 && !balance::Walkable(map_, x, y); ++tries) ClearCell(x, y);
  }
}

bool Repair::KeepWalk(const Spot& castle, int need) {
  const std::array<int16_t, kCellCount> steps = balance::WalkingDistances(map_, castle.x, castle.y);
  int goal = -1;
  for (int i = 0; i < kCellCount; ++i)
    if (steps[static_cast<size_t>(i)] > 0 && MeetsNeed(map_, i / kMapHeight, i % kMapHeight, need) &&
        (goal < 0 || steps[static_cast<size_t>(i)] < steps[static_cast<size_t>(goal)]))
      goal = i;
  if (goal < 0) return false;
  KeepWayBack(steps, goal, castle);
  return true;
}

void Repair::KeepWayBack(const std::array<int16_t, kCellCount>& steps, int goal, const Spot& castle) {
  // Back along cells one step nearer each, walked on, to the castle.
  for (int at = goal; at >= 0 && steps[static_cast<size_t>(at)] > 0;) {
    keep_[static_cast<size_t>(at)] = 1;
    const int x = at / kMapHeight, y = at % kMapHeight;
    static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
    int back = -1;
    for (int d = 0; d < 4 && back < 0; ++d) {
      const int nx = x + kDx[d], ny = y + kDy[d];
      if (!InsideMap(nx, ny) || steps[static_cast<size_t>(CellIndex(nx, ny))] != steps[static_cast<size_t>(at)] - 1) continue;
      if (steps[static_cast<size_t>(CellIndex(nx, ny))] == 0 || balance::Walkable(map_, nx, ny)) back = CellIndex(nx, ny);
    }
    at = back;
  }
  keep_[static_cast<size_t>(CellIndex(castle.x, castle.y))] = 1;
}

void Repair::KeepNearest(const Spot& castle) {
  const std::array<int16_t, kCellCount> steps = balance::WalkingDistances(map_, castle.x, castle.y);
  std::array<int, kKinds> nearest;
  nearest.fill(-1);
  for (int i = 0; i < kCellCount; ++i) {
    if (steps[static_cast<size_t>(i)] <= 0) continue;
    const int kind = KindAt(map_, i / kMapHeight, i % kMapHeight);
    if (kind < 0) continue;
    int& n = nearest[static_cast<size_t>(kind)];
    if (n < 0 || steps[static_cast<size_t>(i)] < steps[static_cast<size_t>(n)]) n = i;
  }
  for (int goal : nearest)
    if (goal >= 0) KeepWayBack(steps, goal, castle);
}

int Repair::CheapestGoal(const Spot& castle, int need) {
  Costs(castle);
  int goal = -1;
  for (int i = 0; i < kCellCount; ++i)
    if (cost_[static_cast<size_t>(i)] != kNoWay && MeetsNeed(map_, i / kMapHeight, i % kMapHeight, need) &&
        (goal < 0 || cost_[static_cast<size_t>(i)] < cost_[static_cast<size_t>(goal)]))
      goal = i;
  return goal;
}

bool Repair::OpenWay(const Spot& castle, int need) {
  const int goal = CheapestGoal(castle, need);
  if (goal < 0) return false;
  ClearWay(goal);
  return true;
}

bool Repair::ShortenWay(const Spot& castle, int kind, int steps, int maxRemovals) {
  Costs(castle);
  int goal = -1, best = steps;
  for (int i = 0; i < kCellCount; ++i) {
    const int c = cost_[static_cast<size_t>(i)];
    if (c == kNoWay || c / kRemovalCost > maxRemovals || c % kRemovalCost >= best) continue;
    if (KindAt(map_, i / kMapHeight, i % kMapHeight) != kind || !IsLand(map_, i / kMapHeight, i % kMapHeight)) continue;
    goal = i;
    best = c % kRemovalCost;
  }
  if (goal < 0) return false;
  ClearWay(goal);
  return true;
}

bool Repair::Reaches(const Spot& castle, int need) const {
  const std::array<int16_t, kCellCount> steps = balance::WalkingDistances(map_, castle.x, castle.y);
  for (int i = 0; i < kCellCount; ++i)
    if (steps[static_cast<size_t>(i)] > 0 && MeetsNeed(map_, i / kMapHeight, i % kMapHeight, need)) return true;
  return false;
}

bool Repair::MeetNeeds(const Spot& castle) {
  for (int need = 0; need < kNeeds; ++need) {
    fillWater_ = false;
    if (KeepWalk(castle, need) || (OpenWay(castle, need) && Reaches(castle, need))) continue;
    // Nothing of the kind on the castle's land: one is put there, a mine of a random resource.
    Piece piece;
    piece.kind = KindForNeed(need);
    if (need == kNeedMine) piece.kind = 2 + RandomInt(random_, 0, 4);
    if (PutNear(piece, 0, 0, &castle, 12, 0) || PutNear(piece, 0, 0, &castle, 12, kCellCount)) {
      ++stats_.added;
      if (OpenWay(castle, need) && Reaches(castle, need)) continue;
    }
    // No room on its land: the way goes over the fewest cells of water.
    fillWater_ = true;
    const bool bridged = OpenWay(castle, need) && Reaches(castle, need);
    fillWater_ = false;
    if (!bridged) return false;
  }
  return true;
}

int Capped(int d) { return d == balance::kUnreached ? balance::kFarSteps : std::min(d, balance::kFarSteps); }

int NearestOfKind(const balance::CastleBalance& c, int kind) {
  if (kind < balance::kWorksKinds) return Capped(c.works[static_cast<size_t>(kind)][0]);
  if (kind == kTownKind) return Capped(c.towns[0]);
  if (kind == kTreasureKind) return Capped(c.treasure[0]);
  return Capped(c.obelisks[0]);
}

int TotalCost(const balance::MapBalance& b) {
  int sum = 0;
  for (const balance::CastleBalance& c : b.castles) sum += c.cost;
  return sum;
}

void Repair::EvenOut() {
  constexpr int kRounds = 40;
  constexpr int kMostRemovals = 6;  // of the ways tried below but over water, as a rule
  balance::MapBalance b = balance::MeasureBalance(map_);
  for (int round = 0; round < kRounds && b.fairness < kPlayableAim && b.castles.size() >= 2; ++round) {
    size_t worst = 0;
    for (size_t i = 1; i < b.castles.size(); ++i)
      if (b.castles[i].cost > b.castles[worst].cost) worst = i;
    const balance::CastleBalance w = b.castles[worst];
    const Spot castle{w.x, w.y};
    // The kinds by how far the worst castle is behind the best placed one for each.
    std::array<std::pair<int, int>, kKinds> gaps;
    std::array<int, kKinds> bestSteps;
    for (int k = 0; k < kKinds; ++k) {
      int best = balance::kFarSteps;
      for (const balance::CastleBalance& c : b.castles) best = std::min(best, NearestOfKind(c, k));
      bestSteps[static_cast<size_t>(k)] = best;
      gaps[static_cast<size_t>(k)] = {NearestOfKind(w, k) - best, k};
    }
    std::sort(gaps.begin(), gaps.end(), std::greater<>());
    // The dearer ways are tried only while the map is far from fair; below the floor, with more
    // removals and longer bridges.
    const bool desperate = b.fairness < kPlayableFloor + 0.05;
    const int ways = desperate ? 4 : b.fairness < 0.75 ? 3 : 2;
    const int removals = desperate ? kMostRemovals * 5 : kMostRemovals;
    const int bridge = desperate ? 10 : 4;
    removalBound_ = static_cast<size_t>(removals);
    KeepNearest(castle);
    // The map as the round found it, for the tries to be taken back to.
    Costs(castle);
    // Tries change the cells and add records, nothing else of the map.
    const auto saved = std::make_unique<MapGrid>(map_.grid);
    const uint16_t savedCounter = map_.placementCounter;
    const uint32_t savedRecordCount = map_.recordCount;
    const std::vector<uint8_t> savedKeep = keep_, savedHolds = holdBySerial_;
    const PlayableStats savedStats = stats_;
    const std::vector<int> savedCost = cost_, savedParent = parent_;
    const std::array<uint8_t, kCellCount> savedHoldGrid = holds_;
    bool better = false;
    for (int tried = 0; tried < kKinds && !better; ++tried) {
      const auto [gap, kind] = gaps[static_cast<size_t>(tried)];
      if (gap <= 0) break;
      const int want = std::max(bestSteps[static_cast<size_t>(kind)], 3);
      Piece piece;
      piece.kind = kind;
      const int now = NearestOfKind(w, kind);
      // A way through scenery to one there is, else a new one on open land, else on land that
      // scenery is cleared from, else a way over a few cells of water.
      for (int way = 0; way < ways && !better; ++way) {
        fillWater_ = way == 3;
        const uint16_t counter = map_.placementCounter;
        const PlayableStats before = stats_;
        const bool made = way == 0   ? ShortenWay(castle, kind, now, desperate ? removals : 4)
                          : way == 1 ? PutNear(piece, 0, 0, &castle, want, 0, now)
                          : way == 2 ? PutNear(piece, 0, 0, &castle, want, removals, now)
                                     : ShortenWay(castle, kind, now, bridge * kFillCost / kRemovalCost);
        fillWater_ = false;
        // The worst castle must have come nearer before the whole map is measured again.
        if (made && balance::MeasureCastle(map_, w.x, w.y).cost < w.cost) {
          const balance::MapBalance after = balance::MeasureBalance(map_);
          // What is put down keeps off the ways kept for the needs, so they stay met. Where two
          // castles are as badly placed, bringing one nearer leaves the fairness as it was: the
          // sum of the costs then tells.
          if (after.fairness > b.fairness + 1e-9 || (after.fairness > b.fairness - 1e-9 && TotalCost(after) < TotalCost(b))) {
            if (way > 0) ++stats_.added;
            b = after;
            better = true;
            continue;
          }
        }
        const bool untouched = map_.placementCounter == counter && stats_.removed == before.removed &&
                               stats_.moved == before.moved && stats_.filled == before.filled;
        if (untouched && !costsOverWater_) continue;
        if (!untouched) {
          map_.grid = *saved;
          map_.placementCounter = savedCounter;
          for (uint32_t i = savedRecordCount; i < map_.recordCount; ++i) map_.records[i].clear();
          map_.recordCount = savedRecordCount;
          keep_ = savedKeep;
          stats_ = savedStats;
          holdBySerial_ = savedHolds;
        }
        cost_ = savedCost;
        parent_ = savedParent;
        holds_ = savedHoldGrid;
        costsValid_ = true;
        costsFrom_ = castle;
        costsOverWater_ = false;
        costsBound_ = static_cast<size_t>(removals);
      }
    }
    if (!better) break;
  }
  removalBound_ = SIZE_MAX;
}

PlayableStatus Repair::Run() {
  if (CastleEntrances(map_).empty()) return PlayableStatus::kNoLand;
  ClassifyObjects();
  TakeOffWater();
  OpenGates();
  for (const Spot& castle : CastleEntrances(map_))
    if (!MeetNeeds(castle)) return PlayableStatus::kUnplayable;
  EvenOut();
  if (terrainChanged_) ShapeTerrain(map_, random_);
  const balance::MapBalance b = balance::MeasureBalance(map_);
  if (!MeetsNeeds(map_, b) || b.fairness < kPlayableFloor) return PlayableStatus::kUnplayable;
  return PlayableStatus::kDone;
}

// The symmetric rebuild. The first quarter (x and y below 36) is the pattern: every cell of it
// stands for itself turned by one, two and three quarters about the centre.
constexpr int kHalf = kMapWidth / 2;
// The footprint of an object does not turn with the map, so castles, towns and works stand in
// pens: a square of grass walled in by one-cell scenery but for a gap in the bottom row of the
// pattern's wall, the object placed in each turned pen so that its entrance is as many steps from
// the pen's gap in every quarter. Outside the pens the map turns cell for cell.
constexpr int kPenMargin = 1;  // grass around the wall
constexpr int kYardSide = 11;  // a castle's or a town's pen
constexpr int kWorksPenSide = 7;

Spot Turned(Spot p, int turns) {
  TurnCell(p.x, p.y, turns);
  return p;
}
int QuarterOf(int x, int y) { return x < kHalf ? (y < kHalf ? 0 : 3) : (y < kHalf ? 1 : 2); }
// The cell of the first quarter that turns onto (x, y).
Spot InFirstQuarter(int x, int y) { return Turned({x, y}, 4 - QuarterOf(x, y)); }

// A one-cell piece of scenery for each land terrain, or null.
const ObjectRecord* BlockerFor(int terrain) {
  static const std::array<const ObjectRecord*, 7> kBlockers = [] {
    std::array<const ObjectRecord*, 7> found{};
    for (const ObjectRecord& r : Catalogue()) {
      if (r.group > kGroupTrees || r.actionMask || r.upperMask || r.markMask || r.occupiedMask != 1 || r.attachFlags ||
          FixedType(TypeOf(r.objectType)) || MovableType(TypeOf(r.objectType)))
        continue;
      int drawn = 0;
      for (int i = 0; i < kFootprintCells; ++i) drawn += r.Draws(i);
      if (drawn != 1 || !r.Draws(0)) continue;
      for (int t = 1; t < 7; ++t)
        if (!found[static_cast<size_t>(t)] && r.AllowsTerrain(t)) found[static_cast<size_t>(t)] = &r;
    }
    return found;
  }();
  return terrain >= 1 && terrain < 7 ? kBlockers[static_cast<size_t>(terrain)] : nullptr;
}

bool Covers(const ObjectRecord& r, int i) { return r.Draws(i) || (r.occupiedMask & (1u << i)); }
// Whether the footprint cell keeps heroes off: drawn below, or claimed.
bool Blocks(const ObjectRecord& r, int i) {
  return (r.Draws(i) && !(r.upperMask & (1u << i))) || (r.occupiedMask & (1u << i));
}

struct Box {
  int x0, x1, y0, y1;  // inclusive
  bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The square of side `side` with its top left cell at `at` in the first quarter, turned.
Box TurnedBox(Spot at, int side, int turns) {
  const Spot a = Turned(at, turns), b = Turned({at.x + side - 1, at.y + side - 1}, turns);
  return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

// The steps from the entrance of the record standing with its entrance on e to the gap, over the
// inside of the pen round the object; -1 when it does not fit or no way leads there.
int PenSteps(const ObjectRecord& r, Spot e, const Box& inside, Spot gap) {
  const Spot off = EntranceOffset(r);
  const Spot anchor{e.x - off.x, e.y - off.y};
  auto open = [&](int x, int y) { return inside.Holds(x, y) || (x == gap.x && y == gap.y); };
  auto blocked = [&](int x, int y) {
    for (int i = 0; i < kFootprintCells; ++i)
      if (Blocks(r, i) && anchor.x + FootprintCellOffset(i).dx == x && anchor.y + FootprintCellOffset(i).dy == y)
        return true;
    return false;
  };
  for (int i = 0; i < kFootprintCells; ++i)
    if (Covers(r, i) && !inside.Holds(anchor.x + FootprintCellOffset(i).dx, anchor.y + FootprintCellOffset(i).dy))
      return -1;
  std::vector<int> steps(kCellCount, -1), queue{CellIndex(e.x, e.y)};
  steps[static_cast<size_t>(queue[0])] = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    const int x = queue[head] / kMapHeight, y = queue[head] % kMapHeight;
    if (x == gap.x && y == gap.y) return steps[static_cast<size_t>(queue[head])];
    static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
    for (int d = 0; d < 4; ++d) {
      const int nx = x + kDx[d], ny = y + kDy[d];
      if (!open(nx, ny) || blocked(nx, ny) || steps[static_cast<size_t>(CellIndex(nx, ny))] >= 0) continue;
      steps[static_cast<size_t>(CellIndex(nx, ny))] = steps[static_cast<size_t>(queue[head])] + 1;
      queue.push_back(CellIndex(nx, ny));
    }
  }
  return -1;
}

class Symmetry {
 public:
  Symmetry(MapModel& map, Random& random, PlayableStats& stats)
      : map_(map), random_(random), repair_(map, random, stats) {}
  PlayableStatus Run();

 private:
  struct Pen {
    Spot at;  // the wall's top left cell in the first quarter
    int side;
  };
  // Inside a pen or its margin, in any quarter.
  bool InPen(int x, int y) const {
    const Spot p = InFirstQuarter(x, y);
    for (const Pen& pen : pens_)
      if (p.x >= pen.at.x - kPenMargin && p.x < pen.at.x + pen.side + kPenMargin && p.y >= pen.at.y - kPenMargin &&
          p.y < pen.at.y + pen.side + kPenMargin)
        return true;
    return false;
  }
  bool ChooseYard(const MapModel& source, Spot& yard);
  void PaintGround(const MapModel& source, Spot yard);
  // Walls a pen in every quarter and puts the piece into each; false when it does not fit.
  bool BuildPen(const Pen& pen, const Piece& piece, Spot* entrance);
  void CopyObjects(const MapModel& source);
  // The record put down with its entrance on e0 and on the three turns of it, each copy's
  // footprint within its quarter and out of the pens; all four or none.
  bool PlaceTurned(const Piece& piece, const ObjectRecord& r, Spot e0);
  int WalkClass(int x, int y) const;
  // Makes every cell outside the pens walk like its turns; false when it does not settle.
  bool Even();
  void ClearTurned(int x, int y);
  bool MeetNeeds();
  bool OpenWayTurned(int need);
  bool PenFor(int need);
  bool SameFigures() const;

  MapModel& map_;
  Random& random_;
  Repair repair_;
  int sourceTurns_ = 0;  // the quarter of the generated map the pattern is taken from
  std::vector<Pen> pens_;
  Spot castle_{0, 0};  // the first castle's entrance
};

bool Symmetry::ChooseYard(const MapModel& source, Spot& yard) {
  int bestLand = -1;
  for (int q = 0; q < 4; ++q) {
    int land = 0;
    for (int x = 0; x < kHalf; ++x)
      for (int y = 0; y < kHalf; ++y) {
        const Spot s = Turned({x, y}, q);
        land += IsLand(source, s.x, s.y);
      }
    if (land > bestLand) bestLand = land, sourceTurns_ = q;
  }
  if (bestLand <= 0) return false;
  // The square with the most land, away from the quarter's edges.
  int best = -1;
  constexpr int kEdge = 3;
  for (int yx = kEdge; yx + kYardSide + kEdge <= kHalf; ++yx)
    for (int yy = kEdge; yy + kYardSide + kEdge <= kHalf; ++yy) {
      int land = 0;
      for (int x = yx; x < yx + kYardSide; ++x)
        for (int y = yy; y < yy + kYardSide; ++y) {
          const Spot s = Turned({x, y}, sourceTurns_);
          land += IsLand(source, s.x, s.y);
        }
      if (land > best) best = land, yard = {yx, yy};
    }
  return true;
}

void Symmetry::PaintGround(const MapModel& source, Spot yard) {
  pens_.push_back({yard, kYardSide});
  std::array<uint8_t, kCellCount> pattern{};
  for (int x = 0; x < kHalf; ++x)
    for (int y = 0; y < kHalf; ++y) {
      const Spot s = Turned({x, y}, sourceTurns_);
      pattern[static_cast<size_t>(CellIndex(x, y))] = static_cast<uint8_t>(InPen(x, y) ? TERRAIN_GRASS : ClassAt(source, s.x, s.y));
    }
  auto paint = [&] {
    for (int x = 0; x < kHalf; ++x)
      for (int y = 0; y < kHalf; ++y)
        for (int t = 0; t < 4; ++t) {
          const Spot q = Turned({x, y}, t);
          map_.CellAt(q.x, q.y).ground = static_cast<uint8_t>(pattern[static_cast<size_t>(CellIndex(x, y))] * 20);
        }
  };
  // Thinning looks at cells in one order, so its turns may differ: the pattern is thinned until it
  // stays as it is.
  for (int round = 0; round < 6; ++round) {
    paint();
    for (int t = 0; t < 7; ++t) ThinTerrain(map_, t, false);
    bool same = true;
    for (int x = 0; x < kHalf; ++x)
      for (int y = 0; y < kHalf; ++y) {
        const uint8_t now = static_cast<uint8_t>(InPen(x, y) ? TERRAIN_GRASS : ClassAt(map_, x, y));
        uint8_t& was = pattern[static_cast<size_t>(CellIndex(x, y))];
        same = same && was == now;
        was = now;
      }
    if (same) break;
  }
  paint();
  ShapeTerrain(map_, random_);
}

bool Symmetry::BuildPen(const Pen& pen, const Piece& piece, Spot* entrance) {
  const ObjectRecord* wall = BlockerFor(TERRAIN_GRASS);
  if (!wall) return false;
  const Spot gap0{pen.at.x + pen.side / 2, pen.at.y + pen.side - 1};
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < pen.side; ++i)
      for (int j = 0; j < pen.side; ++j) {
        if ((i > 0 && i < pen.side - 1 && j > 0 && j < pen.side - 1) || (i == pen.side / 2 && j == pen.side - 1)) continue;
        const Spot q = Turned({pen.at.x + i, pen.at.y + j}, t);
        if (PlaceObject(map_, *wall, q.x, q.y) != PlaceResult::kPlaced) return false;
      }
  // For each quarter, the steps from the entrance to the gap wherever the object may stand; it
  // stands where the fewest steps that every quarter offers lead.
  const ObjectRecord* r = RecordFor(piece, TERRAIN_GRASS);
  if (!r) return false;
  std::array<std::vector<std::pair<int, Spot>>, 4> offers;
  for (int t = 0; t < 4; ++t) {
    const Box inside = TurnedBox({pen.at.x + 1, pen.at.y + 1}, pen.side - 2, t);
    const Spot gap = Turned(gap0, t);
    for (int ey = inside.y0; ey <= inside.y1; ++ey)
      for (int ex = inside.x0; ex <= inside.x1; ++ex) {
        const int steps = PenSteps(*r, {ex, ey}, inside, gap);
        if (steps > 0) offers[static_cast<size_t>(t)].push_back({steps, {ex, ey}});
      }
  }
  int common = -1;
  for (int steps = 1; steps < kCellCount && common < 0; ++steps) {
    bool all = true;
    for (const auto& offer : offers)
      all = all && std::any_of(offer.begin(), offer.end(), [&](const auto& o) { return o.first == steps; });
    if (all) common = steps;
  }
  if (common < 0) return false;
  const Spot off = EntranceOffset(*r);
  for (int t = 0; t < 4; ++t) {
    const auto& offer = offers[static_cast<size_t>(t)];
    const Spot e = std::find_if(offer.begin(), offer.end(), [&](const auto& o) { return o.first == common; })->second;
    if (!PutRecord(map_, piece, *r, e.x - off.x, e.y - off.y)) return false;
    const Spot gap = Turned(gap0, t);
    if (balance::WalkingDistances(map_, e.x, e.y)[static_cast<size_t>(CellIndex(gap.x, gap.y))] != common) return false;
    if (t == 0 && entrance) *entrance = e;
  }
  repair_.ClassifyObjects();
  return true;
}

bool Symmetry::PlaceTurned(const Piece& piece, const ObjectRecord& r, Spot e0) {
  const Spot off = EntranceOffset(r);
  Spot anchors[4];
  for (int t = 0; t < 4; ++t) {
    const Spot e = Turned(e0, t);
    anchors[t] = {e.x - off.x, e.y - off.y};
    for (int i = 0; i < kFootprintCells; ++i) {
      if (!Covers(r, i)) continue;
      const int cx = anchors[t].x + FootprintCellOffset(i).dx, cy = anchors[t].y + FootprintCellOffset(i).dy;
      if (!InsideMap(cx, cy) || QuarterOf(cx, cy) != t || InPen(cx, cy)) return false;
    }
    if (CanPlace(map_, r, anchors[t].x, anchors[t].y) != PlaceResult::kPlaced) return false;
  }
  // Room for all four under the map-wide limits.
  if (IsWorksRecord(r) && CountWorksEntrances(map_) + 4 > kMaxWorksEntrances) return false;
  const ObjectType type = TypeOf(r.objectType);
  if ((r.group == kGroupTowns || type == TYPE_TOWN || type == TYPE_RANDOM_TOWN) &&
      (CountTownGates(map_) + 4 > kMaxTownGates || map_.recordCount + 4 > static_cast<uint32_t>(kRecordSlots)))
    return false;
  if ((type == TYPE_ARTIFACT || type == TYPE_RANDOM_ARTIFACT) && CountArtifacts(map_) + 4 > kMaxArtifacts) return false;
  if (type == TYPE_OBELISK && CountObelisks(map_) + 4 > kMaxObelisks) return false;
  for (int t = 0; t < 4; ++t) {
    if (PutRecord(map_, piece, r, anchors[t].x, anchors[t].y)) continue;
    for (int u = 0; u < t; ++u) {
      const Spot e = Turned(e0, u);
      RemoveObjects(map_, e.x, e.y, 1, 1, kEverything, true);
    }
    return false;
  }
  return true;
}

void Symmetry::CopyObjects(const MapModel& source) {
  std::vector<uint8_t> seen(0x10000, 0);
  for (int i = 0; i < kCellCount; ++i) {
    const int x = i / kMapHeight, y = i % kMapHeight;
    const Cell& c = source.grid.cells[static_cast<size_t>(i)];
    const CellSerials& s = source.grid.serials[static_cast<size_t>(i)];
    const uint16_t serial = c.lowerSprite != kNoSprite ? s.lowerSerial : s.upperSerial;
    if (!serial || seen[serial] || QuarterOf(x, y) != sourceTurns_) continue;
    seen[serial] = 1;
    const ObjectRecord* r = nullptr;
    int ax = 0, ay = 0;
    if (!IdentifyObject(source, x, y, r, ax, ay) || TypeOf(r->objectType) == TYPE_RANDOM_CASTLE) continue;
    const Spot off = EntranceOffset(*r);
    const Spot e{ax + off.x, ay + off.y};
    if (!InsideMap(e.x, e.y) || IsCastleEntrance(source.CellAt(e.x, e.y))) continue;
    Piece piece;
    piece.record = r;
    const Cell& entrance = source.CellAt(e.x, e.y);
    if (IsMonsterType(TypeOf(entrance.primaryType))) piece.count = entrance.recordIndex;
    if (balance::WorksKind(source, e.x, e.y) >= 2) piece.markerKind = balance::WorksKind(source, e.x, e.y);
    if (TypeOf(r->objectType) == TYPE_MINE && piece.markerKind < 2) continue;  // a mine without its marker
    PlaceTurned(piece, *r, Turned(e, 4 - sourceTurns_));
  }
  repair_.ClassifyObjects();
}

int Symmetry::WalkClass(int x, int y) const {
  const Cell& c = map_.CellAt(x, y);
  if (c.ground < 20) return 0;
  if (balance::Walkable(map_, x, y)) return 1;
  if (!(c.primaryType & kActionBit)) return 2;
  return 3 + (c.primaryType | c.lowerSprite << 8 | (KindAt(map_, x, y) + 1) << 16);
}

void Symmetry::ClearTurned(int x, int y) {
  const Spot p = InFirstQuarter(x, y);
  for (int t = 0; t < 4; ++t) {
    const Spot q = Turned(p, t);
    if (InPen(q.x, q.y)) continue;
    if (!IsLand(map_, q.x, q.y)) {
      RemoveObjects(map_, q.x, q.y, 1, 1, kEverything, true);
      Cell& c = map_.CellAt(q.x, q.y);
      c.ground = TERRAIN_GRASS * 20;
      c.primaryType = 0;
    }
    if (!balance::Walkable(map_, q.x, q.y)) RemoveObjects(map_, q.x, q.y, 1, 1, kEverything, true);
  }
  repair_.ClassifyObjects();
}

bool Symmetry::Even() {
  bool changed = true;
  for (int pass = 0; pass < 40 && changed; ++pass) {
    changed = false;
    for (int x = 0; x < kHalf; ++x)
      for (int y = 0; y < kHalf; ++y) {
        if (InPen(x, y)) continue;
        int w[4];
        Spot q[4];
        for (int t = 0; t < 4; ++t) {
          q[t] = Turned({x, y}, t);
          w[t] = WalkClass(q[t].x, q[t].y);
        }
        if (w[0] == w[1] && w[1] == w[2] && w[2] == w[3]) continue;
        changed = true;
        bool entrance = false, blockable = true;
        for (int t = 0; t < 4; ++t) {
          entrance = entrance || w[t] >= 3;
          if (w[t] != 1) continue;
          const ObjectRecord* b = BlockerFor(ClassAt(map_, q[t].x, q[t].y));
          blockable = blockable && b && CanPlace(map_, *b, q[t].x, q[t].y) == PlaceResult::kPlaced;
        }
        // Open cells beside blocked ones are blocked too, where a piece of scenery fits; else the
        // cell is opened in every quarter. Entrances that do not match go.
        for (int t = 0; t < 4; ++t) {
          if (!entrance && blockable && w[t] == 1)
            PlaceObject(map_, *BlockerFor(ClassAt(map_, q[t].x, q[t].y)), q[t].x, q[t].y);
          else if ((entrance || !blockable) && w[t] >= 2)
            RemoveObjects(map_, q[t].x, q[t].y, 1, 1, kEverything, true);
        }
      }
  }
  repair_.ClassifyObjects();
  return !changed;
}

bool Symmetry::OpenWayTurned(int need) {
  const int goal = repair_.CheapestGoal(castle_, need);
  if (goal < 0) return false;
  std::vector<int> way;
  for (int at = repair_.Parents()[static_cast<size_t>(goal)]; at >= 0; at = repair_.Parents()[static_cast<size_t>(at)])
    way.push_back(at);
  for (int cell : way) ClearTurned(cell / kMapHeight, cell % kMapHeight);
  return true;
}

bool Symmetry::PenFor(int need) {
  Piece piece;
  piece.kind = KindForNeed(need);
  if (need == kNeedMine) piece.kind = 2 + RandomInt(random_, 0, 4);
  const int side = need == kNeedTown ? kYardSide : kWorksPenSide;
  // Land for the pen may be made out of water, and a way to it too, where there is no other.
  repair_.SetFillWater(true);
  repair_.Costs(castle_);
  const std::vector<int>& cost = repair_.CostsFound();
  // The pen's square with its margin on land in every quarter, off the other pens, its gap's
  // doorstep reached from the castle with the fewest removals, at about a dozen steps.
  long bestScore = -1;
  Spot best{0, 0};
  for (int px = kPenMargin; px + side + kPenMargin <= kHalf; ++px)
    for (int py = kPenMargin; py + side + kPenMargin <= kHalf; ++py) {
      const Spot door{px + side / 2, py + side};
      const int c = cost[static_cast<size_t>(CellIndex(door.x, door.y))];
      if (c == kNoWay) continue;
      long score = static_cast<long>(c / kRemovalCost) * 1000 + std::abs(c % kRemovalCost - 12);
      if (bestScore >= 0 && score >= bestScore) continue;
      bool fits = true;
      for (int x = px - kPenMargin; x < px + side + kPenMargin && fits; ++x)
        for (int y = py - kPenMargin; y < py + side + kPenMargin && fits; ++y) {
          score += IsLand(map_, x, y) ? 0 : 16000;
          fits = !InPen(x, y);
          for (const Pen& pen : pens_)  // margins may not touch either
            fits = fits && !(x >= pen.at.x - 2 * kPenMargin && x < pen.at.x + pen.side + 2 * kPenMargin &&
                             y >= pen.at.y - 2 * kPenMargin && y < pen.at.y + pen.side + 2 * kPenMargin);
        }
      if (!fits || (bestScore >= 0 && score >= bestScore)) continue;
      bestScore = score;
      best = {px, py};
    }
  if (bestScore < 0) {
    repair_.SetFillWater(false);
    return false;
  }
  // Everything on the square goes, in every quarter; the way to its doorstep is cleared.
  const Pen pen{best, side};
  for (int x = best.x - kPenMargin; x < best.x + side + kPenMargin; ++x)
    for (int y = best.y - kPenMargin; y < best.y + side + kPenMargin; ++y)
      for (int t = 0; t < 4; ++t) {
        const Spot q = Turned({x, y}, t);
        RemoveObjects(map_, q.x, q.y, 1, 1, kEverything, true);
        map_.CellAt(q.x, q.y).ground = TERRAIN_GRASS * 20;
      }
  repair_.ClassifyObjects();
  repair_.Costs(castle_);
  repair_.SetFillWater(false);
  std::vector<int> way;
  for (int at = repair_.Parents()[static_cast<size_t>(CellIndex(best.x + side / 2, best.y + side))]; at >= 0;
       at = repair_.Parents()[static_cast<size_t>(at)])
    way.push_back(at);
  pens_.push_back(pen);
  if (!BuildPen(pen, piece, nullptr)) return false;
  for (int cell : way) ClearTurned(cell / kMapHeight, cell % kMapHeight);
  return true;
}

bool Symmetry::MeetNeeds() {
  for (int need = 0; need < kNeeds; ++need) {
    // A way through what stands in it, else a pen with one of the kind, else a way over water.
    for (int step = 0; step < 4 && !repair_.Reaches(castle_, need); ++step) {
      repair_.SetFillWater(step == 2);
      if (step == 1) {
        if (!PenFor(need)) continue;
      } else if (!OpenWayTurned(need)) {
        continue;
      }
      repair_.SetFillWater(false);
      Even();
    }
    repair_.SetFillWater(false);
    if (!repair_.Reaches(castle_, need)) return false;
  }
  return true;
}

bool Symmetry::SameFigures() const {
  const balance::MapBalance b = balance::MeasureBalance(map_);
  if (b.castles.size() != 4) return false;
  for (const balance::CastleBalance& c : b.castles) {
    const balance::CastleBalance& f = b.castles[0];
    if (c.works != f.works || c.towns != f.towns || c.treasure != f.treasure || c.obelisks != f.obelisks ||
        c.nearbyObjects != f.nearbyObjects || c.cost != f.cost)
      return false;
  }
  return true;
}

PlayableStatus Symmetry::Run() {
  const auto source = std::make_unique<MapModel>(map_);
  Spot yard{0, 0};
  if (!ChooseYard(*source, yard)) return PlayableStatus::kNoLand;
  ClearRegion(map_, random_, 0, 0, kMapWidth, kMapHeight);
  ClearRecords(map_);
  PaintGround(*source, yard);
  Piece castle;
  castle.record = LastRecordNamed("xcast");
  if (!castle.record || !BuildPen(pens_[0], castle, &castle_)) return PlayableStatus::kUnplayable;
  CopyObjects(*source);
  if (!Even()) return PlayableStatus::kUnplayable;
  if (!MeetNeeds()) return PlayableStatus::kUnplayable;
  ShapeTerrain(map_, random_);
  if (!MeetsPlayableNeeds(map_)) return PlayableStatus::kUnplayable;
  if (!SameFigures()) return PlayableStatus::kUnplayable;
  return PlayableStatus::kDone;
}

}  // namespace

bool MeetsPlayableNeeds(const MapModel& map) { return MeetsNeeds(map, balance::MeasureBalance(map)); }

PlayableStatus MakePlayable(MapModel& map, Random& random, PlayableStats* stats) {
  PlayableStats local;
  Repair repair(map, random, stats ? *stats : local);
  return repair.Run();
}

PlayableStatus MakeSymmetric(MapModel& map, Random& random, PlayableStats* stats) {
  PlayableStats local;
  Symmetry symmetry(map, random, stats ? *stats : local);
  return symmetry.Run();
}

int GenerateMapWith(Generator& g, const MapOptions& options, PlayableStatus& status) {
  const int attempts = GenerateMap(g);
  status = PlayableStatus::kDone;
  if (options.symmetric) status = MakeSymmetric(g.map, g.random);
  else if (options.playable) status = MakePlayable(g.map, g.random);
  return attempts;
}

}  // namespace randmap
