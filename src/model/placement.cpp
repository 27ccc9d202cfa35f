#include "model/placement.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/check.h"
#include "core/language.h"
#include "core/text.h"
#include "model/catalogue/catalogue.h"

namespace {

// Type bytes (primaryType, action bit included) the limits count.
constexpr uint8_t kTownGateTypes[] = {Entrance(TYPE_TOWN), Entrance(TYPE_RANDOM_TOWN),
                                      Entrance(TYPE_RANDOM_CASTLE)};
// Only entrance bytes are listed, so an object of several cells counts once: a mine adds its 0x99
// cell (0x80 | 0x19), not its plain 0x19 cells.
constexpr uint8_t kWorksEntranceTypes[] = {Entrance(TYPE_MINE), Entrance(TYPE_SAWMILL),
                                           Entrance(TYPE_ALCHEMIST), Entrance(TYPE_RANDOM_MINE)};
constexpr uint8_t kHeroCell = Entrance(TYPE_HERO);
constexpr uint8_t kMarkerGroupNibble = 0xB0;  // group 11 in the high nibble of lowerGroup

// A type byte's membership of a list, looked up in one step: the limits scan the whole map for
// every town, works or artifact placed.
struct TypeSet {
  bool has[256] = {};
  template <size_t N>
  constexpr explicit TypeSet(const uint8_t (&types)[N]) {
    for (uint8_t t : types) has[t] = true;
  }
};
constexpr TypeSet kTownGateSet(kTownGateTypes);
constexpr TypeSet kWorksEntranceSet(kWorksEntranceTypes);

bool IsTownGate(uint8_t type) { return kTownGateSet.has[type]; }

template <typename Pred>
int CountCells(const MapModel& map, Pred pred) {
  int n = 0;
  for (const Cell& c : map.grid.cells)
    if (pred(c.primaryType)) ++n;
  return n;
}

bool AnyCellOfType(const MapModel& map, uint8_t type) {
  for (const Cell& c : map.grid.cells)
    if (c.primaryType == type) return true;
  return false;
}

// The record's stored 8-character name compared exactly, letter case included.
bool NameIs(const ObjectRecord& r, const char* padded8) { return std::memcmp(r.name, padded8, 8) == 0; }

bool NameStartsNoCase(const ObjectRecord& r, const char* prefix) {
  for (int i = 0; prefix[i] != '\0'; ++i) {
    // The name is a field of 8 characters read without a terminator, so the scan must stop here.
    if (i >= 8) return false;
    if (std::tolower(static_cast<unsigned char>(r.name[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

}  // namespace

std::string PlaceResultText(PlaceResult result) {
  char buffer[160];
  switch (result) {
    case PlaceResult::kPlaced: return {};
    case PlaceResult::kUnsuitable: return "Неподходящее место"_cp;
    case PlaceResult::kTownLimit:
      return lang::Format(sizeof buffer, "Лимит городов (%d) достигнут."_cp, kMaxTownGates);
    case PlaceResult::kWorksLimit:
      return lang::Format(sizeof buffer, "Лимит шахт, мельниц и алхимических лабораторий (%d) достигнут."_cp,
                          kMaxWorksEntrances);
    case PlaceResult::kSecondLighthouse: return "На карте уже стоит маяк."_cp;
    case PlaceResult::kSecondDragonCity: return "На карте уже стоит Драконий город."_cp;
    case PlaceResult::kArtifactLimit: return "Установлено максимальное количество артефактов."_cp;
    case PlaceResult::kRecordTableFull: return RecordTableFullText();
  }
  return {};
}

// Bit i of each mask stands for footprint cell i. A cell in both masks is tested as an upper piece
// only, so neither the lower layer nor the terrain matters there. A cell in neither mask is not
// tested, even beyond the map edge.
PlaceResult CanPlace(const MapModel& map, const ObjectRecord& record, int x, int y) {
  for (int i = 0; i < kFootprintCells; ++i) {
    const uint16_t bit = static_cast<uint16_t>(1u << i);
    const FootprintOffset off = FootprintCellOffset(i);
    const int cx = x + off.dx, cy = y + off.dy;
    if (record.upperMask & bit) {
      if (!InsideMap(cx, cy) || map.CellAt(cx, cy).upperSprite != kNoSprite)
        return PlaceResult::kUnsuitable;
    } else if (record.occupiedMask & bit) {
      if (!InsideMap(cx, cy)) return PlaceResult::kUnsuitable;
      const Cell& c = map.CellAt(cx, cy);
      if (c.lowerSprite != kNoSprite || !record.AllowsTerrain(TerrainOf(c.ground)))
        return PlaceResult::kUnsuitable;
    }
  }
  return PlaceResult::kPlaced;
}

int CountTownGates(const MapModel& map) { return CountCells(map, IsTownGate); }

int CountWorksEntrances(const MapModel& map) {
  return CountCells(map, [](uint8_t t) { return kWorksEntranceSet.has[t]; });
}

// Artifacts are matched with the action bit taken off, so 0x30 and 0xB0 both count, unlike the
// gates and works.
int CountArtifacts(const MapModel& map) {
  return CountCells(map, [](uint8_t t) {
    return TypeOf(t) == TYPE_ARTIFACT || TypeOf(t) == TYPE_RANDOM_ARTIFACT;
  });
}

bool IsWorksRecord(const ObjectRecord& r) {
  static const char* const kNames[] = {"sawmill ", "alch-00 ", "alch-01 ", "alch-02 ", "mine-00 ",
                                       "mine-01 ", "mine-02 ", "mine-03 ", "mine-04 "};
  for (const char* n : kNames)
    if (NameIs(r, n)) return true;
  return NameStartsNoCase(r, "nmine");
}

// The counts are taken before the new object is on the map, hence >=: with 35 gates a 36th is let
// in, with 36 the next is refused. The first limit broken gives the reason.
PlaceResult CheckPlacementLimits(const MapModel& map, const ObjectRecord& r) {
  if (r.group == kGroupTowns && CountTownGates(map) >= kMaxTownGates) return PlaceResult::kTownLimit;
  if (IsWorksRecord(r) && CountWorksEntrances(map) >= kMaxWorksEntrances) return PlaceResult::kWorksLimit;
  if (NameIs(r, "litehous") && AnyCellOfType(map, Entrance(TYPE_LIGHTHOUSE)))
    return PlaceResult::kSecondLighthouse;
  if (NameIs(r, "bigkeep ") && AnyCellOfType(map, Entrance(TYPE_DRAGON_CITY)))
    return PlaceResult::kSecondDragonCity;
  if (r.group == kGroupArtifacts && CountArtifacts(map) >= kMaxArtifacts) return PlaceResult::kArtifactLimit;
  return PlaceResult::kPlaced;
}

const ObjectRecord* MarkerFor(const ObjectRecord& record) {
  for (const ObjectRecord& m : Catalogue()) {
    if (!(m.attachFlags & kAttachIsMarker)) continue;
    // This tests equality, not a bit: only a record whose flags are exactly kAttachOwnSprite picks
    // its marker by sprite. Others take the first marker in catalogue order.
    if (record.attachFlags == kAttachOwnSprite && m.sprites[0] != record.attachSprite) continue;
    return &m;
  }
  return nullptr;
}

PlaceResult PlaceObject(MapModel& map, const ObjectRecord& r, int x, int y) {
  if (CanPlace(map, r, x, y) != PlaceResult::kPlaced) return PlaceResult::kUnsuitable;
  if (PlaceResult limit = CheckPlacementLimits(map, r); limit != PlaceResult::kPlaced) return limit;
  // A marked upper piece is a fault of the catalogue, not of the map.
  Assert((r.markMask & r.upperMask) == 0, "Editor\\OVERLAY", __LINE__);

  // The footprint is stamped into copies first, so that an object whose town or hero records would
  // not fit into the record table is refused whole instead of being left half written.
  struct Stamp {
    int cx, cy;
    Cell cell;
    bool upper;
    bool needsRecord;
    int recordSize;
    bool attach;
  };
  Stamp stamps[kFootprintCells];
  int count = 0, recordsNeeded = 0;
  for (int i = 0; i < kFootprintCells; ++i) {
    if (!r.Draws(i)) continue;
    const uint16_t bit = static_cast<uint16_t>(1u << i);
    const FootprintOffset off = FootprintCellOffset(i);
    Stamp s{x + off.dx, y + off.dy, {}, (r.upperMask & bit) != 0, false, 0, (r.attachCellMask & bit) != 0};
    // A drawn piece outside both masks is not looked at by CanPlace; it cannot be written either.
    if (!InsideMap(s.cx, s.cy)) continue;
    Cell& c = s.cell;
    c = map.CellAt(s.cx, s.cy);
    const uint8_t typeBefore = c.primaryType;
    if (!s.upper) {
      c.lowerSprite = r.sprites[i];
      c.lowerGroup = r.group;
      if (r.animatedMask & bit) c.flags |= CELL_LOWER_ANIMATED;
    } else {
      c.upperSprite = r.sprites[i];
      c.upperGroup = r.group;
      if (r.animatedMask & bit) c.flags |= CELL_UPPER_ANIMATED;
    }
    if (r.markMask & bit) c.secondaryType |= kMarkBit;
    if (r.occupiedMask & bit) {
      const uint8_t old = c.primaryType;
      if (TypeOf(old) == TYPE_NONE) {
        c.primaryType = r.objectType;
      } else if (!s.upper) {
        c.secondaryType |= TypeOf(old);
        c.primaryType = static_cast<uint8_t>((old & kActionBit) | r.objectType);
      } else {
        c.secondaryType |= r.objectType;
      }
    }
    if (r.actionMask & bit) c.primaryType |= kActionBit;
    // An upper piece hung over a gate or the hero leaves the cell's type to the object beneath,
    // and the record with it: a fresh one would take the town's or hero's settings away.
    const bool keepsOwnersRecord = s.upper && c.primaryType == typeBefore;
    if (!keepsOwnersRecord && IsTownGate(c.primaryType)) {
      s.needsRecord = true;
      s.recordSize = kTownRecordSize;
    } else if (!keepsOwnersRecord && c.primaryType == kHeroCell) {
      s.needsRecord = true;
      s.recordSize = kHeroRecordSize;
    }
    if (s.needsRecord) ++recordsNeeded;
    stamps[count++] = s;
  }
  if (recordsNeeded > 0 && static_cast<int>(map.recordCount) + recordsNeeded > kRecordSlots)
    return PlaceResult::kRecordTableFull;

  ++map.placementCounter;
  const uint16_t serial = map.placementCounter;
  for (int k = 0; k < count; ++k) {
    Stamp& s = stamps[k];
    if (s.needsRecord) {
      std::vector<uint8_t> record(static_cast<size_t>(s.recordSize), 0);
      if (s.recordSize == kHeroRecordSize)
        for (int b = 17; b <= 20; ++b) record[static_cast<size_t>(b)] = 255;
      s.cell.recordIndex = static_cast<uint8_t>(AddRecord(map, std::move(record)));
    }
    map.CellAt(s.cx, s.cy) = s.cell;
    CellSerials& serials = map.SerialsAt(s.cx, s.cy);
    (s.upper ? serials.upperSerial : serials.lowerSerial) = serial;
    if (s.attach) {
      // Unchecked, the marker always attaches.
      if (const ObjectRecord* marker = MarkerFor(r)) static_cast<void>(AttachMarker(map, *marker, s.cx, s.cy, false));
    }
  }
  return PlaceResult::kPlaced;
}

PlaceResult AttachMarker(MapModel& map, const ObjectRecord& marker, int x, int y, bool check) {
  // Only a caller's fault can put (x, y) outside the map; nothing outside the grid is ever written.
  if (!InsideMap(x, y)) return PlaceResult::kUnsuitable;
  // The cell must hold 0x19, a mine cell without the action bit, and its left neighbour 0x99.
  // Testing x < 1 first keeps column 0 from reading outside the grid.
  if (check && (marker.attachFlags & kAttachIsMarker)) {
    if (map.CellAt(x, y).primaryType != TYPE_MINE || x < 1 ||
        map.CellAt(x - 1, y).primaryType != Entrance(TYPE_MINE))
      return PlaceResult::kUnsuitable;
  }
  Cell& c = map.CellAt(x, y);
  c.flags |= CELL_MARKER;
  // ORed in so that the object's own group stays in the low nibble: group 5 becomes 0xB5, and
  // masking with 0x0F gives 5 back.
  c.lowerGroup |= kMarkerGroupNibble;
  c.markerSprite = marker.sprites[0];
  return PlaceResult::kPlaced;
}
