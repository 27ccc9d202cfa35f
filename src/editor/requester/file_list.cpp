/*
 * Builds the requester's sorted list in three stages: a first walk of the folder counts the
 * matching files, a second inserts up to that many in order, and a last pass opens each one to
 * read its map header. Extension matching and ordering share one case-blind comparison. An entry
 * needs its file name before its header is read, because that name becomes the title of a file
 * that is not a map.
 */
#include "editor/requester/file_list.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/durable_file.h"
#include "model/map_model.h"

namespace requester {
namespace {

constexpr const char* kReserved[22] = {"AES3", "BEM2", "CAMP", "CNM5", "DNL3", "ENS1", "FEL6", "GHM4",
                                       "HNM1", "INM6", "JEM7", "KNS2", "LNS4", "MIS7", "NHL5", "ONL7",
                                       "PNM3", "QNL1", "RNL4", "SEL2", "THS5", "UHS6"};
constexpr size_t kMaxExtension = 4;
// Taken from the map's own name field less its terminating zero, so a listed name can be stored
// there whole.
constexpr size_t kMaxFileName = sizeof(MapModel{}.fileName) - 1;  // 15
constexpr size_t kHeaderBytes = MapInfo::kBytes;
constexpr size_t kTitleAt = 4, kTitleBytes = MapInfo::kNameBytes;
constexpr size_t kDescriptionAt = 154, kDescriptionKept = 100;

// Returns -1, 0 or 1. When one name is the start of the other the shorter sorts first, so "MAP"
// comes before "map1". The casts matter because tolower is undefined for negative char values.
int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The text of a zero-terminated field that may run to the end of the bytes read.
std::string Field(const uint8_t* data, size_t size, size_t at, size_t width, size_t kept) {
  if (at >= size) return {};
  // The smallest of the field's width, the bytes really read and the length to keep wins: a
  // 200-byte file leaves at most 46 bytes from offset 154 for the description, fewer than the 100
  // kept.
  const size_t limit = std::min({width, size - at, kept});
  const auto* begin = reinterpret_cast<const char*>(data + at);
  return std::string(begin, strnlen(begin, limit));
}

}  // namespace

bool IsReserved(const std::string& fileName) {
  if (fileName.size() < 4) return false;
  for (const char* code : kReserved) {
    bool same = true;
    for (int i = 0; i < 4 && same; ++i)
      same = std::toupper(static_cast<unsigned char>(fileName[i])) == code[i];
    if (same) return true;
  }
  return false;
}

// "A.B.MAP" splits into "A.B" and ".MAP". Both outputs are already filled when the extension turns
// out wrong, so they count only after a true result.
bool SplitListedName(const std::string& name, const std::string& extension, std::string& base,
                     std::string& ext) {
  if (IsReserved(name) || name.size() > kMaxFileName) return false;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  ext = name.substr(dot);
  base = name.substr(0, dot);
  return ext.size() <= kMaxExtension && CompareNoCase(ext, extension) == 0;
}

void InsertSorted(std::vector<Entry>& entries, Entry entry) {
  auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
    return CompareNoCase(e.fileName, entry.fileName) > 0;
  });
  entries.insert(at, std::move(entry));
}

void ReadHeader(const uint8_t* data, size_t size, Entry& entry) {
  // The first two bytes are taken low byte first: 232 and 3 give 232 + 3 * 256 = 1000, the mark of
  // a map.
  const bool isMap = size >= 2 && (data[0] | data[1] << 8) == 1000;
  if (!isMap) {
    entry.title = entry.fileName;
    entry.description.clear();
    entry.difficulty = entry.size = 0;
    return;
  }
  entry.difficulty = size > 2 ? data[2] : 0;
  entry.size = size > 3 ? data[3] : 0;
  entry.title = Field(data, size, kTitleAt, kTitleBytes, kTitleBytes);
  entry.description = Field(data, size, kDescriptionAt, MapInfo::kDescriptionBytes, kDescriptionKept);
}

std::vector<Entry> BuildList(const std::filesystem::path& folder, const std::string& extension) {
  namespace fs = std::filesystem;
  auto listed = [&](const fs::directory_entry& d, std::string& base, std::string& ext) {
    std::error_code ec;
    return d.is_regular_file(ec) && SplitListedName(d.path().filename().string(), extension, base, ext);
  };

  size_t count = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string base, ext;
    if (listed(*it, base, ext)) ++count;
  }

  std::vector<Entry> entries;
  entries.reserve(count);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end && entries.size() < count;
       it.increment(ec)) {
    Entry e;
    if (listed(*it, e.fileName, e.extension)) InsertSorted(entries, std::move(e));
  }

  std::vector<Entry> readable;
  readable.reserve(entries.size());
  for (Entry& e : entries) {
    // Opened only as a regular file, so a FIFO put there since the listing cannot block the list.
    int fd = OpenRegularFileForReading(folder / (e.fileName + e.extension), nullptr);
    if (fd < 0) continue;  // gone since the folder was listed
    uint8_t header[kHeaderBytes] = {};
    size_t got = 0;
    // A read may return fewer bytes than asked or be interrupted, so it repeats until the header
    // is full, the file ends or an error comes. A short file is still listed, with got limiting
    // what is parsed.
    while (got < kHeaderBytes) {
      ssize_t n = ::read(fd, header + got, kHeaderBytes - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    ReadHeader(header, got, e);
    readable.push_back(std::move(e));
  }
  return readable;
}

}  // namespace requester
