// redmap render: the whole map as one picture, drawn cell by cell exactly as the editing screen
// draws its view (animation frame 0), or the radar picture at two pixels a cell.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/res/bitmap.h"
#include "base/res/res_mgr.h"
#include "command.h"
#include "editor/view/cell_drawing.h"
#include "editor/view/radar_picture.h"
#include "map_art.h"
#include "render_png.h"

namespace {

namespace fs = std::filesystem;

// Declared ahead because kRender stores a pointer to it, while its body needs kRender for the
// argument reader and the command's name.
int RunRender(const std::vector<std::string>& args);

}  // namespace

const RedmapCommand kRender{
    "render", "render FILE.MAP -o OUT.png [--scale 32|16] [--radar] [--size N] [--data PATH]",
    "Draws the whole 72 x 72 map into a palette PNG as the editor shows it (32 or 16 pixels a\n"
    "cell), or with --radar the radar picture at 2 pixels a cell. --size N fits the picture into\n"
    "N x N pixels. The art comes from DATA/valdor.agg below the working folder, or from --data\n"
    "(the archive or the folder holding it). Exit 2 when the map or the archive cannot be read,\n"
    "3 when the picture cannot be written.",
    RunRender};

namespace {

// The error text of --size repeats this limit in words, so the two must change together. At one
// byte a pixel the largest square takes 16384 * 16384 = 268,435,456 bytes.
constexpr int kLargestSize = 16384;

// Copies the pixels, so the result outlives the bitmap. Rows must lie width bytes apart with no
// padding, since the block is taken as one run.
IndexPicture PictureOf(const Bitmap& b) {
  IndexPicture p;
  p.width = b.width;
  p.height = b.height;
  p.pixels.assign(b.pixels, b.pixels + static_cast<size_t>(b.width) * b.height);
  return p;
}

int RunRender(const std::vector<std::string>& args) {
  DrawCommandLine line;
  long long size = 0;
  bool radar = false;
  ArgReader in(kRender);
  in.Flag("--radar", radar).Number("--size", 1, kLargestSize, size, "--size needs a number from 1 to 16384");
  // A nonzero result is already the exit code and is passed on as it is.
  if (const int wrong = ReadDrawCommandLine(in, args, "OUT.png", line)) return wrong;
  const std::string& output = line.output;
  const int scale = line.scale;

  fs::path archive;
  std::unique_ptr<MapModel> map = LoadMapAndArchive(kRender.name, line.input, line.data, archive);
  if (!map) return EXIT_UNREADABLE;
  std::string reason;

  ResMgr resources;
  resources.OpenArchive(archive.string().c_str());
  // The palette is read through the resource manager, so the archive has to be opened first.
  const std::array<uint8_t, 768> palette = ScreenPalette(resources);

  IndexPicture picture;
  if (radar) {
    Bitmap target(0, kMapWidth * kRadarCellPixels, kMapHeight * kRadarCellPixels);
    DrawRadarPicture(*map, target, 0, 0);
    picture = PictureOf(target);
  } else {
    CellArtSets art(resources);
    // 72 cells give 2304 pixels a side at scale 32 and 1152 at scale 16, both well inside the
    // 16-bit dimensions.
    Bitmap target(0, static_cast<uint16_t>(kMapWidth * scale), static_cast<uint16_t>(kMapHeight * scale));
    // Pixels the drawing leaves untouched keep index 0.
    std::fill(target.pixels, target.pixels + static_cast<size_t>(target.width) * target.height, 0);
    DrawMapPicture(*map, art.At(scale == 32 ? 0 : 1), target, 0);
    picture = PictureOf(target);
  }
  // Zero means --size was not given, as the parser accepts nothing below 1. Both pictures are
  // square, so fitting does not distort them.
  if (size) picture = FitToSquare(picture, static_cast<int>(size));

  if (!WritePalettePng(output, picture, palette, reason)) {
    std::fprintf(stderr, "redmap render: cannot write %s: %s\n", output.c_str(), reason.c_str());
    return EXIT_UNWRITABLE;
  }
  return EXIT_DONE;
}

}  // namespace
