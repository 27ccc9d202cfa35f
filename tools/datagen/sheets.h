// PNG contact sheets of what the archive holds, for people to look at (`datagen --sheets DIR`).
//
//     WritePng("dir/x.png", img, 2);                                // any indexed picture, scaled
//     Image sheet = GridSheet("obj32-00.icn", pictures, font);      // numbered cells
#pragma once

#include <string>
#include <vector>

#include "archive_view.h"
#include "fonts.h"
#include "image.h"

namespace datagen {

// Clear pixels are shown as a dark checker. Throws std::runtime_error naming the file on failure.
void WritePng(const std::string& path, const Image& img, int scale = 1);

// A sheet of pictures in a grid, each cell numbered with its index (or with labels[i] when given).
Image GridSheet(const std::string& title, const std::vector<Image>& pictures, const BitmapFont& font,
                const std::vector<std::string>& labels = {}, int columns = 0);

// A sprite set entry to draw; `colourMode` marks the sprites the program draws as silhouettes.
struct SheetSet {
  std::string name;
  std::vector<bool> colourMode;
};

// Writes DIR/<entry>.png for every listed sprite set, tile set and bitmap the archive holds, plus
// DIR/palette.png and DIR/fonts.png.
void WriteSheets(const std::string& dir, const ArchiveView& archive,
                 const std::vector<SheetSet>& sets, const std::vector<std::string>& others,
                 const BitmapFont& small, const BitmapFont& big);

}  // namespace datagen
