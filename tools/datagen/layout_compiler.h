// Window layouts: readable text files in data/layouts/ compiled to the program's binary layout
// records. data/layouts/README.md describes the text format; in short:
//
//     window 286 174 flags 2
//     picture 0 0 286 174 style 0x800 bitmap "evntbg1.bmp"
//     label 23 22 240 140 text "" font "bigfont.fnt" colour 1 align centre id 1 style 0x200
//     button 111 122 64 30 set "buttons.icn" normal 38 pressed 39 hotkey 28 id ID_OK
//
// Errors name the file and line. A layout refers to sprite sets, bitmaps and fonts by name; the
// compiler reports those names so the build can check they are in the archive.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace datagen {

struct CompiledLayout {
  std::string entryName;            // "evntwin0.bin" for evntwin0.txt
  std::vector<uint8_t> bytes;
  std::set<std::string> resources;  // every sprite set, bitmap and font it names
  std::set<int> ids;                // every widget id it holds
  int width = 0, height = 0;
};

// Compiles one layout text (UTF-8; quoted texts become code page 1251). `where` names the source
// in messages. Throws std::runtime_error("where:line: ...") on any error.
CompiledLayout CompileLayout(const std::string& source, const std::string& where);

// Every *.txt file of `dir`, in name order (so the archive comes out the same on every machine).
std::vector<CompiledLayout> CompileLayoutFolder(const std::string& dir);

}  // namespace datagen
