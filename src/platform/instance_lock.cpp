#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/user_folders.h"

namespace platform {

std::string InstanceLock::FolderFor() {
  // The session's runtime folder is the user's own; without one, the program's state folder is.
  // Never a folder every user shares, where another could hold the lock or squat its name.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return runtime;
  return StateFolder().string();
}

std::string InstanceLock::PathFor(const std::string& name) {
  const std::string dir = FolderFor();
  std::string file;
  for (unsigned char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (plain) {
      file += static_cast<char>(c);
    } else {
      // Distinct names stay distinct: other bytes are written as two hex digits.
      static const char kHex[] = "0123456789abcdef";
      file += '_';
      file += kHex[c >> 4];
      file += kHex[c & 15];
    }
  }
  if (file.empty()) file.push_back('_');
  std::string path(dir);
  path.push_back('/');
  path.append(file);
  path.append(".lock");
  return path;
}

bool InstanceLock::Acquire(const std::string& name, bool& existed) {
  existed = false;
  if (fd_ >= 0) return true;
  const std::string dir = FolderFor();
  if (dir.empty()) return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!(runtime && runtime[0] == '/') && !platform::OwnPrivateFolder(dir, true, nullptr)) return false;
  const std::string path = PathFor(name);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    if (!busy) return false;
    existed = true;
    return true;
  }
  fd_ = fd;
  return true;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
