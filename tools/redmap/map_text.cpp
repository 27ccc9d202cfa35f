/*
 * Turns parts of a map into lists of name and value strings that can be compared or printed.
 * CellFields and InfoFields read straight from the MapModel; for records, RecordKind names the
 * kind from the cell and RecordFields uses that name to pick a field table, which Fields walks
 * over the raw bytes. The functions keep no state between calls, and rows come in the order the
 * code adds them. HexBytes shows bytes that have no field of their own, and JsonString quotes text
 * for JSON.
 */
#include "map_text.h"

#include <cstdio>
#include <cstring>

#include "core/text.h"
#include "map_input.h"
#include "map_report.h"
#include "model/map_tables.h"
#include "model/object_type.h"

namespace {

std::string Hex2(int v) {
  char b[8];
  // The mask limits the text to four characters whatever the int holds, so it fits the buffer:
  // 0x1E0 gives "0xe0".
  std::snprintf(b, sizeof b, "0x%02x", v & 0xFF);
  return b;
}

// Written as group:sprite, with the group taken from the low four bits of its byte. The whole byte
// is added only when a higher bit is set: group 0x23 with sprite 5 gives "3:5 (group byte 0x23)".
std::string Layer(uint8_t group, uint8_t sprite) {
  if (sprite == kNoSprite) return "none";
  std::string s = std::to_string(group & 15) + ":" + std::to_string(sprite);
  if (group >> 4) s += " (group byte " + Hex2(group) + ")";
  return s;
}

// A text field with its terminating zero: the text up to it, in UTF-8.
std::string Text(const char* field, size_t size) {
  return text::ToUtf8(std::string(field, strnlen(field, size)));
}

// Reads the byte as two's complement: 0xFF is -1, 0x7F is 127.
int Signed(uint8_t b) { return static_cast<int8_t>(b); }

struct Field {
  const char* name;
  int at, size;
  // Works for one-byte fields only, since Fields passes just the low byte of the value to Signed.
  bool isSigned;
  int shown = 0;  // added to the stored value (the guild level is stored less one)
};

// Town and castle records, and hero records, as their editors read them.
constexpr Field kTownFields[] = {
    {"customised", 0, 1, false}, {"owner", 1, 1, true},         {"buildings", 2, 2, false},
    {"guild level", 4, 1, false, 1}, {"troop 1 kind", 5, 1, true}, {"troop 2 kind", 6, 1, true},
    {"troop 3 kind", 7, 1, true}, {"troop 4 kind", 8, 1, true}, {"troop 5 kind", 9, 1, true},
    {"troop 1 count", 10, 2, false}, {"troop 2 count", 12, 2, false}, {"troop 3 count", 14, 2, false},
    {"troop 4 count", 16, 2, false}, {"troop 5 count", 18, 2, false},
};
constexpr Field kHeroFields[] = {
    {"owner", 0, 1, false},         {"troop 1 kind", 1, 1, true},   {"troop 2 kind", 2, 1, true},
    {"troop 3 kind", 3, 1, true},   {"troop 4 kind", 4, 1, true},   {"troop 5 kind", 5, 1, true},
    {"troop 1 count", 6, 2, false}, {"troop 2 count", 8, 2, false}, {"troop 3 count", 10, 2, false},
    {"troop 4 count", 12, 2, false}, {"troop 5 count", 14, 2, false}, {"hero", 16, 1, false},
    {"artifact 1", 17, 1, true},    {"artifact 2", 18, 1, true},    {"artifact 3", 19, 1, true},
    {"artifact 4", 20, 1, true},    {"experience", 21, 4, false},
};

// The record must reach the end of the last table entry, as the bytes are read without a check
// here; RecordFields tests the size first. Table entries must stand in offset order, because the
// end of the last one is taken as the end of the known part.
template <size_t N>
NamedValues Fields(const Field (&fields)[N], const std::vector<uint8_t>& r) {
  NamedValues out;
  int end = 0;
  for (const Field& f : fields) {
    uint32_t v = 0;
    // Low byte first: 0x34 followed by 0x12 gives 0x1234, shown as 4660.
    for (int k = 0; k < f.size; ++k) v |= static_cast<uint32_t>(r[f.at + k]) << (8 * k);
    const long long value = f.isSigned ? Signed(static_cast<uint8_t>(v)) : static_cast<long long>(v);
    out.emplace_back(f.name, std::to_string(value + f.shown));
    end = f.at + f.size;
  }
  // Bytes past the table still get a row, so a difference there shows up. A town record of 24
  // bytes ends with "bytes 20..23".
  if (r.size() > static_cast<size_t>(end)) {
    bool zero = true;
    for (size_t i = static_cast<size_t>(end); i < r.size(); ++i) zero = zero && !r[i];
    out.emplace_back("bytes " + std::to_string(end) + ".." + std::to_string(r.size() - 1),
                     zero ? "all 0" : HexBytes(r.data() + end, r.size() - end));
  }
  return out;
}

}  // namespace

