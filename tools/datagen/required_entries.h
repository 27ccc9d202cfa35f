// The entries the editor asks the archive for by name. datagen refuses to write an archive that
// lacks one of them, naming the entry, so a gap shows up in the build and not at the user's desk.
#pragma once

#include <string>
#include <vector>

namespace datagen {

// Entries made by the interface half of datagen (palettes, fonts, pointer, interface sets, frame,
// message boxes and every layout the program opens).
std::vector<std::string> RequiredInterfaceEntries();
// Entries of the map art: ground and cover tiles and the 28 object sprite sets.
std::vector<std::string> RequiredMapEntries();

}  // namespace datagen
