// The commands of redmap. Each command lives in its own file, which defines its RedmapCommand
// (name, usage, help, run); the table in main.cpp lists them all. A command reads its arguments
// with an ArgReader, so options, operands, their problems and `redmap CMD --help` work alike in
// every command:
//
//     bool json = false;
//     std::string file;
//     ArgReader in(kInfo);
//     in.Flag("--json", json).Operand(file, "FILE is missing", "more than one FILE");
//     if (const int wrong = in.Read(args)) return wrong;
//
// Commands receive the arguments after their name and return the process exit code. Texts for the
// terminal are UTF-8; map texts are converted with text::ToUtf8 on the way out.
#pragma once

#include <functional>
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

// The commands, one a file.
extern const RedmapCommand kCells, kCheck, kDiff, kExport, kGenerate, kInfo, kPlay, kRender, kResave;

// Every command, sorted by name.
const std::vector<const RedmapCommand*>& RedmapCommands();
// Prints "redmap NAME: PROBLEM" and "usage: redmap <usage>" to stderr and returns EXIT_USAGE.
int UsageError(const RedmapCommand& command, const std::string& problem);

// A whole decimal number lo..hi of digits alone (no sign, no spaces, at most 12 digits).
[[nodiscard]] bool ReadWhole(const std::string& text, long long lo, long long hi, long long& value);

// The options and operands of one command, in any order. An argument that starts with '-' (other
// than "-" alone) is an option and must be one the command declared; the others are operands.
// A problem is reported as a usage error of the command.
class ArgReader {
 public:
  explicit ArgReader(const RedmapCommand& command) : command_(command) {}

  // An option that stands alone, e.g. --json.
  ArgReader& Flag(const std::string& name, bool& into);
  // An option with a value after it. `take` reads the value and returns the problem with it ("" when
  // it takes it); `missing` is the problem when no value follows.
  ArgReader& Option(const std::string& name, const std::string& missing,
                    std::function<std::string(const std::string& value)> take);
  // An option with a non-empty text after it; `problem` when there is none.
  ArgReader& Text(const std::string& name, std::string& into, const std::string& problem);
  // An option with a whole number lo..hi after it; `problem` when there is none or it is another.
  ArgReader& Number(const std::string& name, long long lo, long long hi, long long& into, const std::string& problem);
  // The next operand goes to `into`; `missing` (when not null) is the problem when none is given,
  // `tooMany` when one more is given than the command takes.
  ArgReader& Operand(std::string& into, const char* missing, const char* tooMany);
  // Every operand, however many.
  ArgReader& Operands(std::vector<std::string>& into);

  // Reads `args`: 0, or EXIT_USAGE after the problem on stderr.
  int Read(const std::vector<std::string>& args) const;
  // Reports a problem the command finds itself with what it read.
  int Wrong(const std::string& problem) const { return UsageError(command_, problem); }

 private:
  struct Declared {
    std::string name;
    bool* flag = nullptr;
    std::string missing;
    std::function<std::string(const std::string&)> take;
  };
  struct Slot {
    std::string* one = nullptr;
    std::vector<std::string>* all = nullptr;
    const char* missing = nullptr;
    const char* tooMany = nullptr;
  };
  const RedmapCommand& command_;
  std::vector<Declared> options_;
  std::vector<Slot> operands_;
};
