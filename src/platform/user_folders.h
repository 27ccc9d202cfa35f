// The user's own folders where the program keeps files outside its working folder.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace platform {

// The program's state folder, where the recovery copies of unsaved work live (and, without a
// runtime folder, the instance lock): $XDG_STATE_HOME/rededit (an absolute one; else
// ~/.local/state/rededit); on Windows %LOCALAPPDATA%\rededit. Empty when none is known.
std::filesystem::path StateFolder();
// Where screenshots go when the working folder cannot be written: the home folder; on Windows
// %LOCALAPPDATA%\rededit. Empty when none is known.
std::filesystem::path ScreenshotFallbackFolder();
// Whether the program may create files in the working folder.
bool WorkingFolderWritable();

// Whether `dir` is a folder of this user's own (not a link to one), closed to everyone else; made
// so (its parents as needed) when `create`. False with the reason in `why`.
bool OwnPrivateFolder(const std::filesystem::path& dir, bool create, std::string* why);

// This process's number, and whether a process of that number runs.
pid_t ProcessId();
bool ProcessRuns(pid_t pid);

}  // namespace platform
