// One template of the object catalogue: which sprites an object draws on which cells of its
// footprint, where it may stand, and what placement writes into the map cells it covers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Size of a record in its byte form (the object palette and anything that stores a record copy it
// as these 45 bytes, fields in declaration order, 16-bit fields little-endian).
constexpr int kObjectRecordBytes = 45;
// Cells of a footprint: a 5-column, 3-row block above and to the right of the anchor, plus one cell
// above the middle of its top row.
constexpr int kFootprintCells = 16;
// A sprites entry that draws nothing on its cell.
constexpr uint8_t kNoObjectSprite = 255;
// Frames of an animated sprite: they follow the base sprite directly in its set.
constexpr int kAnimationFrames = 6;

// Bits of attachFlags.
constexpr uint8_t kAttachIsMarker = 0x01;   // the record is itself a mine marker piece
constexpr uint8_t kAttachOwnSprite = 0x02;  // the record names the marker to attach in attachSprite

// Values of paletteClass: which page of the object palette shows the record.
enum PaletteClass : uint8_t {
  kPaletteTerrain = 0,
  kPaletteTowns = 1,
  kPaletteMonsters = 2,
  kPaletteArtifacts = 3,
  kPaletteTreasure = 4,
};

// The sprite groups; each names a pair of sprite sets (SpriteSetName in catalogue.h).
constexpr int kSpriteGroups = 14;
constexpr int kGroupMountains = 8;
constexpr int kGroupTrees = 9;
constexpr int kGroupTowns = 10;
constexpr int kGroupResources = 11;  // mines, mills, resources and the mine markers
constexpr int kGroupMonsters = 12;
constexpr int kGroupArtifacts = 13;

struct ObjectRecord {
  char name[9];             // 8 characters padded with blanks, then a zero
  uint8_t group;            // sprite group 0..13
  uint8_t paletteClass;     // PaletteClass
  uint16_t scatterChance;   // percent with which random scattering accepts the record; 0 = never
  uint16_t occupiedMask;    // footprint cells the object claims
  uint8_t terrainMask;      // bit t: may stand on terrain t (0 water .. 6 dirt)
  uint16_t upperMask;       // cells drawn in the upper layer of the map cell
  uint16_t markMask;        // cells whose map cell gets the mark bit of secondaryType
  uint16_t animatedMask;    // cells whose sprite animates
  uint16_t attachCellMask;  // cells that receive the attached mine marker
  uint8_t attachSprite;     // marker chosen by the record (with kAttachOwnSprite)
  uint8_t attachFlags;      // kAttachIsMarker, kAttachOwnSprite
  uint16_t actionMask;      // cells where a hero interacts with the object
  uint8_t objectType;       // type code written into primaryType (0x80 added on action cells)
  uint8_t sprites[kFootprintCells];  // sprite per footprint cell, kNoObjectSprite for none

  // The name without its blank padding.
  std::string_view Name() const;
  bool Draws(int cell) const { return sprites[cell] != kNoObjectSprite; }
  bool AllowsTerrain(int terrain) const {
    return terrain >= 0 && terrain < 8 && (terrainMask >> terrain) & 1;
  }
};

// Offset of a footprint cell from the anchor: x grows to the right, y downwards on the map, so the
// rows of the block go to negative dy.
struct FootprintOffset {
  int dx;
  int dy;
};
constexpr FootprintOffset FootprintCellOffset(int cell) {
  if (cell == 15) return {2, -3};
  return {cell % 5, -(cell / 5)};
}

// Size in cells of an object whose footprint is the given occupied mask.
constexpr int FootprintWidth(uint16_t occupied) {
  if (occupied & 0x4210) return 5;
  if (occupied & 0x2108) return 4;
  if (occupied & 0x9084) return 3;
  if (occupied & 0x0842) return 2;
  if (occupied & 0x0421) return 1;
  return 0;
}
constexpr int FootprintHeight(uint16_t occupied) {
  if (occupied & 0x8000) return 4;
  if (occupied & 0x7C00) return 3;
  if (occupied & 0x03E0) return 2;
  if (occupied & 0x001F) return 1;
  return 0;
}
inline int ObjectWidth(const ObjectRecord& r) { return FootprintWidth(r.occupiedMask); }
inline int ObjectHeight(const ObjectRecord& r) { return FootprintHeight(r.occupiedMask); }

using ObjectRecordBytes = std::array<uint8_t, kObjectRecordBytes>;
ObjectRecordBytes EncodeObjectRecord(const ObjectRecord& r);
ObjectRecord DecodeObjectRecord(const uint8_t* bytes);  // reads kObjectRecordBytes bytes
