// The map folder MAPS/ below the working directory. Maps were made on a system that ignores the
// case of names, so the folder and the files in it are matched without regard to case.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The existing folder whose name is "maps" in any case, else "MAPS" (which may not exist yet).
std::filesystem::path MapFolder();
// A bare map file name is safe when it names a file inside the folder: not empty, no path
// separators, not "." or "..".
bool IsBareMapName(const std::string& name);
// The file in the map folder for a bare name: an existing file matching it without regard to case,
// else the folder plus the name as given. Empty for a name that is not bare.
std::filesystem::path MapFilePath(const std::string& name);
// Names of the regular files ending in ".map" in any case, sorted without regard to case.
std::vector<std::string> ListMapFiles();
// Case-blind comparison of ASCII letters (map names are never compared in other scripts).
bool SameNameIgnoringCase(const std::string& a, const std::string& b);
