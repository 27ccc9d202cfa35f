// Recovery copies: while the map has unsaved changes the editor keeps a copy of it, in the map
// file layout, in its state folder ($XDG_STATE_HOME/rededit, by default ~/.local/state/rededit),
// named after the map's file. A clean save, a load, a new map or a quit without saving removes it;
// the next start offers a copy newer than the map it came from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "model/map_model.h"

namespace recovery {

// The folder the copies live in (empty when neither XDG_STATE_HOME nor HOME says where).
std::filesystem::path Folder();
// Writes the map as the one recovery copy, atomically; copies of other maps go. False when it
// could not be written (the previous copy then stays as it was).
[[nodiscard]] bool Write(const MapModel& map);
// Removes every recovery copy.
void RemoveAll();

struct Copy {
  std::filesystem::path path;
  std::string fileName;  // the map's own file name in the map folder
};
// The newest copy, when it is newer than the map file it came from (or that file does not exist).
std::optional<Copy> FindOffer();
// The question that offers a copy of the map with this name (code page 1251).
std::string OfferQuestion(const std::string& mapName);

}  // namespace recovery
