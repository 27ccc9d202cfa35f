// redmap render: the whole map as one picture, drawn cell by cell exactly as the editing screen
// draws its view (animation frame 0), or the radar picture at two pixels a cell.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive_path.h"
#include "core/durable_file.h"
#include "base/res/bitmap.h"
#include "base/res/palette.h"
#include "base/res/res_mgr.h"
#include "command.h"
#include "editor/view/cell_drawing.h"
#include "editor/view/radar_picture.h"
#include "map_input.h"
#include "render_png.h"

namespace {

namespace fs = std::filesystem;

int RunRender(const std::vector<std::string>& args);

const RedmapCommand kRender{
    "render", "render FILE.MAP -o OUT.png [--scale 32|16] [--radar] [--size N] [--data PATH]",
    "Draws the whole 72 x 72 map into a palette PNG as the editor shows it (32 or 16 pixels a\n"
    "cell), or with --radar the radar picture at 2 pixels a cell. --size N fits the picture into\n"
    "N x N pixels. The art comes from DATA/valdor.agg below the working folder, or from --data\n"
    "(the archive or the folder holding it). Exit 2 when the map or the archive cannot be read,\n"
    "3 when the picture cannot be written.",
    RunRender};
const CommandRegistrar kRegisterRender(kRender);

constexpr const char* kPaletteName = "kb.pal";
constexpr int kLargestSize = 16384;

// The resource manager ends the program on a missing entry, so the archive's directory is read
// here first and every entry the picture needs is looked for, with a plain message if one is gone.
bool CheckArchive(const fs::path& path, std::string& problem) {
  std::string why;
  std::FILE* f = OpenRegularFileStream(path, &why);
  if (!f) {
    problem = "cannot open the data archive " + path.string() + " (" + why + ")";
    return false;
  }
  std::vector<uint16_t> ids;
  uint8_t head[2];
  bool ok = std::fread(head, 1, 2, f) == 2;
  const int count = ok ? static_cast<int16_t>(head[0] | head[1] << 8) : -1;
  ok = ok && count >= 0 && count <= ResMgr::kMaxEntries;
  for (int i = 0; ok && i < count; ++i) {
    uint8_t entry[10];
    ok = std::fread(entry, 1, 10, f) == 10;
    ids.push_back(static_cast<uint16_t>(entry[0] | entry[1] << 8));
  }
  std::fclose(f);
  if (!ok) {
    problem = path.string() + " is not a data archive";
    return false;
  }
  std::vector<const char*> needed{kPaletteName};
  for (int i = 0; i < CellArtEntryCount(); ++i) needed.push_back(CellArtEntryName(i));
  for (const char* name : needed) {
    bool found = false;
    for (uint16_t id : ids) found = found || id == HashName(name);
    if (!found) {
      problem = "the data archive " + path.string() + " has no entry \"" + name + "\"";
      return false;
    }
  }
  return true;
}

IndexPicture PictureOf(const Bitmap& b) {
  IndexPicture p;
  p.width = b.width;
  p.height = b.height;
  p.pixels.assign(b.pixels, b.pixels + static_cast<size_t>(b.width) * b.height);
  return p;
}

int RunRender(const std::vector<std::string>& args) {
  std::string input, output, data;
  int scale = 32, size = 0;
  bool radar = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    auto number = [&](int& into) {
      std::string text;
      if (!value(text)) return false;
      char* end = nullptr;
      long n = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end || n < 1 || n > kLargestSize) return false;
      into = static_cast<int>(n);
      return true;
    };
    if (a == "-o" || a == "--output") {
      if (!value(output)) return UsageError(kRender, "-o needs a file name");
    } else if (a == "--scale") {
      if (!number(scale) || (scale != 32 && scale != 16)) return UsageError(kRender, "--scale is 32 or 16");
    } else if (a == "--size") {
      if (!number(size)) return UsageError(kRender, "--size needs a number from 1 to 16384");
    } else if (a == "--data") {
      if (!value(data)) return UsageError(kRender, "--data needs a path");
    } else if (a == "--radar") {
      radar = true;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError(kRender, "unknown option " + a);
    } else if (input.empty()) {
      input = a;
    } else {
      return UsageError(kRender, "more than one map file");
    }
  }
  if (input.empty()) return UsageError(kRender, "no map file");
  if (output.empty()) return UsageError(kRender, "no output file (-o OUT.png)");

  std::unique_ptr<MapModel> map = LoadMapForCommand(kRender.name, input);
  if (!map) return EXIT_UNREADABLE;
  std::string reason;
  const fs::path archive = ArchivePath(data);
  if (!CheckArchive(archive, reason)) {
    std::fprintf(stderr, "redmap render: %s\n", reason.c_str());
    return EXIT_UNREADABLE;
  }

  ResMgr resources;
  resources.OpenArchive(archive.string().c_str());
  std::array<uint8_t, 768> palette{};
  {
    Palette* p = resources.GetPalette(kPaletteName);
    std::copy(p->data, p->data + 768, palette.begin());
    resources.Release(p);
    RemapPalette(palette.data());
  }

  IndexPicture picture;
  if (radar) {
    Bitmap target(0, kMapWidth * kRadarCellPixels, kMapHeight * kRadarCellPixels);
    DrawRadarPicture(*map, target, 0, 0);
    picture = PictureOf(target);
  } else {
    CellArtSets art(resources);
    Bitmap target(0, static_cast<uint16_t>(kMapWidth * scale), static_cast<uint16_t>(kMapHeight * scale));
    std::fill(target.pixels, target.pixels + static_cast<size_t>(target.width) * target.height, 0);
    DrawMapPicture(*map, art.At(scale == 32 ? 0 : 1), target, 0);
    picture = PictureOf(target);
  }
  if (size) picture = FitToSquare(picture, size);

  if (!WritePalettePng(output, picture, palette, reason)) {
    std::fprintf(stderr, "redmap render: cannot write %s: %s\n", output.c_str(), reason.c_str());
    return EXIT_UNWRITABLE;
  }
  return EXIT_DONE;
}

}  // namespace
