// Where the commands that draw maps or run the editor find its data archive.
#pragma once

#include <filesystem>
#include <string>

// The archive as the editor finds it (DATA/valdor.agg below the working folder, names in any case)
// when `data` is empty, or the archive installed with redmap when the working folder has none;
// or as --data names it: the archive itself or a folder holding it.
std::filesystem::path ArchivePath(const std::string& data);
