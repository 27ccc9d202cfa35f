/*
 * Decides which file a write really lands on, and recognises and reads the temporary files such
 * writes use. ResolveWriteTarget walks the symbolic links and passes what it finds at the end
 * through KindOfWriteTarget and WriteTargetRefusal, where an empty refusal means the write may go
 * ahead. IsUnfinishedWriteName guesses the target from a name and leaves the strict check to
 * TemporaryFileWriter. Nothing here writes to disk or keeps state between calls.
 */
#include "core/write_target.h"

#include <cstdio>
#include <system_error>

#include "core/durable_file.h"

namespace fs = std::filesystem;

namespace {

// As many links as a path lookup of the system follows before it gives up.
constexpr int kMaxLinks = 40;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

// A symbolic link would fall to kOther and be refused, so the caller has to follow links before
// asking.
WriteTargetKind KindOfWriteTarget(fs::file_type type) {
  switch (type) {
    case fs::file_type::not_found: return WriteTargetKind::kNothing;
    case fs::file_type::regular: return WriteTargetKind::kRegularFile;
    case fs::file_type::directory: return WriteTargetKind::kFolder;
    case fs::file_type::block:
    case fs::file_type::character: return WriteTargetKind::kDevice;
    case fs::file_type::fifo: return WriteTargetKind::kFifo;
    case fs::file_type::socket: return WriteTargetKind::kSocket;
    default: return WriteTargetKind::kOther;
  }
}

std::string WriteTargetRefusal(WriteTargetKind kind) {
  switch (kind) {
    case WriteTargetKind::kNothing:
    case WriteTargetKind::kRegularFile: return {};
    case WriteTargetKind::kFolder: return "it is a folder";
    case WriteTargetKind::kDevice: return "it is a device, not a file";
    case WriteTargetKind::kFifo: return "it is a FIFO, not a file";
    case WriteTargetKind::kSocket: return "it is a socket, not a file";
    default: return "it is not a regular file";
  }
}

std::optional<fs::path> ResolveWriteTarget(const fs::path& path, std::string* error) {
  if (path.filename().empty()) {
    SetError(error, "cannot write " + path.string() + ": no file name");
    return std::nullopt;
  }
  fs::path at = path;
  for (int links = 0;; ++links) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    // A missing file may set `ec` too, yet it is a valid target for a new file, so only other
    // failures stop here.
    if (ec && status.type() != fs::file_type::not_found) {
      SetError(error, "cannot write " + path.string() + ": " + ec.message());
      return std::nullopt;
    }
    if (status.type() != fs::file_type::symlink) {
      const std::string refusal = WriteTargetRefusal(KindOfWriteTarget(status.type()));
      if (refusal.empty()) return at;
      SetError(error, "cannot write " + path.string() + ": " +
                          (at == path ? refusal : "the link leads to " + at.string() + ", and " + refusal));
      return std::nullopt;
    }
    // `links` counts the links already followed: 40 are allowed, and a 41st ends the walk, which
    // is also how a loop is caught.
    if (links == kMaxLinks) {
      SetError(error, "cannot write " + path.string() + ": " +
                          std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
      return std::nullopt;
    }
    fs::path next = fs::read_symlink(at, ec);
    if (ec) {
      SetError(error, "cannot write " + path.string() + ": " + ec.message());
      return std::nullopt;
    }
    // For example, "/a/link" holding "b/c" leads to "/a/b/c", whatever the current folder is.
    at = next.is_absolute() ? next : at.parent_path() / next;
    if (at.filename().empty()) {
      // A link to "dir/" names a folder, or nothing that could be a file.
      SetError(error, "cannot write " + path.string() + ": the link leads to " + at.string() +
                          ", which is no file name");
      return std::nullopt;
    }
  }
}

long TemporaryFileWriter(std::string_view entry, std::string_view target) {
  // The shortest match has the dot, the target, the mark, one digit, '-' and six characters; this
  // also keeps the indexing below in range.
  if (entry.size() < 1 + target.size() + kTemporaryMark.size() + 2 + 6) return 0;
  if (entry[0] != '.' || entry.substr(1, target.size()) != target) return 0;
  std::string_view rest = entry.substr(1 + target.size());
  if (rest.substr(0, kTemporaryMark.size()) != kTemporaryMark) return 0;
  rest.remove_prefix(kTemporaryMark.size());
  if (rest.size() < 8 || rest[rest.size() - 7] != '-') return 0;
  std::string_view digits = rest.substr(0, rest.size() - 7);
  // Nine digits at most, so the sum cannot overflow even a 32-bit long. With target "a",
  // ".a.tmp-42-AbC123" leaves "42-AbC123" and gives 42.
  if (digits.empty() || digits.size() > 9) return 0;
  long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool IsUnfinishedWriteName(std::string_view fileName) {
  // The last mark counts, since the target's own name may contain one. A mark before position 2
  // would leave the target name empty.
  size_t mark = fileName.rfind(kTemporaryMark);
  if (fileName.empty() || fileName[0] != '.' || mark == std::string_view::npos || mark < 2) return false;
  return TemporaryFileWriter(fileName, fileName.substr(1, mark - 1)) > 0;
}

bool ReadFinishedFile(const fs::path& staged, const fs::path& requested, std::vector<uint8_t>& bytes,
                      std::string* error) {
  std::string reason;
  std::FILE* in = OpenRegularFileStream(staged, &reason);
  bool read = in != nullptr;
  for (uint8_t chunk[65536]; read;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, in);
    // Bytes are appended: the vector is not cleared first, and a failed read leaves in it what
    // came before the failure.
    bytes.insert(bytes.end(), chunk, chunk + n);
    // A short count means end of file or an error, and only ferror tells them apart. A file of
    // exactly 65536 bytes takes a second read that returns 0.
    if (n < sizeof chunk) {
      read = !std::ferror(in);
      break;
    }
  }
  if (in) std::fclose(in);
  if (!read)
    SetError(error, "cannot write " + requested.string() + ": " +
                        (reason.empty() ? "the finished file cannot be read" : reason));
  return read;
}
