// The one map the editor holds: 72 x 72 cells stored column after column, two placement serials per
// cell, the extra-record table (towns, castles, hero objects), the information block and the undo
// snapshot. Files carry the same byte layout (map_file.h), which copies cells and serials whole only
// where static checks prove the structs match it byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"
#include "model/object_type.h"

constexpr int kMapWidth = 72;
constexpr int kMapHeight = 72;
constexpr int kCellCount = kMapWidth * kMapHeight;
constexpr int kCellBytes = 10;
constexpr int kSerialBytes = 4;
constexpr int kTerrainTiles = 140;
constexpr int kRecordSlots = 255;   // slot 0 is never used
constexpr int kTownRecordSize = 70;
constexpr int kHeroRecordSize = 75;
constexpr int kHeroIdentityByte = 16;
constexpr int kHeroIdentities = 36;

enum Terrain : uint8_t {
  TERRAIN_WATER = 0,
  TERRAIN_GRASS,
  TERRAIN_SNOW,
  TERRAIN_SWAMP,
  TERRAIN_LAVA,
  TERRAIN_DESERT,
  TERRAIN_DIRT,
};

// Bits of Cell::flags.
enum : uint8_t {
  CELL_MIRROR_V = 0x01,       // ground tile mirrored top to bottom
  CELL_MIRROR_H = 0x02,       // ground tile mirrored left to right
  CELL_LOWER_ANIMATED = 0x04,
  CELL_UPPER_ANIMATED = 0x08,
  CELL_MARKER = 0x10,         // a marker sprite (group 11) is attached
};

constexpr uint8_t kNoSprite = 255;
constexpr uint8_t kMarkBit = 0x80;    // in secondaryType

// Object categories for RemoveObjects: 1 << terrain for the scenery of groups 0..9 and 11, plus these.
enum : uint16_t {
  CATEGORY_TOWNS = 0x80,
  CATEGORY_MONSTERS = 0x100,
  CATEGORY_ARTIFACTS = 0x200,
  CATEGORY_TREASURE = 0x400,
  CATEGORY_ALL = 0x7FF,
};

struct Cell {
  uint8_t ground = 0;         // terrain * 20 + shape * 4 + variant, 0..139
  uint8_t lowerGroup = 0;     // low nibble: sprite group; high nibble 11 with a mine marker
  uint8_t lowerSprite = kNoSprite;
  uint8_t upperGroup = 0;
  uint8_t upperSprite = kNoSprite;
  uint8_t markerSprite = 0;   // drawn from group 11
  uint8_t flags = 0;
  uint8_t secondaryType = 0;  // type of a second object sharing the cell; 0x80 mark bit
  uint8_t primaryType = 0;    // object type code; 0x80 on the action cell
  uint8_t recordIndex = 0;    // extra-record index (towns, heroes) or monster count

  friend bool operator==(const Cell&, const Cell&) = default;
};

struct CellSerials {
  uint16_t lowerSerial = 0;
  uint16_t upperSerial = 0;

  friend bool operator==(const CellSerials&, const CellSerials&) = default;
};

// Cells and serials together: what the snapshot holds and undo swaps (72576 bytes on disk).
struct MapGrid {
  std::array<Cell, kCellCount> cells{};
  std::array<CellSerials, kCellCount> serials{};

  friend bool operator==(const MapGrid&, const MapGrid&) = default;
};

// The 1364-byte information block; the offsets in the comments are those of the block in a file.
struct MapInfo {
  static constexpr int kBytes = 1364;
  static constexpr int kCopies = 8;
  static constexpr int kNameBytes = 15;
  static constexpr int kDescriptionBytes = 121;

  uint16_t magic = 1000;                                  // 0
  uint8_t difficulty = 1;                                 // 2: 0 easy .. 3 impossible
  uint8_t sizeClass = 1;                                  // 3: 0 small, 1 medium, 2 large
  char names[kCopies][kNameBytes] = {};                   // 4
  uint8_t reserved1[30] = {};                             // 124, carried through
  char descriptions[kCopies][kDescriptionBytes] = {};     // 154
  uint8_t reserved2[240] = {};                            // 1122, carried through
  uint16_t version = 1000;                                // 1362

