// redmap info: what a map holds, as "key: value" lines or one JSON object.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "command.h"
#include "model/map_adjust.h"
#include "model/map_tables.h"
#include "map_input.h"
#include "map_text.h"

namespace {

struct Counts {
  int castles = 0, towns = 0, mines = 0, monsters = 0, heroes = 0, artifacts = 0, obelisks = 0,
      gates = 0;
};

Counts CountObjects(const MapModel& map) {
  Counts n;
  for (const Cell& c : map.grid.cells) {
    uint8_t t = c.primaryType;
    n.castles += IsCastleEntrance(c);
    n.towns += IsTownEntrance(c);
    n.mines += t == (kActionBit | TYPE_MINE) || t == (kActionBit | TYPE_SAWMILL) ||
               t == (kActionBit | TYPE_ALCHEMIST);
    n.monsters += t == (kActionBit | TYPE_MONSTER) || t == (kActionBit | TYPE_RANDOM_MONSTER) ||
                  (t >= (kActionBit | TYPE_RANDOM_MONSTER_1) && t <= (kActionBit | TYPE_RANDOM_MONSTER_4));
    n.heroes += t == (kActionBit | TYPE_HERO);
    n.artifacts += t == (kActionBit | TYPE_ARTIFACT) || t == (kActionBit | TYPE_RANDOM_ARTIFACT);
    n.obelisks += t == (kActionBit | TYPE_OBELISK);
    n.gates += (t & 0x7F) == TYPE_GATE;
  }
  return n;
}

// One line per key: line breaks and other control characters in map texts become spaces.
std::string OneLine(const std::string& utf8) {
  std::string s = utf8;
  for (char& ch : s)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
  return s;
}

int RunInfo(const std::vector<std::string>& args);

const RedmapCommand kInfo{
    "info", "info [--json] FILE",
    "Prints what the map file holds: layout (current or old), name, description, difficulty\n"
    "(0..3), size (0..2), records (town, castle and hero records stored), and the numbers of\n"
    "castles, towns, mines (entrances of mines, sawmills and labs), monsters, heroes,\n"
    "artifacts, obelisks and gates, one \"key: value\" per line.\n"
    "--json prints one JSON object instead. Exit 0, or 2 when FILE cannot be read.",
    RunInfo};
const CommandRegistrar kRegisterInfo(kInfo);

int RunInfo(const std::vector<std::string>& args) {
  bool json = false;
  std::string file;
  for (const std::string& a : args) {
    if (a == "--json") json = true;
    else if (!a.empty() && a[0] == '-' && a != "-") return UsageError(kInfo, "unknown option " + a);
    else if (file.empty()) file = a;
    else return UsageError(kInfo, "more than one FILE");
  }
  if (file.empty()) return UsageError(kInfo, "FILE is missing");

  std::unique_ptr<MapModel> map = LoadMapForCommand(kInfo.name, file);
  if (!map) return EXIT_UNREADABLE;
  Counts n = CountObjects(*map);
  std::vector<std::pair<const char*, std::string>> texts = {
      {"layout", LayoutName(*map)},
      {"name", text::ToUtf8(MapName(map->info))},
      {"description", text::ToUtf8(MapDescription(map->info))},
  };
  std::vector<std::pair<const char*, long>> numbers = {
      {"difficulty", map->info.difficulty}, {"size", map->info.sizeClass},
      {"records", static_cast<long>(map->recordCount) - 1},
      {"castles", n.castles}, {"towns", n.towns}, {"mines", n.mines}, {"monsters", n.monsters},
      {"heroes", n.heroes}, {"artifacts", n.artifacts}, {"obelisks", n.obelisks}, {"gates", n.gates},
  };
  if (json) {
    std::string out = "{";
    for (auto& [key, value] : texts) out += JsonString(key) + ":" + JsonString(value) + ",";
    for (auto& [key, value] : numbers) out += JsonString(key) + ":" + std::to_string(value) + ",";
    out.back() = '}';
    std::printf("%s\n", out.c_str());
  } else {
    for (auto& [key, value] : texts) std::printf("%s: %s\n", key, OneLine(value).c_str());
    for (auto& [key, value] : numbers) std::printf("%s: %ld\n", key, value);
  }
  return EXIT_DONE;
}

}  // namespace
