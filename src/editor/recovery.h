// Recovery copies: while the map has unsaved changes the editor keeps a copy of it, in the map
// file layout, in its state folder ($XDG_STATE_HOME/rededit, by default ~/.local/state/rededit),
// named "copy-<pid>-<the map's file name>". A clean save, a load, a new map or a quit without
// saving removes it; the next start offers a copy newer than the map it came from.
//
// The folder is the user's own (0700; a symbolic link there is refused) and may be shared by
// several editors at once: each reads, offers and removes only files of the copies' names, a copy
// belongs to the editor that wrote it while that editor runs, and only copies of editors that no
// longer run are offered.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "model/map_model.h"

namespace recovery {

// The folder the copies live in (empty when neither XDG_STATE_HOME nor HOME says where).
std::filesystem::path Folder();
// The process whose copies these are: by default the one that calls, whichever it is; once set,
// also in the processes it starts.
void SetOwner(pid_t owner);
// Where this editor keeps the copy of the map with this file name.
std::filesystem::path CopyPath(const std::string& mapName);
// Writes the map as this editor's one recovery copy, atomically; its copies of other maps go.
// False when it could not be written (the previous copy then stays as it was).
bool Write(const MapModel& map);
// Removes this editor's recovery copies.
void RemoveAll();

struct Copy {
  std::filesystem::path path;
  std::string fileName;  // the map's own file name in the map folder
};
// The newest copy of an editor that no longer runs, when it is newer than the map file it came
// from (or that file does not exist).
std::optional<Copy> FindOffer();
// Makes an offered copy this editor's own (renamed to its name); false when that failed.
bool Adopt(Copy& copy);
// The question that offers a copy of the map with this name (code page 1251).
std::string OfferQuestion(const std::string& mapName);

}  // namespace recovery
