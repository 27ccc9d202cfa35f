/*
 * Works out the state folder's path from the environment without touching the disk, and separately
 * makes or checks a folder, judging a new one by the same tests as an old one.
 */
#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

fs::path StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return fs::path(state) / "rededit";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return fs::path(home) / ".local" / "state" / "rededit";
  return {};
}

bool MakePrivateFolder(const fs::path& dir, std::string* why, bool create) {
  const auto fail = [&](const std::string& reason) {
    if (why) *why = dir.string() + ": " + reason;
    return false;
  };
  if (dir.empty()) return fail("no folder named");
  struct stat st {};
  // lstat describes a link itself, not its target, so the link test below can see it.
  if (::lstat(dir.c_str(), &st) != 0) {
    if (!create || errno != ENOENT) return fail(std::strerror(errno));
    std::error_code ec;
    // An error here is dropped because mkdir then fails and gives the reason.
    fs::create_directories(dir.parent_path(), ec);
    // Made by another process at the same moment, it is checked below like any other.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return fail(std::strerror(errno));
    if (::lstat(dir.c_str(), &st) != 0) return fail(std::strerror(errno));
  }
  if (S_ISLNK(st.st_mode)) return fail("it is a symbolic link, which is not followed");
  if (!S_ISDIR(st.st_mode)) return fail("it is not a folder");
  if (st.st_uid != ::geteuid()) return fail("it belongs to another user");
  // Mode 0755 leaves 055 under the mask and is cut to 0700; 0700 leaves 0 and is not touched.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return fail(std::strerror(errno));
  return true;
}

}  // namespace platform
