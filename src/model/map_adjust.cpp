#include "model/map_adjust.h"

#include <algorithm>
#include <cstdio>

#include "core/text.h"
#include "model/map_problems.h"

namespace {

void CheckGates(const MapModel& map, MapProblems& problems) {
  int gates = 0;
  for (const Cell& c : map.grid.cells)
    if (TypeOf(c.primaryType) == TYPE_GATE) ++gates;
  if (gates == 1)
    problems.Add("Только одни путевые врата на карте. Необходимо установить еще одни путевые врата."_cp);
}

void CheckWhirlpools(const MapModel& map, MapProblems& problems) {
  // A whirlpool covers 3 x 2 cells; it is counted once, by its top left cell.
  int whirlpools = 0;
  for (int y = 0; y < kMapHeight - 1; ++y)
    for (int x = 0; x < kMapWidth - 2; ++x)
      if (TypeOf(map.CellAt(x, y).primaryType) == TYPE_WHIRLPOOL &&
          TypeOf(map.CellAt(x + 2, y + 1).primaryType) == TYPE_WHIRLPOOL)
        ++whirlpools;
  if (whirlpools == 1)
    problems.Add("Только 1 водоворот на карте. Необходимо поместить еще один водоворот."_cp);
}

// Random towns and castles, and unique hero identities: the game gives every hero object its own
// hero, so two objects naming the same one are moved on to the next free identity.
void ClearAboveRandomTownsAndNumberHeroes(MapModel& map) {
  bool taken[kHeroIdentities] = {};
  int heroes = 0;
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      const Cell& c = map.CellAt(x, y);
      if ((c.primaryType == Entrance(TYPE_RANDOM_TOWN) ||
           c.primaryType == Entrance(TYPE_RANDOM_CASTLE)) && x >= 2 && y >= 2) {
        int w = std::min(4, kMapWidth - (x - 2));
        RemoveObjects(map, x - 2, y - 2, w, 1, CATEGORY_ALL, false);
      }
      if (TypeOf(c.primaryType) != TYPE_HERO || heroes >= kHeroIdentities) continue;
      ++heroes;
      // Objects without a record, or with an identity no hero has (only loaded files hold such),
      // are left as they are.
      std::vector<uint8_t>* record = map.RecordOf(c);
      if (!record || record->size() <= kHeroIdentityByte) continue;
      int identity = (*record)[kHeroIdentityByte];
      if (identity >= kHeroIdentities) continue;
      while (taken[identity]) identity = (identity + 1) % kHeroIdentities;
      (*record)[kHeroIdentityByte] = static_cast<uint8_t>(identity);
      taken[identity] = true;
    }
  }
}

void MarkShore(MapModel& map, int x, int y) {
  auto mark = [&](int nx, int ny) {
    if (!InsideMap(nx, ny)) return;
    Cell& n = map.CellAt(nx, ny);
    if (n.primaryType == 0) n.primaryType = TYPE_SHORE;
  };
  const Cell& c = map.CellAt(x, y);
  if (c.ground >= 20) return;
  int shape = (c.ground % 20) / 4;
  bool flipV = c.flags & CELL_MIRROR_V;
  bool flipH = c.flags & CELL_MIRROR_H;
  // The land side of the shape as drawn unmirrored is up and right; mirroring turns it.
  int dy = flipV ? 1 : -1;
  int dx = flipH ? -1 : 1;
  switch (shape) {
    case 1:  // edge
      mark(x, y + dy);
      break;
    case 2:  // outer corner
      mark(x, y + dy);
      mark(x + dx, y);
      mark(x + dx, y + dy);
      break;
    case 3:  // side edge
      mark(x + dx, y);
      break;
    case 4:  // inner corner
      mark(x + dx, y + dy);
      break;
    default:
      break;
  }
}

void RepairMountainsAndTrees(MapModel& map, MapProblems& problems) {
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      Cell& c = map.CellAt(x, y);
      if ((c.upperGroup != 8 && c.upperGroup != 9) || c.primaryType != 0) continue;
      if (TypeOf(c.secondaryType) == TYPE_NONE) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Data corrupt at    X:%d   Y:%d.  Try clearing the affected area and relaying "
                      "anything you have there.",
                      x, y);
        problems.Add(text);
      } else {
        c.primaryType = TypeOf(c.secondaryType);
        c.secondaryType &= kMarkBit;
      }
    }
  }
}

}  // namespace

uint8_t FeatureCode(const MapModel& map, int x, int y) {
  const Cell& c = map.CellAt(x, y);
  uint8_t code = kFeatureNone;
  if (c.ground < 20 && c.ground % 20 >= 4) code = kFeatureCoast;
  bool action = c.primaryType & kActionBit;
  int sprite = c.lowerSprite;
  switch (TypeOf(c.primaryType)) {
    case TYPE_BUOY: return 0;
    case TYPE_SHIPWRECK: return 1;
    case TYPE_WHIRLPOOL: return 2;
    case TYPE_LARGE_SHRINE: return action ? 3 : code;
    case TYPE_GATE: return 4;
    case TYPE_ALCHEMIST: return (sprite == 28 || sprite == 36 || sprite == 44) ? 8 : code;
    case TYPE_MILL:
      if (sprite == 63 || sprite == 70) return 9;
      return sprite == 33 ? 14 : code;
    case TYPE_FIRE: return 10;
    case TYPE_WINDMILL: return 11;
    case TYPE_FOUNTAIN: return 12;
    case TYPE_MINE: return action ? 15 : code;
    case TYPE_SAWMILL: return sprite != kNoSprite ? 16 : code;
    case TYPE_CAVE: return action ? 17 : code;
    case TYPE_SMALL_SHRINE: return 18;
    default: break;
  }
  switch (c.lowerGroup & 0x0F) {
    case 0:
      if ((sprite >= 2 && sprite <= 5) || sprite == 72 || sprite == 73) return 19;
      break;
    case 1:
      if (sprite >= 30 && sprite <= 121) return 13;
      break;
    case 4:
      if (sprite == 39) return 5;
      if (sprite == 11 || (sprite >= 23 && sprite <= 26)) return 7;
      if (sprite >= 17 && sprite <= 22) return 6;
      break;
    case 7:
      if (sprite >= 147 && sprite <= 167) return 14;
      break;
    default:
      break;
  }
  return code;
}

void PreSaveAdjust(MapModel& map, MapProblems& problems) {
  CheckGates(map, problems);
  CheckWhirlpools(map, problems);
  ClearAboveRandomTownsAndNumberHeroes(map);

  // Shore marks of an earlier save go first, so a second save gives the same marks.
  for (Cell& c : map.grid.cells)
    if (c.primaryType == TYPE_SHORE) c.primaryType = 0;
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      MarkShore(map, x, y);
      map.featureCodes[CellIndex(x, y)] = FeatureCode(map, x, y);
    }
  }
  RepairMountainsAndTrees(map, problems);
}
