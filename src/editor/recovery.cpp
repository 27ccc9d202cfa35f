#include "editor/recovery.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "core/durable_file.h"
#include "core/language.h"
#include "core/text.h"
#include "model/map_file.h"
#include "model/map_folder.h"

namespace fs = std::filesystem;

namespace recovery {

namespace {

// Whether a name in the folder is a copy (the writer's temporary files begin with a dot).
bool IsCopyName(const std::string& name) {
  return IsBareMapName(name) && name[0] != '.' && !IsUnfinishedWriteName(name);
}

std::vector<fs::directory_entry> Copies() {
  std::vector<fs::directory_entry> found;
  const fs::path dir = Folder();
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsCopyName(it->path().filename().string())) found.push_back(*it);
  return found;
}


}  // namespace

fs::path Folder() {
  // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return fs::path(state) / "rededit";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return fs::path(home) / ".local" / "state" / "rededit";
  return {};
}

bool Write(const MapModel& map) {
  const fs::path dir = Folder();
  if (dir.empty()) return false;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) return false;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  std::string name(map.fileName, strnlen(map.fileName, sizeof map.fileName));
  if (!IsCopyName(name)) name = "UNTITLED.MAP";
  const fs::path path = dir / name;
  std::string error;
  // Only its owner reads a copy of unsaved work.
  if (!WriteFileDurably(path, EncodeMapFile(map, DerivedTables{}), &error, 0600)) {
    std::fprintf(stderr, "rededit: cannot write the recovery copy %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  for (const fs::directory_entry& e : Copies())
    if (e.path().filename() != name) fs::remove(e.path(), ec);
  return true;
}

void RemoveAll() {
  std::error_code ec;
  for (const fs::directory_entry& e : Copies()) fs::remove(e.path(), ec);
}

std::optional<Copy> FindOffer() {
  std::optional<Copy> newest;
  fs::file_time_type newestTime{};
  std::error_code ec;
  for (const fs::directory_entry& e : Copies()) {
    const fs::file_time_type t = e.last_write_time(ec);
    if (ec) continue;
    if (!newest || t > newestTime) {
      newest = Copy{e.path(), e.path().filename().string()};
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
