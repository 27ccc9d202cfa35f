/*
 * Builds the two lists of entry names that an archive has to hold, one for interface art and
 * layouts, the other for map art. Numbered families are spelled out by loops and the rest by
 * literals.
 */
#include "required_entries.h"

namespace datagen {

std::vector<std::string> RequiredInterfaceEntries() {
  std::vector<std::string> names = {
      "kb.pal",       "combat.pal",   "smalfont.fnt", "bigfont.fnt",  "ADVMBW01.BMP",
      "buttons.icn",  "escroll.icn",  "scroll.icn",   "terrains.icn", "overlay.icn",
      "bordedit.bmp"};
  for (int n = 0; n < 8; ++n) names.push_back("evntwin" + std::to_string(n) + ".bin");
  for (const char* layout : {"editwind.bin", "request.bin", "cellwin.bin", "edittown.bin", "monedit.bin",
                             "heroedit.bin", "clearwin.bin", "dtlwind.bin", "editnew.bin"}) names.push_back(layout);
  return names;
}

std::vector<std::string> RequiredMapEntries() {
  std::vector<std::string> names = {"ground32.til", "ground16.til", "clof32.til", "clof16.til"};
  for (const char* size : {"32", "16"}) {
    // Gives obj32-00.icn to obj32-07.icn and the same for 16; with the six sets below that is 14
    // names per size, 28 in total.
    for (int g = 0; g < 8; ++g) names.push_back(std::string("obj") + size + "-0" + std::to_string(g) + ".icn");
    for (const char* set : {"mtn", "tree", "town", "rsrc", "mons", "art"})
      names.push_back(std::string(set) + size + ".icn");
  }
  return names;
}

}  // namespace datagen
