/*
 * Counts what a map holds and writes the result as text lines, JSON members or CSV fields.
 * CountObjects goes over the cells once and its MapCounts feeds all three writers; the lines and
 * the JSON also share BasicReport and CastleFigures, so a figure added there appears in both. The
 * balance figures come from MeasureBalance, which the first two call on request and the CSV on
 * each row. ReportCsvHeader and ReportCsvFields are tied by column order alone and must be changed
 * together.
 */
#include "map_report.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "core/text.h"
#include "model/object_type.h"
#include "model/map_tables.h"
#include "map_input.h"
#include "map_text.h"

namespace {

// One line per key: line breaks and other control characters in map texts become spaces.
std::string OneLine(const std::string& utf8) {
  // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character are 0x80 or
  // more, would compare as negative and be blanked. As unsigned values they pass unchanged.
  std::string s = utf8;
  for (char& ch : s)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
  return s;
}

std::string Steps(int d, bool json) {
  if (d == balance::kUnreached) return json ? "null" : "-";
  return std::to_string(d);
}

// The steps 4, 9 and unreached become "4 9 -" as text and "[4,9,null]" as JSON.
template <size_t N>
std::string StepList(const std::array<int, N>& steps, bool json) {
  std::string out = json ? "[" : "";
  for (size_t i = 0; i < N; ++i) {
    if (i) out += json ? "," : " ";
    out += Steps(steps[i], json);
  }
  return json ? out + "]" : out;
}

// The figures of one castle: "name: steps" pairs or JSON members.
std::vector<std::pair<std::string, std::string>> CastleFigures(const balance::CastleBalance& c,
                                                               bool json) {
  // The second part of each pair is finished output, in JSON an array or a bare number, so the
  // writers must not quote it. The keys are plain and get their quotes from the JSON writer.
  std::vector<std::pair<std::string, std::string>> figures;
  for (int k = 0; k < balance::kWorksKinds; ++k)
    figures.emplace_back(WorksKindName(k), StepList(c.works[static_cast<size_t>(k)], json));
  figures.emplace_back("towns", StepList(c.towns, json));
  figures.emplace_back("treasure", StepList(c.treasure, json));
  figures.emplace_back("obelisks", StepList(c.obelisks, json));
  figures.emplace_back("nearby", std::to_string(c.nearbyObjects));
  figures.emplace_back("cost", std::to_string(c.cost));
  return figures;
}

// Kinds below kWorksKinds are works and the named constants follow; any other number falls through
// to "obelisks", so a new kind needs a case of its own here.
const char* KindName(int kind) {
  return kind < balance::kWorksKinds    ? WorksKindName(kind)
         : kind == balance::kTownsKind   ? "towns"
         : kind == balance::kTreasureKind ? "treasure"
                                         : "obelisks";
}

// What the castle reaches none of and why, as "sawmill (blocked at 14,42), lab (no way over land)".
std::string MissesText(const std::vector<balance::Miss>& misses) {
  std::string out;
  for (const balance::Miss& m : misses) {
    out += std::string(out.empty() ? "" : ", ") + KindName(m.kind) + " (";
    // A negative x means that no blocking cell was found; onMap then decides between the two
    // remaining reasons.
    if (m.x >= 0)
      out += "blocked at " + std::to_string(m.x) + "," + std::to_string(m.y) + ")";
    else
      out += m.onMap ? "no way over land)" : "none on the map)";
  }
  return out;
}

std::string MissesJson(const std::vector<balance::Miss>& misses) {
  std::string out = "[";
  for (const balance::Miss& m : misses) {
    if (out.size() > 1) out += ",";
    // The cell is an array such as [14,42], or null without one. onMap is written in either case,
    // so a reader can tell "no way" from "none on the map" when blocked is null.
    out += "{\"kind\":" + JsonString(KindName(m.kind)) + ",\"blocked\":" +
           (m.x >= 0 ? "[" + std::to_string(m.x) + "," + std::to_string(m.y) + "]" : std::string("null")) +
           ",\"onMap\":" + (m.onMap ? "true" : "false") + "}";
  }
  return out + "]";
}

// The two lists are kept apart because JSON quotes and escapes the texts but not the numbers.
// Vectors of pairs rather than a map keep the keys in the order they are printed in.
struct Report {
  std::vector<std::pair<std::string, std::string>> texts;    // UTF-8, quoted in JSON
  std::vector<std::pair<std::string, std::string>> numbers;  // printed as they are
};

Report BasicReport(const MapModel& map, const MapCounts& n) {
  Report r;
  r.texts = {
      {"layout", LayoutName(map)},
      {"name", text::ToUtf8(MapName(map.info))},
      {"description", text::ToUtf8(MapDescription(map.info))},
  };
  // The records figure is one less than recordCount: a count of 1 prints 0. The cast comes first
  // so that the subtraction is done in a signed type.
  const std::pair<const char*, long> numbers[] = {
      {"difficulty", map.info.difficulty}, {"size", map.info.sizeClass},
      {"records", static_cast<long>(map.recordCount) - 1},
      {"castles", n.castles}, {"towns", n.towns}, {"mines", n.mines}, {"monsters", n.monsters},
      {"heroes", n.heroes}, {"artifacts", n.artifacts}, {"obelisks", n.obelisks}, {"gates", n.gates},
  };
  for (auto& [key, value] : numbers) r.numbers.emplace_back(key, std::to_string(value));
  return r;
}

}  // namespace

