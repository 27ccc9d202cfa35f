// Running the built redmap from a test's working folder, and the files it reads and writes.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace toolrun {

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The exit code of a shell command, -1 when it did not exit.
inline int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether a program is on the PATH.
inline bool Installed(const std::string& program) { return Shell("command -v " + program + " >/dev/null 2>&1") == 0; }

struct ToolRun {
  int exit = -1;
  std::string out, err;
};

// `redmap ARGS` in the working folder (the arguments go through the shell as they are).
inline ToolRun Redmap(const std::string& args) {
  ToolRun r;
  r.exit = Shell(std::string(REDEDIT_BUILD_DIR "/redmap ") + args + " >out.txt 2>err.txt");
  r.out = Slurp("out.txt");
  r.err = Slurp("err.txt");
  return r;
}

}  // namespace toolrun
