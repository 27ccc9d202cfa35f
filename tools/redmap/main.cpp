// redmap: the command-line tool over the editor's code, for people who make maps in bulk, check
// them and script the editor. It never opens a window: the headless backend stands in for the
// machine, and every message box is answered quietly.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "core/durable_file.h"
#include "core/text.h"
#include "core/version.h"
#include "map_input.h"
#include "rededit_revision.h"
#include "platform/headless/headless.h"

namespace {

std::vector<RedmapCommand>& Table() {
  static std::vector<RedmapCommand> table;
  return table;
}

void PrintHelp(std::FILE* out) {
  std::fputs("usage: redmap COMMAND [ARGS]\n"
             "       redmap --help\n"
             "       redmap --version\n\n"
             "Commands:\n",
             out);
  for (const RedmapCommand& c : RedmapCommands()) {
    std::fprintf(out, "  redmap %s\n", c.usage);
    std::string help = c.help;
    size_t start = 0;
    while (start <= help.size()) {
      size_t end = help.find('\n', start);
      if (end == std::string::npos) end = help.size();
      std::fprintf(out, "      %s\n", help.substr(start, end - start).c_str());
      start = end + 1;
    }
  }
  std::fputs("\nExit codes: 0 done, 1 problems found (check) or maps that differ (diff), 2 a map cannot be read,\n"
             "3 an output cannot be written, 4 a script step could not be carried out (play),\n"
             "5 fewer maps reached --min-fairness than asked for (generate), 64 wrong command line.\n",
             out);
}

}  // namespace

CommandRegistrar::CommandRegistrar(const RedmapCommand& command) { Table().push_back(command); }

std::vector<RedmapCommand> RedmapCommands() {
  std::vector<RedmapCommand> sorted = Table();
  std::sort(sorted.begin(), sorted.end(),
            [](const RedmapCommand& a, const RedmapCommand& b) { return std::strcmp(a.name, b.name) < 0; });
  return sorted;
}

int UsageError(const RedmapCommand& command, const std::string& problem) {
  std::fprintf(stderr, "redmap %s: %s\nusage: redmap %s\n", command.name, problem.c_str(),
               command.usage);
  return EXIT_USAGE;
}

int main(int argc, char** argv) {
  // A write over a file-size limit fails with a message instead of killing the tool.
  IgnoreFileSizeSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(stderr);
    return EXIT_USAGE;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(stdout);
    return EXIT_DONE;
  }
  if (args[0] == "--version") {
    std::fputs(VersionLine("redmap", REDEDIT_SOURCE_REVISION).c_str(), stdout);
    return EXIT_DONE;
  }
  platform::HeadlessPlatform headless;
  platform::Install(&headless);
  AnswerMessagesQuietly();
  for (const RedmapCommand& c : RedmapCommands()) {
    if (args[0] != c.name) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
      return c.run(rest);
    } catch (const platform::ProcessExit& exit) {
      // Something took the program's exit path; its report went to the recorded boxes.
      for (const platform::RecordedBox& box : headless.boxes)
        std::fprintf(stderr, "redmap: %s\n", text::ToUtf8(box.text).c_str());
      return exit.code <= 1 ? EXIT_UNREADABLE : exit.code;
    }
  }
  std::fprintf(stderr, "redmap: unknown command '%s' (see redmap --help)\n", args[0].c_str());
  return EXIT_USAGE;
}
