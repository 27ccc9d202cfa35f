// Writes the fuzz targets' seed corpus (fuzz/corpus/<target>/): entries of the data archive picked
// small, every layout, a small archive of a few of them, maps (a generated one, an empty one in the
// old layout) and a settings file. Run by `make fuzz-seeds`; the corpus it writes is committed.
//
//     fuzz_make_seeds ARCHIVE OUTDIR
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/random.h"
#include "base/res/archive_writer.h"
#include "editor/dialogs/random_map_params.h"
#include "model/map_adjust.h"
#include "model/map_file.h"
#include "model/map_problems.h"
#include "model/map_tables.h"
#include "model/placement.h"
#include "model/randmap/generator.h"
#include "editor/settings.h"
#include "platform/headless/headless.h"
#include "archive_view.h"
#include "required_entries.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// The folders are made first because an ofstream creates a file but not the directory it lies in.
// A file already there is replaced.
bool Save(const fs::path& file, const Bytes& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Gives the part after the last dot in lower case, so "A.ICN" gives "icn". Without a dot, npos + 1
// wraps to 0 and the whole name comes back. The cast to unsigned char matters because tolower is
// undefined for negative values other than EOF.
std::string Extension(const std::string& name) {
  std::string e = name.substr(name.rfind('.') + 1);
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

// Takes the same steps in the same order as the load_map target: the adjustments change the
// caller's map in place, and the tables are then built from the adjusted map. The problems found
// are dropped.
Bytes EncodedMap(MapModel& map) {
  MapProblems problems;
  PreSaveAdjust(map, problems);
  return EncodeMapFile(map, BuildDerivedTables(map, problems));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_make_seeds ARCHIVE OUTDIR\n");
    return 2;
  }
  platform::HeadlessPlatform backend;
  platform::Install(&backend);
  std::ifstream in(argv[1], std::ios::binary);
  const Bytes archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (archive.size() < 2) {
    std::fprintf(stderr, "fuzz_make_seeds: cannot read %s\n", argv[1]);
    return 2;
  }
  // An optional, so that the view can be built inside the try and still be used after it.
  std::optional<datagen::ArchiveView> view;
  try {
    view.emplace(archive);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz_make_seeds: %s: %s\n", argv[1], e.what());
    return 2;
  }
  // Owns the bytes that byKind points to. A std::map never moves its elements on insertion, so
  // those pointers stay good while more entries are added; this map must outlive byKind and keep
  // its elements.
  std::map<std::string, Bytes> entries;  // the entries below, by name
  std::vector<std::string> names = datagen::RequiredInterfaceEntries();
  for (const std::string& n : datagen::RequiredMapEntries()) names.push_back(n);
  names.push_back("dialog.icn");

  // By kind, smallest first; a few of each keep the corpus small.
  std::map<std::string, std::vector<std::pair<std::string, const Bytes*>>> byKind;
  // A name the archive lacks is passed over, so a kind may end up with a short list or none.
  for (const std::string& n : names)
    if (auto e = view->Find(n)) byKind[Extension(n)].push_back({n, &(entries[n] = std::move(*e))});
  for (auto& [kind, list] : byKind)
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second->size() < b.second->size(); });
  const fs::path out = argv[2];

  for (const auto& [name, bytes] : byKind["bin"]) Save(out / "layout_reader" / name, *bytes);
  for (size_t i = 0; i < byKind["icn"].size() && i < 4; ++i)
    Save(out / "icon_entry" / byKind["icn"][i].first, *byKind["icn"][i].second);
  // The order must match the kinds in the picture_entry target, since k is written as the first
  // byte and read back there modulo 4: 2 is a palette in both.
  const char* pictureKinds[] = {"til", "bmp", "pal", "82m"};
  // The list is sorted by size, so the first entry of 16384 bytes or more can end the loop: those
  // after it are no smaller.
  for (int k = 0; k < 4; ++k)
    for (size_t i = 0; i < byKind[pictureKinds[k]].size() && i < 2 && byKind[pictureKinds[k]][i].second->size() < 16384; ++i) {
      Bytes b{static_cast<uint8_t>(k)};
      b.insert(b.end(), byKind[pictureKinds[k]][i].second->begin(), byKind[pictureKinds[k]][i].second->end());
      Save(out / "picture_entry" / byKind[pictureKinds[k]][i].first, b);
    }
  for (const auto& [name, font] : byKind["fnt"]) {
    // Four bytes of numbers come before the glyph set's name, so a shorter entry has no room for
    // even one character of it.
    if (font->size() < 5) continue;
    // The name ends at its zero byte or, failing that, at the end of the entry.
    const std::string glyphs(reinterpret_cast<const char*>(font->data() + 4), strnlen(reinterpret_cast<const char*>(font->data() + 4), font->size() - 4));
    const std::optional<Bytes> g = view->Find(glyphs);
    // The font_entry input holds the glyph set's length in two bytes, so a longer set cannot be
    // described.
    if (!g || g->size() > 0xFFFF) continue;
    Bytes b(font->begin(), font->begin() + 4);
    // Low byte first, as the target reads it: a length of 0x1234 is written as 0x34, 0x12.
    b.push_back(static_cast<uint8_t>(g->size()));
    b.push_back(static_cast<uint8_t>(g->size() >> 8));
    b.insert(b.end(), g->begin(), g->end());
    const std::string text = "Карта 1: Свойства\nLong line of text that wraps, twice over.";
    b.insert(b.end(), text.begin(), text.end());
    Save(out / "font_entry" / name, b);
  }
  // The smallest entry of each kind present, so the archive_reader target starts from a
  // well-formed directory with several kinds in it.
  archive::Writer small;
  for (const char* kind : {"pal", "fnt", "bin", "icn", "til"})
    if (!byKind[kind].empty()) small.Add(byKind[kind][0].first, *byKind[kind][0].second);
  Save(out / "archive_reader" / "small.agg", small.Build());

  auto generated = std::make_unique<MapModel>();
  FillNewMapInfo(*generated, true, 0, 0);
  dialogs::RandomMapParams params;
  dialogs::NormalizeShares(params, dialogs::kNoPinnedShare);
  // A fixed seed, so that this generator gives the same numbers on each run and the committed map
  // need not change without cause.
  Random random(19);
  randmap::Generator gen{*generated, params, random};
  randmap::GenerateMap(gen);
  TakeSnapshot(*generated);
  Save(out / "load_map" / "generated.map", EncodedMap(*generated));
  auto empty = std::make_unique<MapModel>();
  FillNewMapInfo(*empty, false, 0, 0);
  // Zero selects the old layout, for which load_map compares neither serials nor the placement
  // counter. It is set after FillNewMapInfo so that nothing done there can replace it.
  empty->formatFlag = 0;
  Save(out / "load_map" / "empty-old-layout.map", EncodedMap(*empty));

  Settings settings;
  const std::string ini = WriteSettingsText(settings, "");
  Save(out / "settings_reader" / "settings.ini", Bytes(ini.begin(), ini.end()));
  // The backend is a local of main, so it is uninstalled before it goes out of scope.
  platform::Install(nullptr);
  return 0;
}
