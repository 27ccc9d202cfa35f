/*
 * Replaces files so that the target name holds either the whole old contents or the whole new
 * ones. WriteFileDurably resolves the target, fills a temporary file beside it, syncs that file,
 * renames it over the target and then syncs the folder. MoveFileIntoPlace does the last steps for
 * a file staged earlier, and falls back to a full durable write when the folders differ. Targets
 * inside the scratch folder, a setting shared by the whole process, skip the syncing in
 * WriteFileDurably. The open functions at the end accept regular files only.
 */
#include "core/durable_file.h"

#include "core/write_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

const DurableCalls kSystemCalls{&::fsync, &std::rename};

namespace {

// The error number is passed in because errno may change while the text is built or a file is
// closed.
std::string Reason(const char* what, const fs::path& path, int err) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// write may take fewer bytes than offered: if 4096 of 10000 go out, the loop continues with the
// other 5904. An empty buffer succeeds without a call.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A zero count sets no errno, so one is supplied for the message; retrying could loop forever.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A rename is made durable with the folder that holds it.
void SyncFolderOf(const fs::path& file, const DurableCalls& calls = kSystemCalls) {
  // A bare file name has no parent path and means the current folder. Failures are not reported,
  // since the rename has already taken effect.
  int dirFd = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    calls.fsync(dirFd);
    ::close(dirFd);
  }
}

// Removes the temporary files of `target` left by writers that are no longer running.
void RemoveStaleTemporaries(const fs::path& target) {
  fs::path dir = target.parent_path();
  const std::string name = target.filename().string();
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  const pid_t self = ::getpid();
  while (dirent* e = ::readdir(d)) {
    pid_t pid = static_cast<pid_t>(TemporaryFileWriter(e->d_name, name));
    // kill treats 0 and negative numbers as process groups, so they must not reach it. This
    // process's own files stay, as a write may still be using them.
    if (pid <= 0 || pid == self) continue;
    // Signal 0 delivers nothing and only tests for the process. Only ESRCH proves it gone; EPERM,
    // for one, means it runs under another user, so its file stays.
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
  // Compares whole path components: with scratch /tmp/run, /tmp/run/a matches, /tmp/runner/a does
  // not, and /tmp/run itself fails because nothing follows the folder.
  auto [end, at] = std::mismatch(scratch.begin(), scratch.end(), whole.begin(), whole.end());
  return end == scratch.end() && at != whole.end();
}

}  // namespace

void SetScratchFolder(const fs::path& folder) {
  std::error_code ec;
  // Stored absolute, so a later change of the working directory does not move it. An empty path
  // turns the exemption off.
  ScratchFolder() = folder.empty() ? fs::path() : fs::absolute(folder, ec).lexically_normal();
  // A trailing separator would leave an empty last component that no file path has.
  if (!ScratchFolder().empty() && ScratchFolder().filename().empty()) ScratchFolder() = ScratchFolder().parent_path();
}

// By default this signal ends the process when a file passes the size limit; ignored, it lets
// write fail with EFBIG, which is reported like other errors. The setting holds for the whole
// process.
void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

bool WriteFileDurably(const fs::path& requested, std::span<const uint8_t> bytes, std::string* error,
                      mode_t newFileMode, const DurableCalls& calls) {
  IgnoreFileSizeSignal();
  // What may be replaced, and where a link leads, is decided before anything is written.
  const std::optional<fs::path> target = ResolveWriteTarget(requested, error);
  if (!target) return false;
  const fs::path& path = *target;
  struct stat old {};
  bool exists = ::lstat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    // Something else took the name since it was looked at.
    SetError(error, "cannot write " + requested.string() + ": it is no longer a regular file");
    return false;
  }
  // The temporary file shares the target's folder because rename cannot cross file systems. The
  // process id in its name lets RemoveStaleTemporaries tell whether its writer still runs.
  std::string temp = (path.parent_path() / (std::string(".").append(path.filename().string()) + std::string(kTemporaryMark) +
                                            std::to_string(::getpid()) + "-XXXXXX"))
                         .string();
  // Replaces the X characters in temp itself, so temp names the real file from here on.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    SetError(error, Reason("cannot write", requested, errno));
    return false;
  }
  mode_t mode;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. It is applied by hand
    // because fchmod ignores it: 0666 with mask 022 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = newFileMode & ~mask;
  }
  const bool durable = !InScratchFolder(path);
  // The data must be synced before the rename, or a crash could leave the target name on
  // incomplete contents. The chain stops at the first failure, whose errno is saved next.
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && (!durable || calls.fsync(fd) == 0);
  int err = errno;
  // close can report a late write error, which must also prevent the rename; an earlier error
  // keeps its own reason.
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
    SetError(error, Reason("cannot write", requested, err));
    return false;
  }
  if (durable) SyncFolderOf(path, calls);
  RemoveStaleTemporaries(path);
  return true;
}

bool MoveFileIntoPlace(const fs::path& staged, const fs::path& requested, std::string* error) {
  const std::optional<fs::path> target = ResolveWriteTarget(requested, error);
  if (!target) return false;
  const fs::path folder = target->parent_path().empty() ? fs::path(".") : target->parent_path();
  const fs::path stagedFolder = staged.parent_path().empty() ? fs::path(".") : staged.parent_path();
  struct stat a {}, b {};
  // Device and inode identify a folder however its path is spelled. If either stat fails, the
  // folders count as different and the copying branch runs.
  const bool sameFolder = ::stat(folder.c_str(), &a) == 0 && ::stat(stagedFolder.c_str(), &b) == 0 &&
                          a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  if (!sameFolder) {
    // A link that leads elsewhere: the file it names is written durably in its own folder.
    std::vector<uint8_t> bytes;
    if (!ReadFinishedFile(staged, requested, bytes, error)) return false;
    // The staged file is removed only after this succeeds, so a failure leaves it available.
    if (!WriteFileDurably(requested, bytes, error)) return false;
    ::unlink(staged.c_str());
    return true;
  }
  // rename would replace a link or other special file that has since taken the name, so the type
  // is checked just before it.
  struct stat old {};
  if (::lstat(target->c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
    SetError(error, "cannot write " + requested.string() + ": it is no longer a regular file");
    return false;
  }
  // Only the folder is synced after this, not the staged file's bytes, so those must already be
  // durable.
  if (::rename(staged.c_str(), target->c_str()) != 0) {
    SetError(error, Reason("cannot write", requested, errno));
    return false;
  }
  SyncFolderOf(*target);
  return true;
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
  // Non-blocking mode was needed only for the open; the caller gets a descriptor in ordinary mode
  // and has to close it.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::FILE* OpenRegularFileStream(const fs::path& path, std::string* error) {
  int fd = OpenRegularFileForReading(path, error);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor and fclose closes it; on failure it is still ours to
  // close.
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    SetError(error, Reason("cannot open", path, errno));
    ::close(fd);
  }
  return f;
}
