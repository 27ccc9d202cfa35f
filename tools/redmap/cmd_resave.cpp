// redmap resave: loads a map and saves it as the editor would, adjustments included.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "model/map_file.h"
#include "map_input.h"

namespace {

int RunResave(const std::vector<std::string>& args);

const RedmapCommand kResave{
    "resave", "resave IN OUT",
    "Loads IN and saves it to OUT the way the editor saves (an old-layout map stays in the old\n"
    "layout). OUT is replaced only once it is completely written. Exit 0, 2 when IN cannot be\n"
    "read, 3 when OUT cannot be written.",
    RunResave};
const CommandRegistrar kRegisterResave(kResave);

int RunResave(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError(kResave, "IN and OUT are needed");
  std::unique_ptr<MapModel> map = LoadMapForCommand(kResave.name, args[0]);
  if (!map) return EXIT_UNREADABLE;
  // The problems a save finds are for `redmap check`; they never stop a save.
  std::string error;
  MapProblems problems;
  if (SaveMapFile(*map, args[1], problems, &error) != MapFileStatus::kOk) {
    if (error.empty()) error = "cannot write " + args[1];
    std::fprintf(stderr, "redmap resave: %s\n", error.c_str());
    return EXIT_UNWRITABLE;
  }
  return EXIT_DONE;
}

}  // namespace
