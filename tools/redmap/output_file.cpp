/*
 * Replaces files in one step and reads them whole. Both writers end in the byte version, which
 * touches the target only by its final rename; on failure it removes the temporary file and leaves
 * the reason in `error`.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

bool WriteOutputFile(const fs::path& path, std::span<const uint8_t> bytes, std::string& error) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // In the target's own folder, because rename cannot cross file systems. mkstemp fills in the X
  // characters in place.
  std::string temp = (folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    // A write may take only part of the bytes, so `done` moves on by what was taken.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // mkstemp makes the file for its owner only; an output file is as readable as any new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a umask of 022 the mode becomes 0644. Flushing comes before the rename, so the target's
  // name does not pass to unflushed data.
  ok = ok && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
  if (!ok) error = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = std::strerror(errno);
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool WriteOutputFile(const fs::path& path, const std::string& text, std::string& error) {
  return WriteOutputFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
