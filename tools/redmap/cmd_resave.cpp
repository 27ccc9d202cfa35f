// redmap resave: loads a map and saves it as the editor would, adjustments included.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "model/map_file.h"
#include "map_input.h"

namespace {

int RunResave(const std::vector<std::string>& args);

}  // namespace

const RedmapCommand kResave{
    "resave", "resave IN OUT",
    "Loads IN and saves it to OUT the way the editor saves (an old-layout map stays in the old\n"
    "layout). OUT is replaced only once it is completely written. Exit 0, 2 when IN cannot be\n"
    "read, 3 when OUT cannot be written.",
    RunResave};

namespace {

int RunResave(const std::vector<std::string>& args) {
  std::string in, out;
  const char* const needed = "IN and OUT are needed";
  if (const int wrong = ArgReader(kResave).Operand(in, needed, needed).Operand(out, needed, needed).Read(args))
    return wrong;
  std::unique_ptr<MapModel> map = LoadMapForCommand(kResave.name, in);
  if (!map) return EXIT_UNREADABLE;
  // The problems a save finds are for `redmap check`; they never stop a save.
  std::string error;
  MapProblems problems;
  if (SaveMapFile(*map, out, problems, &error) != MapFileStatus::kOk) {
    if (error.empty()) error = "cannot write " + out;
    std::fprintf(stderr, "redmap resave: %s\n", error.c_str());
    return EXIT_UNWRITABLE;
  }
  return EXIT_DONE;
}

}  // namespace
