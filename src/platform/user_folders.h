// The user's own folders where the program keeps files outside its working folder.
#pragma once

#include <filesystem>

namespace platform {

// Where the recovery copies of unsaved work live: $XDG_STATE_HOME/rededit (an absolute one; else
// ~/.local/state/rededit); on Windows %LOCALAPPDATA%\rededit. Empty when none is known.
std::filesystem::path RecoveryFolder();
// Where screenshots go when the working folder cannot be written: the home folder; on Windows
// %LOCALAPPDATA%\rededit. Empty when none is known.
std::filesystem::path ScreenshotFallbackFolder();
// Whether the program may create files in the working folder.
bool WorkingFolderWritable();

}  // namespace platform
