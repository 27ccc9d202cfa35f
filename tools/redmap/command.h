// The command table of redmap. Each command lives in its own file and registers itself with a
// static CommandRegistrar, so adding a command needs no edit anywhere else:
//
//     static const CommandRegistrar kInfo({"info", "info [--json] FILE", "Prints ...", RunInfo});
//
// Commands receive the arguments after their name and return the process exit code. Texts for the
// terminal are UTF-8; map texts are converted with text::ToUtf8 on the way out.
#pragma once

#include <string>
#include <vector>

// Exit codes shared by the commands.
enum RedmapExit : int {
  EXIT_DONE = 0,
  EXIT_PROBLEMS = 1,    // `check`: the map has problems; `diff`: the maps differ
  EXIT_UNREADABLE = 2,  // an input map cannot be read
  EXIT_UNWRITABLE = 3,  // an output file cannot be written
  EXIT_TOO_FEW = 5,     // `generate --min-fairness`: fewer maps reached it than asked for
  EXIT_UNPLAYABLE = 6,  // `generate --playable/--symmetric`: no land for the castles, or no way to repair
  EXIT_USAGE = 64,      // the command line is wrong
};

struct RedmapCommand {
  const char* name;
  const char* usage;  // the command line, e.g. "info [--json] FILE"
  const char* help;   // what it does and what it returns; lines separated by '\n'
  int (*run)(const std::vector<std::string>& args);
};

struct CommandRegistrar {
  explicit CommandRegistrar(const RedmapCommand& command);
};

// Every registered command, sorted by name.
std::vector<RedmapCommand> RedmapCommands();
// Prints "usage: redmap <usage>" to stderr and returns EXIT_USAGE.
int UsageError(const RedmapCommand& command, const std::string& problem);
