// The list of the file requester: the files of a folder that match an extension, without the
// reserved ones, sorted by file name without regard to case, each with the title read from its
// map header.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace requester {

struct Entry {
  std::string fileName;   // without the extension
  std::string extension;  // with its dot, e.g. ".MAP"
  std::string title;      // the map's name, or the file name when the header is not a map's
  std::string description;
  uint8_t difficulty = 0, size = 0;
};

// Whether a file name begins with one of the 22 reserved four-letter codes (any case).
bool IsReserved(const std::string& fileName);

// Splits at the last dot; false when the file is not to be listed: reserved, its extension is not
// `extension` (any case) or longer than 4 characters, or the name with its extension does not fit
// a map's 15-character file name.
[[nodiscard]] bool SplitListedName(const std::string& name, const std::string& extension, std::string& base,
                     std::string& ext);

// Inserts before the first entry whose file name is greater (case-blind), so equal names keep the
// order in which they came.
void InsertSorted(std::vector<Entry>& entries, Entry entry);

// Fills title, description, difficulty and size from the first 1364 bytes of a file.
void ReadHeader(const uint8_t* data, size_t size, Entry& entry);

// The whole list of a folder. The second pass over the folder takes no more files than the first
// one counted; a file that can no longer be read by the time its header is read is left out.
std::vector<Entry> BuildList(const std::filesystem::path& folder, const std::string& extension);

}  // namespace requester