// Objects are counted by their entrance or action cell, so that one covering several cells counts
// once. The tests are independent and one cell can add to several figures: a mine adds to mines
// and, if WorksKind knows its kind, to minesByKind.
MapCounts CountObjects(const MapModel& map) {
  MapCounts n;
  for (int x = 0; x < kMapWidth; ++x) {
    for (int y = 0; y < kMapHeight; ++y) {
      const Cell& c = map.CellAt(x, y);
      const uint8_t t = c.primaryType;
      n.castles += IsCastleEntrance(c);
      n.towns += IsTownEntrance(c);
      n.mines += t == (kActionBit | TYPE_MINE) || t == (kActionBit | TYPE_SAWMILL) ||
                 t == (kActionBit | TYPE_ALCHEMIST);
      // The four numbered random monsters are tested as a range, which relies on their type values
      // being consecutive.
      n.monsters += t == (kActionBit | TYPE_MONSTER) || t == (kActionBit | TYPE_RANDOM_MONSTER) ||
                    (t >= (kActionBit | TYPE_RANDOM_MONSTER_1) && t <= (kActionBit | TYPE_RANDOM_MONSTER_4));
      n.heroes += t == (kActionBit | TYPE_HERO);
      n.artifacts += t == (kActionBit | TYPE_ARTIFACT) || t == (kActionBit | TYPE_RANDOM_ARTIFACT);
      n.obelisks += t == (kActionBit | TYPE_OBELISK);
      // The mask drops the top bit, so a gate cell counts with or without it, unlike the types
      // above that are compared with kActionBit included.
      n.gates += (t & 0x7F) == TYPE_GATE;
      const int kind = balance::WorksKind(map, x, y);
      if (kind >= 0) ++n.minesByKind[static_cast<size_t>(kind)];
      n.treasure += balance::IsTreasureEntrance(c);
      // The range check guards the array: a ground value that belongs to none of the seven
      // terrains is left out, and the shares then add up to less than 100.
      const int terrain = TerrainOf(c.ground);
      if (terrain >= 0 && terrain < 7) ++n.terrainCells[static_cast<size_t>(terrain)];
    }
  }
  return n;
}

// An empty text answers a number outside the table. The names serve as text labels, JSON keys and
// CSV columns, so changing one changes all three outputs.
const char* WorksKindName(int kind) {
  static const char* const kNames[balance::kWorksKinds] = {"sawmill", "lab",   "mine2", "mine3",
                                                           "mine4",   "mine5", "mine6"};
  return kind >= 0 && kind < balance::kWorksKinds ? kNames[kind] : "";
}

const char* TerrainKey(int terrain) {
  static const char* const kNames[7] = {"water", "grass", "snow", "swamp", "lava", "desert", "dirt"};
  return terrain >= 0 && terrain < 7 ? kNames[terrain] : "";
}

// The 100.0 comes first to make the division one of doubles; with whole numbers a partial share
// would lose its fraction. A quarter of the cells gives "25.0". Each share is rounded by itself,
// so the seven may not add up to exactly 100.0.
std::string SharePercent(int cells) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 100.0 * cells / kCellCount);
  return text;
}

