/*
 * Prepares what a drawing command needs before it can draw: its parsed command line, the loaded
 * map, a checked data archive and the screen palette. ReadDrawCommandLine collects the paths and
 * the scale, and LoadMapAndArchive turns the paths into a map and an archive that CheckMapArchive
 * has accepted. ScreenPalette must come after that check, because the resource manager ends the
 * program on a missing entry.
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
// Shared by the check and the fetch, so the palette that ScreenPalette asks for is one
// CheckMapArchive has looked for.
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
  uint8_t head[2];
  bool ok = std::fread(head, 1, 2, f) == 2;
  // The entry count is a signed 16-bit little-endian number: bytes 2C 01 give 300, while FF FF
  // give -1 and are refused. A short read also gives -1, without looking at head.
  const int count = ok ? static_cast<int16_t>(head[0] | head[1] << 8) : -1;
  ok = ok && count >= 0 && count <= ResMgr::kMaxEntries;
  // Each table entry takes ten bytes and starts with its 16-bit id. A table that ends early clears
  // ok, and the ids gathered so far are then not used.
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
    if (std::find(ids.begin(), ids.end(), HashName(name)) == ids.end()) {
      problem = "the data archive " + path.string() + " has no entry \"" + name + "\"";
      return false;
    }
  }
  return true;
}

// The colours are copied out before Release, since the palette belongs to the resource manager.
// Remapping the copy leaves the manager's own palette as it was.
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
  archive = ArchivePath(data);
  if (!CheckMapArchive(archive, reason)) {
    std::fprintf(stderr, "redmap %s: %s\n", command, reason.c_str());
    return nullptr;
  }
  return map;
}

// On failure `into` keeps its value, but i has already moved if there was an argument to read. The
// test of *end refuses trailing text such as "32x", and the empty text needs its own test because
// strtol reports no error for it.
bool ReadNumberAfter(const std::vector<std::string>& args, size_t& i, long low, long high, int& into) {
  if (i + 1 >= args.size()) return false;
  const std::string& text = args[++i];
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || n < low || n > high) return false;
  into = static_cast<int>(n);
  return true;
}

int ReadDrawCommandLine(const RedmapCommand& command, const std::vector<std::string>& args, const char* outputForm,
                        DrawCommandLine& line, const std::function<std::optional<int>(size_t& i)>& own) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // `own` goes first, so a command can take an option before the common ones see it. A result of
    // 0 means taken, and the loop then steps past whatever i points to.
    if (own)
      if (const std::optional<int> taken = own(i)) {
        if (*taken) return *taken;
        continue;
      }
    if (a == "-o" || a == "--output" || a == "--data") {
      // Only the output name must not be empty; an empty --data is passed on as it is.
      std::string& into = a == "--data" ? line.data : line.output;
      if (i + 1 >= args.size() || (&into == &line.output && args[i + 1].empty()))
        return UsageError(command, a == "--data" ? "--data needs a path" : "-o needs a file name");
      into = args[++i];
    } else if (a == "--scale") {
      // The range lets 17 to 31 through, so the two allowed sizes are compared as well.
      if (!ReadNumberAfter(args, i, 16, 32, line.scale) || (line.scale != 32 && line.scale != 16))
        return UsageError(command, "--scale is 32 or 16");
    } else if (!a.empty() && a[0] == '-') {
      return UsageError(command, "unknown option " + a);
    } else if (line.input.empty()) {
      line.input = a;
    } else {
      return UsageError(command, "more than one map file");
    }
  }
  if (line.input.empty()) return UsageError(command, "no map file");
  if (line.output.empty()) return UsageError(command, std::string("no output file (-o ") + outputForm + ")");
  return 0;
}
