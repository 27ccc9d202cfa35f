#pragma once
// Folders of this user's own: the program's state folder and the check that a folder is private.

#include <filesystem>
#include <string>

namespace platform {

// $XDG_STATE_HOME/rededit (an absolute XDG_STATE_HOME only, as the base directory rules say), else
// $HOME/.local/state/rededit; empty when neither says where.
std::filesystem::path StateFolder();

// Makes `dir` (and the folders above it) when it is not there, as a folder only this user may
// enter (0700). True when it is then a folder of this user's own, closed to everyone else (a wider
// one is closed); false with the reason in `why` when it is a symbolic link, not a folder or
// another user's, or cannot be made.
bool MakePrivateFolder(const std::filesystem::path& dir, std::string* why, bool create = true);

}  // namespace platform
