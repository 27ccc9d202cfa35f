/*
 * Finds per-user folders from the environment and vets a private one. The path lookups create
 * nothing; OwnPrivateFolder makes the folder and checks its type, owner and mode.
 */
#include "platform/user_folders.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace platform {

std::filesystem::path StateFolder() {
  // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
  const char* state = std::getenv("XDG_STATE_HOME");
  // "/s" gives /s/rededit; an empty or relative value falls through to HOME.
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

bool OwnPrivateFolder(const std::filesystem::path& dir, bool create, std::string* why) {
  // lstat describes a link itself, so the link test below can see it.
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) {
    if (!create || errno != ENOENT) {
      if (why) *why = dir.string() + ": " + std::strerror(errno);
      return false;
    }
    std::error_code ec;
    // The error is dropped because a missing parent makes mkdir fail next.
    std::filesystem::create_directories(dir.parent_path(), ec);
    // EEXIST passes: another process may have just made it, and the checks below judge whatever is
    // there.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      if (why) *why = dir.string() + ": " + std::strerror(errno);
      return false;
    }
    if (::lstat(dir.c_str(), &st) != 0) {
      if (why) *why = dir.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  const char* refusal = S_ISLNK(st.st_mode)          ? "it is a symbolic link, which is not followed"
                        : !S_ISDIR(st.st_mode)       ? "it is not a folder"
                        : st.st_uid != ::geteuid()   ? "it belongs to another user"
                                                     : nullptr;
  if (refusal) {
    if (why) *why = dir.string() + ": " + refusal;
    return false;
  }
  // Mode 0755 leaves 055 under the mask and is tightened, even without `create`.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
    if (why) *why = dir.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

pid_t ProcessId() { return ::getpid(); }

// Signal 0 only probes; EPERM still means the process exists.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace platform
