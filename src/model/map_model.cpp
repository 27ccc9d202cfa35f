/*
 * Edits the map model in place: clears ground, removes objects, fills the record table, swaps the
 * grid with its one snapshot and sets the texts of a new map. RemoveObjects selects objects by the
 * category of the cells in a rectangle, then follows their serials over the whole grid, so parts
 * outside the rectangle go too. Cells refer to records by index with 0 for none, so slot 0 stays
 * unused and the record count starts at 1.
 */
#include "model/map_model.h"

#include <cstdio>
#include <cstring>

#include "core/language.h"
#include "core/random.h"
#include "core/text.h"

namespace {

bool IsTreasure(int group, int sprite) {
  if (group == 11) return (sprite >= 61 && sprite <= 67) || sprite == 84;
  if (group == 7) return sprite == 3 || sprite == 4 || sprite == 42;
  return false;
}

// The record itself stays in map.records; only this cell's reference goes, so indices held by
// other cells remain valid.
void EmptyLowerBySerial(Cell& c, CellSerials& s) {
  s.lowerSerial = 0;
  c.lowerGroup = 0;  // a mine marker goes with its mine
  c.lowerSprite = kNoSprite;
  c.flags &= static_cast<uint8_t>(~(CELL_LOWER_ANIMATED | CELL_MARKER | 0x80));
  // A second object that shared the cell becomes the cell's own.
  c.primaryType = TypeOf(c.secondaryType);
  c.secondaryType = 0;
  c.recordIndex = 0;
  c.markerSprite = 0;
}

void EmptyUpperBySerial(Cell& c, CellSerials& s) {
  s.upperSerial = 0;
  c.upperGroup = 0;
  c.upperSprite = kNoSprite;
  c.flags &= static_cast<uint8_t>(~(CELL_UPPER_ANIMATED | 0x20));
  // Drops the type but keeps the mark bit that shares this byte.
  c.secondaryType &= kMarkBit;
  if (c.lowerSprite == kNoSprite) c.primaryType = 0;
}

void EmptyOldFormatCell(Cell& c) {
  c.lowerGroup = 0;
  c.lowerSprite = kNoSprite;
  c.upperGroup = 0;
  c.upperSprite = kNoSprite;
  c.markerSprite = 0;
  c.flags &= CELL_MIRROR_V | CELL_MIRROR_H;
  c.secondaryType = 0;
  c.primaryType = 0;
  c.recordIndex = 0;
}

void RemoveBySerial(MapModel& map, uint16_t serial) {
  // Serial 0 stands for no object; searching for it would match the empty layers and strip types
  // and flags there.
  if (serial == 0) return;
  for (int i = 0; i < kCellCount; ++i) {
    Cell& c = map.grid.cells[i];
    CellSerials& s = map.grid.serials[i];
    if (s.lowerSerial == serial) EmptyLowerBySerial(c, s);
    if (s.upperSerial == serial) EmptyUpperBySerial(c, s);
  }
}

// An old-format map has no serials, so there only the matching cell itself can be emptied.
void RemoveLayer(MapModel& map, int x, int y, bool upper, uint16_t categories) {
  Cell& c = map.CellAt(x, y);
  int group = (upper ? c.upperGroup : c.lowerGroup) & 0x0F;
  int sprite = upper ? c.upperSprite : c.lowerSprite;
  // A layer emptied earlier in the sweep has group 0 and still counts as terrain; its serial 0
  // then makes RemoveBySerial return at once.
  if ((ObjectCategory(map, group, sprite, x, y) & categories) == 0) return;
  if (map.formatFlag == 0) {
    EmptyOldFormatCell(c);
    return;
  }
  const CellSerials& s = map.SerialsAt(x, y);
  // The serial is passed by value because emptying this cell zeroes s while the search is still
  // running.
  RemoveBySerial(map, upper ? s.upperSerial : s.lowerSerial);
}

void CopyText(char* field, int size, const std::string& value) {
  std::memset(field, 0, static_cast<size_t>(size));
  // Copying at most size - 1 bytes leaves the last byte 0, so a long text is cut but still
  // terminated.
  std::memcpy(field, value.data(), std::min(value.size(), static_cast<size_t>(size - 1)));
}

}  // namespace

std::vector<uint8_t>* MapModel::RecordOf(const Cell& cell) {
  // The count includes slot 0: with recordCount 3, only indices 1 and 2 are valid.
  if (cell.recordIndex == 0 || cell.recordIndex >= recordCount) return nullptr;
  return &records[cell.recordIndex];
}

const std::vector<uint8_t>* MapModel::RecordOf(const Cell& cell) const {
  if (cell.recordIndex == 0 || cell.recordIndex >= recordCount) return nullptr;
  return &records[cell.recordIndex];
}

