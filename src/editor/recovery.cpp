#include "editor/recovery.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/durable_file.h"
#include "core/language.h"
#include "core/text.h"
#include "model/map_file.h"
#include "model/map_folder.h"
#include "platform/user_folders.h"

namespace fs = std::filesystem;

namespace recovery {

namespace {

constexpr std::string_view kCopyPrefix = "copy-";

// A copy's name: "copy-<pid of the editor that wrote it>-<the map's file name>". Nothing else in
// the folder is ever read, offered or removed.
struct CopyName {
  pid_t owner = 0;
  std::string mapName;
};

std::optional<CopyName> ParseCopyName(std::string_view name) {
  if (name.substr(0, kCopyPrefix.size()) != kCopyPrefix) return std::nullopt;
  name.remove_prefix(kCopyPrefix.size());
  const size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9) return std::nullopt;
  CopyName parsed;
  for (char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return std::nullopt;
    parsed.owner = parsed.owner * 10 + (c - '0');
  }
  parsed.mapName = std::string(name.substr(dash + 1));
  if (parsed.owner <= 0 || !IsBareMapName(parsed.mapName) || parsed.mapName[0] == '.') return std::nullopt;
  return parsed;
}

pid_t gOwner = 0;

pid_t Owner() { return gOwner ? gOwner : platform::ProcessId(); }

// Whether the copy's editor still runs (it is then its copy alone). A copy under this editor's
// own pid at start was left by an earlier process that had the same number.
bool OwnerRuns(pid_t owner) {
  if (owner == Owner()) return false;
  return platform::ProcessRuns(owner);
}

// The folder, when it is a folder of this user's own (not a link to one), closed to everyone else;
// made so when `create`. Empty with the reason in `why` otherwise.
fs::path UsableFolder(bool create, std::string* why) {
  const fs::path dir = Folder();
  if (dir.empty()) {
    if (why) *why = "neither XDG_STATE_HOME nor HOME names a folder";
    return {};
  }
  return platform::OwnPrivateFolder(dir, create, why) ? dir : fs::path();
}

struct FoundCopy {
  fs::directory_entry entry;
  CopyName name;
};

// The copies in the folder: regular files (links are not followed) under a copy's name.
std::vector<FoundCopy> Copies() {
  std::vector<FoundCopy> found;
  const fs::path dir = UsableFolder(false, nullptr);
  if (dir.empty()) return found;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::optional<CopyName> name = ParseCopyName(it->path().filename().string());
    if (name && it->symlink_status(ec).type() == fs::file_type::regular) found.push_back({*it, *name});
  }
  return found;
}

std::string OwnCopyName(const std::string& mapName) {
  return std::string(kCopyPrefix) + std::to_string(Owner()) + "-" + mapName;
}

}  // namespace

fs::path Folder() { return platform::StateFolder(); }

void SetOwner(pid_t owner) { gOwner = owner; }

fs::path CopyPath(const std::string& mapName) {
  const fs::path dir = Folder();
  return dir.empty() ? dir : dir / OwnCopyName(mapName);
}

bool Write(const MapModel& map) {
  std::string why;
  const fs::path dir = UsableFolder(true, &why);
  if (dir.empty()) {
    std::fprintf(stderr, "rededit: cannot write the recovery copy: %s\n", why.c_str());
    return false;
  }
  std::string name(map.fileName, strnlen(map.fileName, sizeof map.fileName));
  if (!IsBareMapName(name) || name[0] == '.') name = "UNTITLED.MAP";
  const std::string own = OwnCopyName(name);
  const fs::path path = dir / own;
  std::string error;
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(path, ec).type();
  if (type != fs::file_type::not_found && type != fs::file_type::regular) {
    error = "it is not a regular file, and is not followed";
  } else if (WriteFileDurably(path, EncodeMapFile(map, DerivedTables{}), &error, 0600)) {
    // Only its owner reads a copy of unsaved work. This editor's copies of other maps go.
    for (const FoundCopy& c : Copies())
      if (c.name.owner == Owner() && c.entry.path().filename() != own) fs::remove(c.entry.path(), ec);
    return true;
  }
  std::fprintf(stderr, "rededit: cannot write the recovery copy %s: %s\n", path.string().c_str(), error.c_str());
  return false;
}

void RemoveAll() {
  std::error_code ec;
  for (const FoundCopy& c : Copies())
    if (c.name.owner == Owner()) fs::remove(c.entry.path(), ec);
}

bool Adopt(Copy& copy) {
  const fs::path own = CopyPath(copy.fileName);
  std::error_code ec;
  if (own.empty()) return false;
  fs::rename(copy.path, own, ec);
  if (ec) return false;
  copy.path = own;
  return true;
}

std::optional<Copy> FindOffer() {
  std::optional<Copy> newest;
  fs::file_time_type newestTime{};
  std::error_code ec;
  for (const FoundCopy& c : Copies()) {
    if (OwnerRuns(c.name.owner)) continue;  // another editor's unsaved work, while it runs
    const fs::file_time_type t = c.entry.last_write_time(ec);
    if (ec) continue;
    if (!newest || t > newestTime) {
      newest = Copy{c.entry.path(), c.name.mapName};
      newestTime = t;
    }
  }
  if (!newest) return newest;
  const fs::path original = MapFilePath(newest->fileName);
  const fs::file_time_type saved = fs::last_write_time(original, ec);
  if (!ec && saved >= newestTime) return std::nullopt;
  return newest;
}

std::string OfferQuestion(const std::string& mapName) {
  return lang::Format(200, "Найдена несохранённая карта «%s». Восстановить?"_cp, mapName);
}

}  // namespace recovery
