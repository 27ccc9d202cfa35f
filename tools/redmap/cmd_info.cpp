// redmap info: what a map holds, as "key: value" lines or one JSON object.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "map_input.h"
#include "map_report.h"

namespace {

// Declared ahead of its body because kInfo stores its address, while the body in turn names kInfo
// for its usage errors.
int RunInfo(const std::vector<std::string>& args);

const RedmapCommand kInfo{
    "info", "info [--json] [--balance] FILE",
    "Prints what the map file holds: layout (current or old), name, description, difficulty\n"
    "(0..3), size (0..2), records (town, castle and hero records stored), and the numbers of\n"
    "castles, towns, mines (entrances of mines, sawmills and labs), monsters, heroes,\n"
    "artifacts, obelisks and gates, one \"key: value\" per line.\n"
    "--balance adds the works by kind (sawmill, lab, mine2..mine6 by the resource marker\n"
    "rovr-02..06), treasure, the land share per terrain in percent of the map, and for every\n"
    "castle the walking steps to its nearest three works of each kind, towns, treasure and\n"
    "obelisks (- for none reached), the objects within 10 steps and its cost (the sum of the\n"
    "steps to the nearest of each of those ten, 144 for none); then spread = (worst cost - best\n"
    "cost) / worst cost, 0 when all castles are alike, and fairness = 1 - spread. Heroes walk\n"
    "left, right, up and down over land that no object occupies, into entrances. Treasure is\n"
    "chests, campfires, lamps, resource piles and artifacts (random ones too); each of the ten\n"
    "steps counts min(steps, 144). A castle that reaches none of a kind gets a line saying why:\n"
    "the first cell an object holds on the shortest way over land (\"blocked at X,Y\"), \"no way\n"
    "over land\", or \"none on the map\"; in JSON its \"misses\".\n"
    "--json prints one JSON object instead. Exit 0, or 2 when FILE cannot be read.",
    RunInfo};
// Runs during static initialisation, before main looks through the table. The registrar pushes a
// copy of kInfo, so kInfo has to be defined above this line.
const CommandRegistrar kRegisterInfo(kInfo);

int RunInfo(const std::vector<std::string>& args) {
  bool json = false, balance = false;
  std::string file;
  for (const std::string& a : args) {
    // The dash test spares a lone "-", which is taken as a file name. An empty argument passes it
    // too: ahead of FILE it has no effect, after FILE it counts as a second one.
    if (a == "--json") json = true;
    else if (a == "--balance") balance = true;
    else if (!a.empty() && a[0] == '-' && a != "-") return UsageError(kInfo, "unknown option " + a);
    else if (file.empty()) file = a;
    else return UsageError(kInfo, "more than one FILE");
  }
  if (file.empty()) return UsageError(kInfo, "FILE is missing");

  // The loader has already printed the reason to stderr when it returns none, so just the exit
  // code is left to give.
  std::unique_ptr<MapModel> map = LoadMapForCommand(kInfo.name, file);
  if (!map) return EXIT_UNREADABLE;
  // ReportJsonMembers returns the members without the enclosing braces, which are added here with
  // the line end; ReportLines ends its lines itself and goes out unchanged.
  if (json)
    std::printf("{%s}\n", ReportJsonMembers(*map, balance).c_str());
  else
    std::fputs(ReportLines(*map, balance).c_str(), stdout);
  return EXIT_DONE;
}

}  // namespace