uint16_t ObjectCategory(const MapModel& map, int group, int sprite, int x, int y) {
  // Tested first, since groups 7 and 11 would otherwise fall under terrain below.
  if (IsTreasure(group, sprite)) return CATEGORY_TREASURE;
  // The category follows the ground under this cell, not the sprite: terrain 3 gives 1 << 3 = 8.
  if ((group >= 0 && group < 10) || group == 11)
    return static_cast<uint16_t>(1u << TerrainOf(map.CellAt(x, y).ground));
  switch (group) {
    case 10: return CATEGORY_TOWNS;
    case 12: return CATEGORY_MONSTERS;
    case 13: return CATEGORY_ARTIFACTS;
    default: return 0;
  }
}

void ClearRegion(MapModel& map, Random& random, int x, int y, int w, int h) {
  for (int cx = x; cx < x + w; ++cx) {
    for (int cy = y; cy < y + h; ++cy) {
      Cell& c = map.CellAt(cx, cy);
      c = Cell{};
      c.ground = static_cast<uint8_t>(RandomInt(random, 0, 3));
      map.SerialsAt(cx, cy) = CellSerials{};
    }
  }
}

void RemoveObjects(MapModel& map, int x, int y, int w, int h, uint16_t categories, bool bothLayers) {
  for (int cx = x; cx < x + w; ++cx) {
    for (int cy = y; cy < y + h; ++cy) {
      RemoveLayer(map, cx, cy, false, categories);
      if (bothLayers) RemoveLayer(map, cx, cy, true, categories);
    }
  }
}

void ClearRecords(MapModel& map) {
  // Swapping with an empty vector releases the memory, which clear() would keep.
  for (auto& r : map.records) std::vector<uint8_t>().swap(r);
  map.recordCount = 1;
}

bool RecordTableFull(const MapModel& map) { return map.recordCount >= kRecordSlots; }

const char* RecordTableFullText() {
  return "На карте больше нет места для свойств городов, замков и героев. "
         "Объект не поставлен."_cp;
}

int AddRecord(MapModel& map, std::vector<uint8_t> record) {
  // 0 doubles as "no record" in a cell, so a caller must check for it before storing the index.
  if (RecordTableFull(map)) return 0;
  int index = static_cast<int>(map.recordCount);
  map.records[index] = std::move(record);
  ++map.recordCount;
  return index;
}

// Covers cells and serials only; records and the placement counter are not part of it.
void TakeSnapshot(MapModel& map) { map.snapshot = map.grid; }

// A second swap undoes the first.
void SwapSnapshot(MapModel& map) { std::swap(map.grid, map.snapshot); }

std::string FourLetterName(int n) {
  // n comes from the settings and may be anything; the letters are always capitals.
  unsigned u = static_cast<unsigned>(n);
  std::string s(4, 'A');
  // The first letter has only five values, V to Z, so names repeat after 5 * 17576 = 87880
  // numbers. For example, 17603 gives WABB.
  s[0] = static_cast<char>('V' + (u / 17576) % 5);
  s[1] = static_cast<char>('A' + (u / 676) % 26);
  s[2] = static_cast<char>('A' + (u / 26) % 26);
  s[3] = static_cast<char>('A' + u % 26);
  return s;
}

void FillNewMapInfo(MapModel& map, bool randomMap, int32_t firstMapOffset, int32_t currentMapOffset) {
  MapInfo& info = map.info;
  info.magic = 1000;
  info.version = 1000;
  info.sizeClass = 1;
  info.difficulty = 1;
  // InstallHead sets this flag again after the call, since a file without a header is in the old
  // format.
  map.formatFlag = 1;

  // The unsigned cast keeps the number within 0..999 for a negative offset: -1 gives 295.
  int k = static_cast<int>(static_cast<uint32_t>(currentMapOffset) % 1000);
  char name[64];
  std::snprintf(name, sizeof name, lang::Tr(randomMap ? "Случайная %d"_cp : "Нет имени %d"_cp), k);
  SetMapName(info, name);
  SetMapDescription(info, lang::Tr("Нет описания"_cp));

  // Added in 64 bits because two int32_t values may overflow. Offsets 0 and 27 give VABB1234.MAP.
  std::string file = FourLetterName(static_cast<int>(static_cast<int64_t>(firstMapOffset) + currentMapOffset)) + "1234.MAP";
  CopyText(map.fileName, sizeof map.fileName, file);
}


std::string MapName(const MapInfo& info) {
  return std::string(info.names[0], strnlen(info.names[0], MapInfo::kNameBytes));
}

std::string MapDescription(const MapInfo& info) {
  return std::string(info.descriptions[0],
                     strnlen(info.descriptions[0], MapInfo::kDescriptionBytes));
}

void SetMapName(MapInfo& info, const std::string& name) {
  // MapName reads only the first copy, so all are written together to stay equal.
  for (auto& copy : info.names) CopyText(copy, MapInfo::kNameBytes, name);
}

void SetMapDescription(MapInfo& info, const std::string& description) {
  for (auto& copy : info.descriptions) CopyText(copy, MapInfo::kDescriptionBytes, description);
}
