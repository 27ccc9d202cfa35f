#include "model/randmap/playable.h"

#include <algorithm>
#include <array>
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

class Repair {
 public:
  Repair(MapModel& map, Random& random, PlayableStats& stats)
      : map_(map), random_(random), stats_(stats), keep_(kCellCount, 0) {}

  PlayableStatus Run();
  void KeepCell(int x, int y) { keep_[static_cast<size_t>(CellIndex(x, y))] = 1; }

  // The steps of the pass, which the symmetric rebuild uses too.
  void ClassifyObjects();
  Hold HoldAt(int x, int y) const;
  void TakeOffWater();
  void OpenGates();
  bool MeetNeeds(const Spot& castle);
  bool Reaches(const Spot& castle, int need) const;
  bool OpenWay(const Spot& castle, int need);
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
  bool PutNear(const Piece& piece, int ox, int oy, const Spot* from, int want, int maxRemovals);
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
  bool terrainChanged_ = false;
  // Costs keeps what it found until the map changes.
  bool costsValid_ = false;
  Spot costsFrom_{-1, -1};
  bool costsOverWater_ = false;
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
  if (costsValid_ && costsFrom_.x == from.x && costsFrom_.y == from.y && costsOverWater_ == fillWater_) return;
  costsValid_ = true;
  costsFrom_ = from;
  costsOverWater_ = fillWater_;
  cost_.assign(kCellCount, kNoWay);
  parent_.assign(kCellCount, -1);
  std::array<uint8_t, kCellCount> holds;
  for (int i = 0; i < kCellCount; ++i) holds[static_cast<size_t>(i)] = HoldAt(i / kMapHeight, i % kMapHeight);
  using Entry = std::pair<int, int>;
  std::vector<Entry> storage;
  storage.reserve(kCellCount);
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue(std::greater<Entry>(), std::move(storage));
  const int start = CellIndex(from.x, from.y);
  cost_[static_cast<size_t>(start)] = 0;
  queue.push({0, start});
  while (!queue.empty()) {
    const auto [c, at] = queue.top();
    queue.pop();
    if (c != cost_[static_cast<size_t>(at)]) continue;
    const int x = at / kMapHeight, y = at % kMapHeight;
    // An entrance is visited, not walked through; only the castle's own is left.
    if (at != start && holds[static_cast<size_t>(at)] == kFixed && IsLand(map_, x, y)) continue;
    static constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
    for (int d = 0; d < 4; ++d) {
      const int nx = x + kDx[d], ny = y + kDy[d];
      if (!InsideMap(nx, ny)) continue;
      const Hold hold = static_cast<Hold>(holds[static_cast<size_t>(CellIndex(nx, ny))]);
      const Cell& cell = map_.CellAt(nx, ny);
      const bool water = cell.ground < 20;
      if (hold == kFixed && !water && !(cell.primaryType & kActionBit)) continue;
      if (water && !fillWater_) continue;
      // Water is crossed only where no way over land leads: the cells are filled in.
      const int next = c + 1 + (water ? kFillCost : hold == kScenery || hold == kMovable ? kRemovalCost : 0);
      const size_t n = static_cast<size_t>(CellIndex(nx, ny));
      if (next >= cost_[n]) continue;
      cost_[n] = next;
      parent_[n] = at;
      queue.push({next, static_cast<int>(n)});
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
    const Hold hold = HoldAt(cx, cy);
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
  if (PlaceObject(map_, *r, ax, ay) != PlaceResult::kPlaced) return false;
  const Spot off = EntranceOffset(*r);
  const int ex = ax + off.x, ey = ay + off.y;
  const uint16_t serial = map_.placementCounter;
  const int mineKind = piece.kind >= 2 && piece.kind <= 6 ? piece.kind : piece.markerKind;
  if (TypeOf(r->objectType) == TYPE_MINE && mineKind >= 2) {
    char name[24];
    std::snprintf(name, sizeof name, "rovr-0%d", mineKind);
    const ObjectRecord* marker = LastRecordNamed(name);
    if (!marker || AttachMarker(map_, *marker, ex + 1, ey, true) != PlaceResult::kPlaced) {
      RemoveObjects(map_, ex, ey, 1, 1, kEverything, false);  // no mine without its marker
      return false;
    }
  }
  if (piece.count && InsideMap(ex, ey) && IsMonsterType(TypeOf(map_.CellAt(ex, ey).primaryType)))
    map_.CellAt(ex, ey).recordIndex = piece.count;
  ClassifyObjects();
  (void)serial;
  if (entrance) *entrance = {ex, ey};
  return true;
}

bool Repair::PutNear(const Piece& piece, int ox, int oy, const Spot* from, int want, int maxRemovals) {
  if (from) Costs(*from);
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
  for (int ax = 0; ax < kMapWidth; ++ax) {
    for (int ay = 0; ay < kMapHeight; ++ay) {
      if (!from && std::abs(ax - ox) + std::abs(ay - oy) > 24) continue;
      if (!IsLand(map_, ax, ay)) continue;
      const ObjectRecord* r = records[ClassAt(map_, ax, ay)];
      if (!r) continue;
      int removals = 0;
      if (!FootprintFits(*r, ax, ay, removals) || removals > maxRemovals) continue;
      const Spot off = EntranceOffset(*r);
      const int ex = ax + off.x, ey = ay + off.y;
      if (!InsideMap(ex, ey) || !IsLand(map_, ex, ey)) continue;
      // The entrance is stepped on from a free neighbour outside the footprint: below it, as a
      // building's door faces, or beside it; the way there must not run under the footprint.
      static constexpr int kDx[4] = {0, -1, 1, 0}, kDy[4] = {1, 0, 0, -1};
      for (int d = 0; d < 4; ++d) {
        const int nx = ex + kDx[d], ny = ey + kDy[d];
        if (!InsideMap(nx, ny) || HoldAt(nx, ny) != kFree || covers(*r, ax, ay, nx, ny)) continue;
        long score;
        const int at = CellIndex(nx, ny);
        if (from) {
          const int c = cost_[static_cast<size_t>(at)];
          if (c == kNoWay || c / kRemovalCost + removals > maxRemovals) continue;
          const int steps = c % kRemovalCost + 1;
          score = static_cast<long>(c / kRemovalCost + removals) * 100000 + std::abs(steps - want) * 4 +
                  (steps < want ? 1 : 0);
        } else {
          score = std::abs(ax - ox) + std::abs(ay - oy);
        }
        if (bestScore >= 0 && score >= bestScore) continue;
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
}

bool Repair::OpenWay(const Spot& castle, int need) {
  Costs(castle);
  int goal = -1;
  for (int i = 0; i < kCellCount; ++i)
    if (cost_[static_cast<size_t>(i)] != kNoWay && MeetsNeed(map_, i / kMapHeight, i % kMapHeight, need) &&
        (goal < 0 || cost_[static_cast<size_t>(i)] < cost_[static_cast<size_t>(goal)]))
      goal = i;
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
    if (OpenWay(castle, need) && Reaches(castle, need)) continue;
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

void Repair::EvenOut() {
  constexpr int kRounds = 40;
  balance::MapBalance b = balance::MeasureBalance(map_);
  for (int round = 0; round < kRounds && b.fairness < kPlayableAim && b.castles.size() >= 2; ++round) {
    size_t worst = 0;
    for (size_t i = 1; i < b.castles.size(); ++i)
      if (b.castles[i].cost > b.castles[worst].cost) worst = i;
    const balance::CastleBalance& w = b.castles[worst];
    // The kinds by how far the worst castle is behind the best placed one for each.
    std::array<std::pair<int, int>, kKinds> gaps;
    for (int k = 0; k < kKinds; ++k) {
      int best = balance::kFarSteps;
      for (const balance::CastleBalance& c : b.castles) best = std::min(best, NearestOfKind(c, k));
      gaps[static_cast<size_t>(k)] = {NearestOfKind(w, k) - best, k};
    }
    std::sort(gaps.begin(), gaps.end(), std::greater<>());
    bool better = false;
    for (int tried = 0; tried < kKinds && !better; ++tried) {
      const auto [gap, kind] = gaps[static_cast<size_t>(tried)];
      if (gap <= 0) break;
      int best = balance::kFarSteps;
      for (const balance::CastleBalance& c : b.castles) best = std::min(best, NearestOfKind(c, kind));
      auto saved = std::make_unique<MapModel>(map_);
      const std::vector<uint8_t> savedKeep = keep_, savedHolds = holdBySerial_;
      const PlayableStats savedStats = stats_;
      const Spot castle{w.x, w.y};
      Costs(castle);  // found once for the tries, which the map is put back from
      const std::vector<int> savedCost = cost_, savedParent = parent_;
      Piece piece;
      piece.kind = kind;
      const int now = NearestOfKind(w, kind);
      // A way through scenery to one there is, else a new one on open land, else on land that
      // scenery is cleared from, else a way over a few cells of water.
      for (int way = 0; way < 4 && !better; ++way) {
        fillWater_ = way == 3;
        const bool made = way == 0   ? ShortenWay(castle, kind, now, 4)
                          : way == 1 ? PutNear(piece, 0, 0, &castle, std::max(best, 3), 0)
                          : way == 2 ? PutNear(piece, 0, 0, &castle, std::max(best, 3), 6)
                                     : ShortenWay(castle, kind, now, 4 * kFillCost / kRemovalCost);
        fillWater_ = false;
        if (made) {
          const balance::MapBalance after = balance::MeasureBalance(map_);
          if (after.fairness > b.fairness + 1e-9 && MeetsPlayableNeeds(map_)) {
            if (way > 0) ++stats_.added;
            b = after;
            better = true;
            continue;
          }
        }
        map_ = *saved;
        keep_ = savedKeep;
        stats_ = savedStats;
        holdBySerial_ = savedHolds;
        cost_ = savedCost;
        parent_ = savedParent;
        costsValid_ = true;
        costsFrom_ = castle;
        costsOverWater_ = false;
      }
      if (better) break;
    }
    if (!better) break;
  }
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
  if (!MeetsPlayableNeeds(map_) || balance::MeasureBalance(map_).fairness < kPlayableFloor)
    return PlayableStatus::kUnplayable;
  return PlayableStatus::kDone;
}

}  // namespace

bool MeetsPlayableNeeds(const MapModel& map) {
  const std::vector<Spot> castles = CastleEntrances(map);
  if (castles.empty()) return false;
  for (const Spot& c : castles) {
    if (!InsideMap(c.x, c.y + 1) || !balance::Walkable(map, c.x, c.y + 1)) return false;
    const std::array<int16_t, kCellCount> steps = balance::WalkingDistances(map, c.x, c.y);
    bool met[kNeeds] = {};
    for (int i = 0; i < kCellCount; ++i) {
      if (steps[static_cast<size_t>(i)] <= 0) continue;
      for (int need = 0; need < kNeeds; ++need)
        met[need] = met[need] || MeetsNeed(map, i / kMapHeight, i % kMapHeight, need);
    }
    if (!met[kNeedTown] || !met[kNeedSawmill] || !met[kNeedMine]) return false;
  }
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y)
      if (!IsLand(map, x, y) && LandObjectCell(map, x, y)) return false;
  return true;
}

PlayableStatus MakePlayable(MapModel& map, Random& random, PlayableStats* stats) {
  PlayableStats local;
  Repair repair(map, random, stats ? *stats : local);
  return repair.Run();
}

int GenerateMapWith(Generator& g, const MapOptions& options, PlayableStatus& status) {
  const int attempts = GenerateMap(g);
  status = PlayableStatus::kDone;
  if (options.playable) status = MakePlayable(g.map, g.random);
  return attempts;
}

}  // namespace randmap
