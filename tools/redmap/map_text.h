// Maps told as text for `redmap diff` and `redmap cells`: the fields of a cell, of a town, castle
// or hero record, and of the information block, each with its value as a short string.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/map_model.h"

using NamedValues = std::vector<std::pair<std::string, std::string>>;

// Every field of a cell and its placement serials, in a fixed order ("ground", "terrain",
// "mirror", "lower", ...). With `brief` the fields that hold nothing (no object, no flag, 0) are
// left out.
NamedValues CellFields(const MapModel& map, int x, int y, bool brief);

// What the record is the record of: "town", "castle", "hero", or "" when the cell holds none.
std::string RecordKind(const Cell& cell);
// The fields of a town or castle record (kind "town" or "castle") or a hero record, then the bytes
// no field covers; any other record, or one too short for its fields, as its bytes.
NamedValues RecordFields(const std::string& kind, const std::vector<uint8_t>& record);

// The information block's fields and the map-wide values: layout, name, description, difficulty,
// size, the other copies of the texts when they differ from the first, the reserved areas,
// version, placement counter and the number of stored records.
NamedValues InfoFields(const MapModel& map);

// Bytes as lower-case hexadecimal digits.
std::string HexBytes(const uint8_t* bytes, size_t count);
// A string for JSON, with its quotes.
std::string JsonString(const std::string& utf8);
