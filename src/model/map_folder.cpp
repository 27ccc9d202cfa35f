/*
 * Matches names against directory entries without regard to case, for the map folder and for the
 * files in it. MapFolder searches the working directory afresh on each call, and both MapFilePath
 * and ListMapFiles start from its answer. Directory errors go into error codes and end the search,
 * so a folder that cannot be opened looks like an empty one.
 */
#include "model/map_folder.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Bytes outside A..Z, Cyrillic letters among them, come back unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The entry of `dir` named `name` without regard to case; an exact match wins over the others.
fs::path FindIgnoringCase(const fs::path& dir, const std::string& name, bool wantDirectory) {
  std::error_code ec;
  fs::path exact = dir / name;
  if (wantDirectory ? fs::is_directory(exact, ec) : fs::is_regular_file(exact, ec)) return exact;
  fs::path found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (!SameNameIgnoringCase(entry, name)) continue;
    bool ok = wantDirectory ? it->is_directory(ec) : it->is_regular_file(ec);
    // Directory order is unspecified, so the smallest name in byte order is taken: of "Maps" and
    // "maps" the first wins.
    if (ok && (found.empty() || entry < found.filename().string())) found = it->path();
  }
  return found;
}

}  // namespace

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

fs::path MapFolder() {
  fs::path found = FindIgnoringCase(".", "MAPS", true);
  return found.empty() ? fs::path("MAPS") : found.lexically_normal();
}

bool IsBareMapName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // An embedded zero would cut the name short in the system's file calls.
  return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

fs::path MapFilePath(const std::string& name) {
  if (!IsBareMapName(name)) return {};
  fs::path folder = MapFolder();
  fs::path found = FindIgnoringCase(folder, name, false);
  return found.empty() ? folder / name : found;
}

std::vector<std::string> ListMapFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(MapFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    // The length is tested first: for a shorter name size() - 4 would wrap round and substr would
    // throw.
    if (entry.size() < 4 || !SameNameIgnoringCase(entry.substr(entry.size() - 4), ".map")) continue;
    if (it->is_regular_file(ec)) names.push_back(entry);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
  });
  return names;
}
