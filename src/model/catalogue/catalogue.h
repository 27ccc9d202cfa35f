// The object catalogue: the 295 constant templates everything on the map is made from, in their
// fixed order (searches that take the first match depend on it). Read-only; never saved.
//
// For the art builder: sprite_needs.h lists, per sprite set, every sprite the catalogue draws and
// which of them animate (an animated sprite s needs frames s+1 .. s+6 directly after it). The
// 16-pixel sets use the same numbering as the 32-pixel ones. To draw a multi-cell object as one
// picture, walk Catalogue(): sprites[cell] sits at FootprintCellOffset(cell) from the anchor
// (bottom-left) cell; cells with kNoObjectSprite are empty.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "model/catalogue/object_record.h"

constexpr int kCatalogueSize = 295;

// Every record in table order.
std::span<const ObjectRecord, kCatalogueSize> Catalogue();
// Record 0..294; an index outside the table is a programming error and aborts.
const ObjectRecord& CatalogueRecord(int index);

// Index of the first record whose name equals `name` without regard to letter case, or -1. The
// name is compared in its 8-character blank-padded form: "xtown   " and "xtown" both find xtown;
// a name longer than 8 characters finds nothing.
int FindObject(std::string_view name);
// The first record found by FindObject, or nullptr.
const ObjectRecord* FindObjectRecord(std::string_view name);
// Indices, in table order, of the records whose name begins with `prefix` (without regard to case).
std::vector<int> FindObjectsByPrefix(std::string_view prefix);

// The sprite set of a group at zoom 0 (32-pixel cells, "obj32-00.icn") or zoom 1 (16-pixel cells,
// "obj16-00.icn"); nullptr for a group outside 0..13.
const char* SpriteSetName(int group, int zoom);