std::string HexBytes(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // High digit first, so the bytes 0x0A and 0xFF give "0aff".
  for (size_t i = 0; i < count; ++i) out += digits[bytes[i] >> 4], out += digits[bytes[i] & 15];
  return out;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    // Compared as unsigned, or the bytes of a multi-byte UTF-8 character would be negative where
    // char is signed and would be escaped as control characters.
    auto u = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", u);
          out += esc;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

NamedValues CellFields(const MapModel& map, int x, int y, bool brief) {
  const Cell& c = map.CellAt(x, y);
  const CellSerials& s = map.SerialsAt(x, y);
  NamedValues out;
  // `empty` matters only with `brief`. Ground and terrain pass false, so they are listed either
  // way.
  auto add = [&](const char* name, const std::string& value, bool empty) {
    if (!brief || !empty) out.emplace_back(name, value);
  };
  add("ground", std::to_string(c.ground), false);
  // TerrainOf is asked only about tile numbers below kTerrainTiles.
  add("terrain", c.ground < kTerrainTiles ? TerrainKey(TerrainOf(c.ground)) : "none", false);
  add("mirror", std::to_string(c.flags & 3), !(c.flags & 3));
  add("lower", Layer(c.lowerGroup, c.lowerSprite), c.lowerSprite == kNoSprite && !c.lowerGroup);
  add("lower animated", (c.flags & CELL_LOWER_ANIMATED) ? "yes" : "no", !(c.flags & CELL_LOWER_ANIMATED));
  add("marker", (c.flags & CELL_MARKER) ? std::to_string(c.markerSprite) : "none",
      !(c.flags & CELL_MARKER) && !c.markerSprite);
  // A sprite byte other than 0 makes the call above add its row even with `brief`, so back() is
  // the marker row. Without that, this line would overwrite the row before it.
  if (!(c.flags & CELL_MARKER) && c.markerSprite) out.back().second = "none (sprite byte " + std::to_string(c.markerSprite) + ")";
  add("upper", Layer(c.upperGroup, c.upperSprite), c.upperSprite == kNoSprite && !c.upperGroup);
  add("upper animated", (c.flags & CELL_UPPER_ANIMATED) ? "yes" : "no", !(c.flags & CELL_UPPER_ANIMATED));
  add("other flags", Hex2(c.flags & 0xE0), !(c.flags & 0xE0));
  add("type", Hex2(c.primaryType), !c.primaryType);
  add("second type", Hex2(c.secondaryType), !c.secondaryType);
  add("record index", std::to_string(c.recordIndex), !c.recordIndex);
  add("lower serial", std::to_string(s.lowerSerial), !s.lowerSerial);
  add("upper serial", std::to_string(s.upperSerial), !s.upperSerial);
  return out;
}

std::string RecordKind(const Cell& c) {
  if (c.primaryType == Entrance(TYPE_HERO)) return "hero";
  // Castles must be tested before towns: the last test accepts Entrance(TYPE_TOWN) by type alone
  // and would call a castle entrance of that type a town.
  if (IsCastleEntrance(c)) return "castle";
  // A town entrance, or the gate of a town picture that is neither castle nor town (not one of
  // the gate sprites): its record is a town record all the same.
  if (IsTownEntrance(c) || c.primaryType == Entrance(TYPE_TOWN)) return "town";
  return "";
}

NamedValues RecordFields(const std::string& kind, const std::vector<uint8_t>& record) {
  // The least sizes are the ends of the tables: 18 + 2 = 20 here, 21 + 4 = 25 for a hero. A new
  // last entry in a table needs its number raised too, or Fields would read past the record.
  if ((kind == "town" || kind == "castle") && record.size() >= 20) return Fields(kTownFields, record);
  if (kind == "hero" && record.size() >= 25) return Fields(kHeroFields, record);
  return {{"bytes", HexBytes(record.data(), record.size())}};
}

NamedValues InfoFields(const MapModel& map) {
  const MapInfo& info = map.info;
  NamedValues out;
  out.emplace_back("layout", LayoutName(map));
  out.emplace_back("name", Text(info.names[0], MapInfo::kNameBytes));
  out.emplace_back("description", Text(info.descriptions[0], MapInfo::kDescriptionBytes));
  out.emplace_back("difficulty", std::to_string(info.difficulty));
  out.emplace_back("size", std::to_string(info.sizeClass));
  // The copies the editor keeps equal, and what lies after the text in the first: shown only when
  // they hold something the texts above do not.
  auto copies = [&](const char* first, int size, const char* what) {
    // Bounded by the field size, so a text that fills its field without a terminating zero is
    // measured correctly; its tail is then empty and reads "all 0".
    const size_t length = strnlen(first, static_cast<size_t>(size));
    const auto* bytes = reinterpret_cast<const uint8_t*>(first);
    bool zero = true;
    for (size_t i = length; i < static_cast<size_t>(size); ++i) zero = zero && !bytes[i];
    out.emplace_back(std::string(what) + " after its end",
                     zero ? "all 0" : HexBytes(bytes + length, static_cast<size_t>(size) - length));
    bool same = true;
    // Whole fields are compared, with the bytes after the terminating zero, so copies with equal
    // texts can still differ. The copies must lie back to back, as they are reached by steps of
    // `size` from the first.
    for (int i = 1; i < MapInfo::kCopies; ++i) same = same && std::memcmp(first, first + i * size, static_cast<size_t>(size)) == 0;
    out.emplace_back(std::string("other ") + what + " copies",
                     same ? "same as the first" : HexBytes(bytes + size, static_cast<size_t>(size) * (MapInfo::kCopies - 1)));
  };
  copies(info.names[0], MapInfo::kNameBytes, "name");
  copies(info.descriptions[0], MapInfo::kDescriptionBytes, "description");
  out.emplace_back("reserved 124..153", HexBytes(info.reserved1, sizeof info.reserved1));
  out.emplace_back("reserved 1122..1361", HexBytes(info.reserved2, sizeof info.reserved2));
  out.emplace_back("header", std::to_string(info.magic));
  out.emplace_back("version", std::to_string(info.version));
  out.emplace_back("placement counter", std::to_string(map.placementCounter));
  // One less than recordCount, in line with CellFields, which treats record index 0 as holding
  // nothing.
  out.emplace_back("stored records", std::to_string(map.recordCount - 1));
  return out;
}