// Rounded to three places, so 0.5996 reads "0.600": the printed figure can look equal to a limit
// that the value itself is below.
std::string Figure(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string ReportLines(const MapModel& map, bool withBalance) {
  const MapCounts n = CountObjects(map);
  const Report r = BasicReport(map, n);
  std::string out;
  for (auto& [key, value] : r.texts) out += key + ": " + OneLine(value) + "\n";
  for (auto& [key, value] : r.numbers) out += key + ": " + value + "\n";
  // Returning here also spares the work of MeasureBalance, which the plain report does not need.
  if (!withBalance) return out;
  out += "mines by kind:";
  for (int k = 0; k < balance::kWorksKinds; ++k)
    out += std::string(k ? ", " : " ") + WorksKindName(k) + " " + std::to_string(n.minesByKind[static_cast<size_t>(k)]);
  out += "\ntreasure: " + std::to_string(n.treasure) + "\nland share:";
  for (int t = 0; t < 7; ++t)
    out += std::string(t ? ", " : " ") + TerrainKey(t) + " " + SharePercent(n.terrainCells[static_cast<size_t>(t)]);
  out += "\n";
  const balance::MapBalance b = balance::MeasureBalance(map);
  for (const balance::CastleBalance& c : b.castles) {
    out += "castle " + std::to_string(c.x) + "," + std::to_string(c.y) + ":";
    bool first = true;
    for (auto& [key, value] : CastleFigures(c, false)) {
      out += (first ? " " : ", ") + key + " " + value;
      first = false;
    }
    out += "\n";
    // A castle that reaches something of every kind gets no second line, so the number of lines
    // per castle varies between one and two.
    const std::vector<balance::Miss> misses = balance::Misses(map, c);
    if (!misses.empty())
      out += "castle " + std::to_string(c.x) + "," + std::to_string(c.y) + " reaches no " + MissesText(misses) + "\n";
  }
  out += "spread: " + Figure(b.spread) + "\nfairness: " + Figure(b.fairness) + "\n";
  return out;
}

std::string ReportJsonMembers(const MapModel& map, bool withBalance) {
  const MapCounts n = CountObjects(map);
  const Report r = BasicReport(map, n);
  std::string out;
  for (auto& [key, value] : r.texts) out += JsonString(key) + ":" + JsonString(value) + ",";
  for (auto& [key, value] : r.numbers) out += JsonString(key) + ":" + value + ",";
  // Each member was written with a comma after it; the last one is removed here, and the balance
  // part below starts with its own. The pop is valid because BasicReport gives a fixed, non-empty
  // set of members.
  out.pop_back();
  if (!withBalance) return out;
  out += ",\"minesByKind\":{";
  for (int k = 0; k < balance::kWorksKinds; ++k)
    out += std::string(k ? "," : "") + JsonString(WorksKindName(k)) + ":" +
           std::to_string(n.minesByKind[static_cast<size_t>(k)]);
  out += "},\"treasure\":" + std::to_string(n.treasure) + ",\"landShare\":{";
  for (int t = 0; t < 7; ++t)
    out += std::string(t ? "," : "") + JsonString(TerrainKey(t)) + ":" +
           SharePercent(n.terrainCells[static_cast<size_t>(t)]);
  const balance::MapBalance b = balance::MeasureBalance(map);
  out += "},\"spread\":" + Figure(b.spread) + ",\"fairness\":" + Figure(b.fairness) + ",\"balance\":[";
  // Each castle is an object with x, y, its figures and misses. misses is written even when empty,
  // as [], while the text report leaves its line out.
  for (size_t i = 0; i < b.castles.size(); ++i) {
    const balance::CastleBalance& c = b.castles[i];
    out += std::string(i ? "," : "") + "{\"x\":" + std::to_string(c.x) + ",\"y\":" + std::to_string(c.y);
    for (auto& [key, value] : CastleFigures(c, true)) out += "," + JsonString(key) + ":" + value;
    out += ",\"misses\":" + MissesJson(balance::Misses(map, c)) + "}";
  }
  return out + "]";
}

std::string ReportCsvHeader() {
  std::string out = "castles,towns,mines";
  for (int k = 0; k < balance::kWorksKinds; ++k) out += std::string(",") + WorksKindName(k);
  out += ",monsters,treasure,gates";
  for (int t = 0; t < 7; ++t) out += std::string(",") + TerrainKey(t);
  return out + ",spread,fairness";
}

// The fields must follow ReportCsvHeader column by column. They are numbers throughout, so nothing
// needs quoting, and neither function adds a comma or line end after its last field, so a caller
// can put columns of its own on either side.
std::string ReportCsvFields(const MapModel& map) {
  const MapCounts n = CountObjects(map);
  std::string out = std::to_string(n.castles) + "," + std::to_string(n.towns) + "," + std::to_string(n.mines);
  // These two loops run over the arrays of MapCounts, while the header counts to kWorksKinds and
  // to 7; the sizes have to agree or the later columns shift.
  for (int count : n.minesByKind) out += "," + std::to_string(count);
  out += "," + std::to_string(n.monsters) + "," + std::to_string(n.treasure) + "," + std::to_string(n.gates);
  for (int cells : n.terrainCells) out += "," + SharePercent(cells);
  const balance::MapBalance b = balance::MeasureBalance(map);
  return out + "," + Figure(b.spread) + "," + Figure(b.fairness);
}