  friend bool operator==(const MapInfo&, const MapInfo&) = default;
};

struct MapModel {
  MapGrid grid;
  MapGrid snapshot;
  uint16_t placementCounter = 1;  // the last serial handed out
  // Extra records: slot i holds the record a cell refers to with recordIndex i.
  std::array<std::vector<uint8_t>, kRecordSlots> records;
  uint32_t recordCount = 1;       // one more than the records in use
  MapInfo info;
  uint8_t formatFlag = 1;         // 1 current format (serials meaningful), 0 loaded from an old file
  char fileName[16] = {};
  bool changed = false;           // set when a cell dialog changes the map
  std::array<uint8_t, kCellCount> featureCodes{};  // recomputed before every save

  Cell& CellAt(int x, int y) { return grid.cells[x * kMapHeight + y]; }
  const Cell& CellAt(int x, int y) const { return grid.cells[x * kMapHeight + y]; }
  CellSerials& SerialsAt(int x, int y) { return grid.serials[x * kMapHeight + y]; }
  const CellSerials& SerialsAt(int x, int y) const { return grid.serials[x * kMapHeight + y]; }
  // The record a cell refers to, or null when the index is 0 or beyond the records in use.
  std::vector<uint8_t>* RecordOf(const Cell& cell);
  const std::vector<uint8_t>* RecordOf(const Cell& cell) const;
};

inline bool InsideMap(int x, int y) { return x >= 0 && x < kMapWidth && y >= 0 && y < kMapHeight; }
inline int CellIndex(int x, int y) { return x * kMapHeight + y; }

// Terrain of a ground tile: tile / 20 for the 140 tiles, water for anything beyond (inline: the
// generator and the terrain repair ask for it millions of times).
inline int TerrainOf(int tile) { return tile >= 0 && tile < kTerrainTiles ? tile / 20 : TERRAIN_WATER; }
// The category bit of an object of this group and sprite standing on cell (x, y); 0 for none.
uint16_t ObjectCategory(const MapModel& map, int group, int sprite, int x, int y);
// Resets every cell of the rectangle to a random plain water tile with no objects and no serials.
void ClearRegion(MapModel& map, Random& random, int x, int y, int w, int h);
// Removes the objects of the given categories standing on the rectangle; in the current format
// whole objects go by their placement serial, in an old-format map only the matching cells.
void RemoveObjects(MapModel& map, int x, int y, int w, int h, uint16_t categories, bool bothLayers);
// Frees every extra record.
void ClearRecords(MapModel& map);
// True when no further record fits into the table.
bool RecordTableFull(const MapModel& map);
// Appends a record and returns its index. A full table refuses and returns 0, so no slot past the 255
// is ever written (placement refuses such an object beforehand, with RecordTableFullText).
int AddRecord(MapModel& map, std::vector<uint8_t> record);
// Copies cells and serials into the snapshot.
void TakeSnapshot(MapModel& map);
// Undo: swaps the live grid with the snapshot.
void SwapSnapshot(MapModel& map);
// The information, file name and format flag of a new map numbered by these counters; the records
// are left alone. The editor counts its new maps in the settings (ResetMapInfo in editor/map_io.h).
void FillNewMapInfo(MapModel& map, bool randomMap, int32_t firstMapOffset, int32_t currentMapOffset);
// The four-letter prefix of a new map's file name ("VAAA" for 0, "WAAA" for 17576).
std::string FourLetterName(int n);

// The texts of the information block, read without running past their fields.
std::string MapName(const MapInfo& info);
std::string MapDescription(const MapInfo& info);
// Sets all eight copies (cut to fit the field with its terminating zero).
void SetMapName(MapInfo& info, const std::string& name);
void SetMapDescription(MapInfo& info, const std::string& description);

// The message shown when the record table is full.
const char* RecordTableFullText();
