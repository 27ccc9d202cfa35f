// redmap check: the adjustments and checks of a save, made in memory; the file is not touched.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "core/text.h"
#include "map_input.h"
#include "model/map_adjust.h"
#include "model/map_problems.h"
#include "model/map_tables.h"

namespace {

// Loads one map and runs PreSaveAdjust and then BuildDerivedTables on it in memory. Both add to a
// single MapProblems list, so the printed order is the order in which the two steps found things.
// The exit code comes from that same list, and nothing here writes a file.
int RunCheck(const std::vector<std::string>& args);

}  // namespace

const RedmapCommand kCheck{
    "check", "check FILE",
    "Runs the adjustments and checks that saving makes, in memory (FILE is not changed), and\n"
    "prints each problem on a line in the order a save finds them. Exit 0 without problems,\n"
    "1 with problems, 2 when FILE cannot be read.",
    RunCheck};

namespace {

int RunCheck(const std::vector<std::string>& args) {
  std::string file;
  if (const int wrong = ArgReader(kCheck).Operand(file, "FILE is missing", "one FILE only").Read(args)) return wrong;
  std::unique_ptr<MapModel> map = LoadMapForCommand(kCheck.name, file);
  if (!map) return EXIT_UNREADABLE;
  MapProblems problems;
  PreSaveAdjust(*map, problems);
  BuildDerivedTables(*map, problems);
  // Each text is taken by value because its trailing newlines are cut off before printing; printf
  // then adds exactly one, so no blank lines appear between problems.
  for (std::string problem : problems.Texts()) {
    while (!problem.empty() && problem.back() == '\n') problem.pop_back();
    std::printf("%s\n", text::ToUtf8(problem).c_str());
  }
  return problems.Empty() ? EXIT_DONE : EXIT_PROBLEMS;
}

}  // namespace
