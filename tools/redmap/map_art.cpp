/*
 * Gives the drawing commands their parsed command line, a loaded map with a checked data archive,
 * and the palette for the display. ReadDrawCommandLine adds the shared options to the caller's
 * ArgReader and fills a DrawCommandLine; LoadMapAndArchive turns such input and data texts into a
 * map and an archive path. CheckMapArchive reads the archive's directory directly, without ResMgr.
 * ScreenPalette uses the palette entry without testing for its absence, so the archive should have
 * passed that check first.
 */
#include "map_art.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "core/durable_file.h"
#include "base/res/hash_name.h"
#include "base/res/palette.h"
#include "base/res/res_mgr.h"
#include "archive_path.h"
#include "command.h"
#include "editor/view/cell_drawing.h"
#include "map_input.h"

namespace {
constexpr const char* kPaletteName = "kb.pal";
}

bool CheckMapArchive(const std::filesystem::path& path, std::string& problem) {
  std::string why;
  std::FILE* f = OpenRegularFileStream(path, &why);
  if (!f) {
    problem = "cannot open the data archive " + path.string() + " (" + why + ")";
    return false;
  }
  std::vector<uint16_t> ids;
  // The file starts with a little-endian 16-bit entry count, read as signed: bytes FF FF give -1
  // and are refused. A file shorter than two bytes also gets -1, so the loop below does not run.
  uint8_t head[2];
  bool ok = std::fread(head, 1, 2, f) == 2;
  const int count = ok ? static_cast<int16_t>(head[0] | head[1] << 8) : -1;
  ok = ok && count >= 0 && count <= ResMgr::kMaxEntries;
  for (int i = 0; ok && i < count; ++i) {
    // Each directory entry takes 10 bytes and starts with its little-endian id. The other eight
    // bytes are not examined, so a damaged offset or length goes unnoticed here.
    uint8_t entry[10];
    ok = std::fread(entry, 1, 10, f) == 10;
    ids.push_back(static_cast<uint16_t>(entry[0] | entry[1] << 8));
  }
  std::fclose(f);
  if (!ok) {
    problem = path.string() + " is not a data archive";
    return false;
  }
  // The directory holds ids, not names, so each needed name is hashed and searched for among them.
  // The first one without a match ends the check and is named in problem.
  std::vector<const char*> needed{kPaletteName};
  for (int i = 0; i < CellArtEntryCount(); ++i) needed.push_back(CellArtEntryName(i));
  for (const char* name : needed) {
    if (std::find(ids.begin(), ids.end(), HashName(name)) == ids.end()) {
      problem = "the data archive " + path.string() + " has no entry \"" + name + "\"";
      return false;
    }
  }
  return true;
}

// The palette is remapped in a copy, so the bytes held by the resource manager stay as they were;
// the copy has to be made before Release.
std::array<uint8_t, 768> ScreenPalette(ResMgr& resources) {
  std::array<uint8_t, 768> palette{};
  Palette* p = resources.GetPalette(kPaletteName);
  std::copy(p->data, p->data + 768, palette.begin());
  resources.Release(p);
  RemapPalette(palette.data());
  return palette;
}

std::unique_ptr<MapModel> LoadMapAndArchive(const char* command, const std::string& input, const std::string& data,
                                            std::filesystem::path& archive) {
  std::unique_ptr<MapModel> map = LoadMapForCommand(command, input);
  if (!map) return nullptr;
  std::string reason;
  // Set before the check, so the caller's archive is changed even when none is returned because
  // the check failed.
  archive = ArchivePath(data);
  if (!CheckMapArchive(archive, reason)) {
    std::fprintf(stderr, "redmap %s: %s\n", command, reason.c_str());
    return nullptr;
  }
  return map;
}

int ReadDrawCommandLine(ArgReader& in, const std::vector<std::string>& args, const char* outputForm,
                        DrawCommandLine& line) {
  const std::string scaleProblem = "--scale is 32 or 16";
  in.Text("-o", line.output, "-o needs a file name")
      .Text("--output", line.output, "-o needs a file name")
      .Option("--data", "--data needs a path", [&line](const std::string& value) {
        line.data = value;
        return std::string();
      })
      .Option("--scale", scaleProblem, [&line, scaleProblem](const std::string& value) {
        long long scale = 0;
        // ReadWhole lets 16..32 through, so a value such as 24 has to be refused by the second
        // test.
        if (!ReadWhole(value, 16, 32, scale) || (scale != 32 && scale != 16)) return scaleProblem;
        line.scale = static_cast<int>(scale);
        return std::string();
      })
      .Operand(line.input, "no map file", "more than one map file");
  if (const int wrong = in.Read(args)) return wrong;
  // ArgReader knows required operands but no required options, so a missing -o shows up as a still
  // empty output after a successful Read.
  if (line.output.empty()) return in.Wrong(std::string("no output file (-o ") + outputForm + ")");
  return 0;
}
