/*
 * Trims record names and converts records to and from their 45-byte form; both conversions use the
 * same offsets, so a field moved in one must move in the other.
 */
#include "model/catalogue/object_record.h"

#include <cstring>

// The view points into this record and must not outlive it. A name of blanks only gives an empty
// view.
std::string_view ObjectRecord::Name() const {
  std::size_t n = 0;
  while (n < 8 && name[n] != 0) ++n;
  while (n > 0 && name[n - 1] == ' ') --n;
  return {name, n};
}

namespace {
// Works byte by byte, so the host's byte order doesn't matter and odd offsets such as 11 need no
// alignment.
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

ObjectRecordBytes EncodeObjectRecord(const ObjectRecord& r) {
  ObjectRecordBytes b{};
  std::memcpy(&b[0], r.name, 9);
  b[9] = r.group;
  b[10] = r.paletteClass;
  Put16(&b[11], r.scatterChance);
  Put16(&b[13], r.occupiedMask);
  b[15] = r.terrainMask;
  Put16(&b[16], r.upperMask);
  Put16(&b[18], r.markMask);
  Put16(&b[20], r.animatedMask);
  Put16(&b[22], r.attachCellMask);
  b[24] = r.attachSprite;
  b[25] = r.attachFlags;
  Put16(&b[26], r.actionMask);
  b[28] = r.objectType;
  std::memcpy(&b[29], r.sprites, kFootprintCells);
  return b;
}

ObjectRecord DecodeObjectRecord(const uint8_t* b) {
  ObjectRecord r{};
  std::memcpy(r.name, b, 9);
  r.group = b[9];
  r.paletteClass = b[10];
  r.scatterChance = Get16(b + 11);
  r.occupiedMask = Get16(b + 13);
  r.terrainMask = b[15];
  r.upperMask = Get16(b + 16);
  r.markMask = Get16(b + 18);
  r.animatedMask = Get16(b + 20);
  r.attachCellMask = Get16(b + 22);
  r.attachSprite = b[24];
  r.attachFlags = b[25];
  r.actionMask = Get16(b + 26);
  r.objectType = b[28];
  std::memcpy(r.sprites, b + 29, kFootprintCells);
  return r;
}
