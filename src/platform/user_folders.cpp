#include "platform/user_folders.h"

#include <unistd.h>

#include <cstdlib>

namespace platform {

std::filesystem::path RecoveryFolder() {
  // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::filesystem::path(state) / "rededit";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::filesystem::path(home) / ".local" / "state" / "rededit";
  return {};
}

std::filesystem::path ScreenshotFallbackFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  return {};
}

bool WorkingFolderWritable() { return access(".", W_OK) == 0; }

}  // namespace platform
