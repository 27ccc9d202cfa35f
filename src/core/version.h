// What `--version` prints: the program, the project's version and, where the build knew it, the
// revision of the sources it was made from ("rededit 1.1 (5a185cb)").
#pragma once

#include <string>

#include "core/rededit_version.h"

inline std::string VersionLine(const char* program, const char* revision) {
  std::string line = std::string(program) + " " + REDEDIT_VERSION;
  if (revision && *revision) line += std::string(" (") + revision + ")";
  return line + "\n";
}
