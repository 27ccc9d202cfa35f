// Running a play script: the whole editor on the headless backend, fed one step at a time.
#pragma once

#include <cstdint>
#include <string>

#include "play_script.h"

namespace play {

// Exit codes of `redmap play` besides the shared ones.
enum : int {
  EXIT_STOPPED = 4,  // a step could not be carried out, the run overran its time, or the editor failed
};

struct RunOptions {
  std::string archive;  // the data archive, an absolute path
  // Where the virtual clock starts; the editor seeds its random numbers from it, so runs with the
  // same start repeat exactly.
  uint32_t clockStart = 0;
  // The editor's command line, such as "/D1" for the cell information level.
  std::string commandLine;
};

// Runs the editor in the current working folder with the script's steps; prints every message box
// to stdout and failures to stderr ("line N: ..."). Returns the exit code of the command.
int RunScript(const Script& script, const RunOptions& options);

}  // namespace play
