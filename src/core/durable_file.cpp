#include "core/durable_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp-";

std::string Reason(const char* what, const fs::path& path, int err) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The pid in ".<name>.tmp-<pid>-XXXXXX" when `entry` is such a name for `target`, else 0.
pid_t WriterOf(std::string_view entry, std::string_view target) {
  if (entry.size() < 1 + target.size() + kTempMark.size() + 2 + 6) return 0;
  if (entry[0] != '.' || entry.substr(1, target.size()) != target) return 0;
  std::string_view rest = entry.substr(1 + target.size());
  if (rest.substr(0, kTempMark.size()) != kTempMark) return 0;
  rest.remove_prefix(kTempMark.size());
  if (rest.size() < 8 || rest[rest.size() - 7] != '-') return 0;
  std::string_view digits = rest.substr(0, rest.size() - 7);
  if (digits.empty() || digits.size() > 9) return 0;
  pid_t pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

// Removes the temporary files of `target` left by writers that are no longer running.
void RemoveStaleTemporaries(const fs::path& target) {
  fs::path dir = target.parent_path();
  const std::string name = target.filename().string();
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  const pid_t self = ::getpid();
  while (dirent* e = ::readdir(d)) {
    pid_t pid = WriterOf(e->d_name, name);
    if (pid <= 0 || pid == self) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

fs::path& ScratchFolder() {
  static fs::path folder;
  return folder;
}

bool InScratchFolder(const fs::path& path) {
  const fs::path& scratch = ScratchFolder();
  if (scratch.empty()) return false;
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec).lexically_normal();
  if (ec) return false;
  auto [end, at] = std::mismatch(scratch.begin(), scratch.end(), whole.begin(), whole.end());
  return end == scratch.end() && at != whole.end();
}

}  // namespace

void SetScratchFolder(const fs::path& folder) {
  std::error_code ec;
  ScratchFolder() = folder.empty() ? fs::path() : fs::absolute(folder, ec).lexically_normal();
  // A trailing separator would leave an empty last component that no file path has.
  if (!ScratchFolder().empty() && ScratchFolder().filename().empty()) ScratchFolder() = ScratchFolder().parent_path();
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

bool IsUnfinishedWriteName(std::string_view fileName) {
  size_t mark = fileName.rfind(kTempMark);
  if (fileName.empty() || fileName[0] != '.' || mark == std::string_view::npos || mark < 2) return false;
  return WriterOf(fileName, fileName.substr(1, mark - 1)) > 0;
}

bool WriteFileDurably(const fs::path& path, std::span<const uint8_t> bytes, std::string* error,
                      mode_t newFileMode, const DurableCalls& calls) {
  IgnoreFileSizeSignal();
  if (path.filename().empty()) {
    SetError(error, "cannot write " + path.string() + ": no file name");
    return false;
  }
  struct stat old {};
  bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    SetError(error, Reason("cannot write", path, EISDIR));
    return false;
  }
  std::string temp = (path.parent_path() / (std::string(".").append(path.filename().string()) + std::string(kTempMark) +
                                            std::to_string(::getpid()) + "-XXXXXX"))
                         .string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    SetError(error, Reason("cannot write", path, errno));
    return false;
  }
  mode_t mode;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = newFileMode & ~mask;
  }
  const bool durable = !InScratchFolder(path);
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && (!durable || calls.fsync(fd) == 0);
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && calls.rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    SetError(error, Reason("cannot write", path, err));
    return false;
  }
  // The rename itself is made durable with the folder.
  const int dirFd = durable ? ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(),
                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                            : -1;
  if (dirFd >= 0) {
    calls.fsync(dirFd);
    ::close(dirFd);
  }
  RemoveStaleTemporaries(path);
  return true;
}

bool WriteFileDurably(const fs::path& path, std::string_view bytes, std::string* error, mode_t newFileMode,
                      const DurableCalls& calls) {
  return WriteFileDurably(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error,
      newFileMode, calls);
}

int OpenRegularFileForReading(const fs::path& path, std::string* error) {
  // Non-blocking, so that opening a FIFO does not wait for a writer; the type is checked on the
  // descriptor itself, so nothing can swap the file between the check and the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    SetError(error, Reason("cannot open", path, errno));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    SetError(error, Reason("cannot open", path, errno));
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    SetError(error, "cannot open " + path.string() + ": " +
                        (S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file"));
    ::close(fd);
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::FILE* OpenRegularFileStream(const fs::path& path, std::string* error) {
  int fd = OpenRegularFileForReading(path, error);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    SetError(error, Reason("cannot open", path, errno));
    ::close(fd);
  }
  return f;
}
