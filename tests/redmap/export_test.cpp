// `redmap export` end to end: the Tiled map it writes read back with our own reader, its tile sets
// reused across exports, and, where Tiled's rasteriser is installed, its picture compared pixel
// for pixel with what `redmap render` draws.
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "base/res/hash_name.h"
#include "core/text.h"
#include "model/catalogue/catalogue.h"
#include "model/map_file.h"
#include "../map/map_fixture.h"
#include "../render/render_fixture.h"
#include "tmx_reader.h"
#include "tool_run.h"

namespace fs = std::filesystem;
using maptest::TempWorkingDir;
using namespace toolrun;

namespace {

const std::string kData = std::string(" --data '") + REDEDIT_TEST_ARCHIVE + "'";

// Every catalogue record stamped once where its cells are free, over all 140 ground tiles in all
// four mirrorings, with markers, animations whose frames run past their set and a sprite the
// archive does not have.
std::unique_ptr<MapModel> CraftedMap() {
  auto map = maptest::EmptyMap();
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y) {
      Cell& c = map->CellAt(x, y);
      const int i = y * kMapWidth + x;
      c.ground = static_cast<uint8_t>(i % kTerrainTiles);
      c.flags = static_cast<uint8_t>((i / kTerrainTiles) % 4);
    }
  std::vector<bool> taken(kCellCount, false);
  int next = 0;
  for (const ObjectRecord& r : Catalogue()) {
    bool placed = false;
    for (; next < kCellCount && !placed; ++next) {
      const int x = next % kMapWidth, y = 3 + next / kMapWidth;
      if (y >= kMapHeight || x + 5 > kMapWidth) continue;
      bool free = true;
      for (int cell = 0; cell < kFootprintCells && free; ++cell) {
        if (!r.Draws(cell)) continue;
        const FootprintOffset o = FootprintCellOffset(cell);
        free = !taken[CellIndex(x + o.dx, y + o.dy)];
      }
      if (!free) continue;
      render_fixture::Stamp(*map, r, x, y);
      for (int cell = 0; cell < kFootprintCells; ++cell)
        if (r.Draws(cell)) {
          const FootprintOffset o = FootprintCellOffset(cell);
          taken[CellIndex(x + o.dx, y + o.dy)] = true;
        }
      placed = true;
      --next;  // the next record may fit beside this one
    }
    EXPECT_TRUE(placed) << r.Name();
  }
  // Markers, one on a cell without a lower object; an animated last sprite; things not in the art.
  for (int k = 0; k < 5; ++k) {
    Cell& c = map->CellAt(10 + k, 70);
    c.flags |= CELL_MARKER;
    c.markerSprite = static_cast<uint8_t>(k);
    if (k) maptest::Put(*map, 10 + k, 70, 12, k, 0x1A);
  }
  maptest::Put(*map, 20, 70, 12, 33, 0xC7).flags |= CELL_LOWER_ANIMATED;
  maptest::Put(*map, 22, 70, 12, 250, 0x31);
  Cell& top = map->CellAt(23, 70);
  top.upperGroup = 9;
  top.upperSprite = 3;
  top.flags |= CELL_UPPER_ANIMATED | CELL_MARKER;
  top.markerSprite = 255;
  return map;
}

// A picture as 8-bit RGBA, read with libpng; empty when the file is no PNG.
struct Rgba {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

Rgba ReadRgba(const fs::path& path) {
  Rgba out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return out;
  out.width = image.width;
  out.height = image.height;
  out.pixels = std::move(pixels);
  return out;
}

// The first difference between two pictures, or "" when they are the same.
std::string Difference(const Rgba& a, const Rgba& b) {
  if (a.width != b.width || a.height != b.height)
    return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  size_t count = 0, first = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4)
    if (!std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels[i]) && !count++) first = i / 4;
  if (!count) return "";
  return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % a.width) + ", " +
         std::to_string(first / a.width) + ")";
}

TEST(RedmapExport, RasterisedByTiledItIsThePictureRenderDraws) {
  if (!Installed("tmxrasterizer")) GTEST_SKIP() << "tmxrasterizer (Debian package tiled) is not installed";
  TempWorkingDir tmp;
  {
    auto crafted = CraftedMap();
    WriteBytes("CRAFTED.MAP", EncodeMapFile(*crafted, DerivedTables{}));
  }
  ASSERT_EQ(Redmap("generate GEN.MAP --seed 11").exit, 0);
  fs::create_directories("out");
  fs::create_directories("runtime");
  fs::permissions("runtime", fs::perms::owner_all);
  // The test archive's art has too few ground tiles and sprites for a real map: those cells draw
  // in colour 0, or nothing.
  WriteBytes("small.agg", render_fixture::ArchiveBytes());
  struct Case {
    const char* map;
    const char* scale;
    std::string data;
  };
  const Case cases[] = {
      {"CRAFTED.MAP", "32", kData}, {"CRAFTED.MAP", "16", kData}, {"GEN.MAP", "32", kData},
      {"GEN.MAP", "16", kData},     {"GEN.MAP", "32", " --data small.agg"},
  };
  for (const Case& c : cases) {
    const std::string options = std::string(" --scale ") + c.scale + c.data;
    SCOPED_TRACE(c.map + options);
    ASSERT_EQ(Redmap(std::string("render ") + c.map + " -o render.png" + options).exit, 0);
    const ToolRun exported = Redmap(std::string("export ") + c.map + " -o out/map.tmx" + options);
    ASSERT_EQ(exported.exit, 0) << exported.err;
    // Without a display Qt needs its offscreen platform.
    fs::remove("tiled.png");
    ASSERT_EQ(Shell("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=\"$PWD/runtime\" "
                                   "tmxrasterizer out/map.tmx tiled.png >raster.txt 2>&1"), 0) << Slurp("raster.txt");
    const Rgba want = ReadRgba("render.png"), got = ReadRgba("tiled.png");
    ASSERT_FALSE(want.pixels.empty());
    ASSERT_FALSE(got.pixels.empty()) << Slurp("raster.txt");
    EXPECT_EQ(Difference(want, got), "");
  }
}

// What the exporter wrote, read back: the map, its tile sets by first id, their animations.
struct Exported {
  std::unique_ptr<tmx::Element> map;
  struct TileSet {
    uint32_t firstGid;
    std::string source;
    std::unique_ptr<tmx::Element> tsx;
  };
  std::vector<TileSet> sheets;

  explicit Exported(const fs::path& tmxPath) {
    map = tmx::Parse(Slurp(tmxPath));
    if (!map) return;
    for (const tmx::Element* t : map->All("tileset"))
      sheets.push_back({static_cast<uint32_t>(t->Int("firstgid")), t->Attr("source"),
                        tmx::Parse(Slurp(tmxPath.parent_path() / t->Attr("source")))});
  }
  std::vector<uint32_t> Layer(const std::string& name) const {
    for (const tmx::Element* l : map->All("layer"))
      if (l->Attr("name") == name) return tmx::CsvIds(*l);
    return {};
  }
  // The tile set's file stem and the tile within it, for a global id without its flip flags.
  std::pair<std::string, int> Tile(uint32_t gid) const {
    gid &= 0x1FFFFFFF;
    const TileSet* found = nullptr;
    for (const TileSet& s : sheets)
      if (s.firstGid <= gid && (!found || s.firstGid > found->firstGid)) found = &s;
    if (!gid || !found) return {"", -1};
    return {found->source.substr(0, found->source.rfind('.')), static_cast<int>(gid - found->firstGid)};
  }
  const tmx::Element* Sheet(const std::string& stem) const {
    for (const auto& s : sheets)
      if (s.source == stem + ".tsx") return s.tsx.get();
    return nullptr;
  }
};

std::string Stem(int group) {
  std::string name = SpriteSetName(group, 0);
  return name.substr(0, name.rfind('.'));
}

TEST(RedmapExport, LayersAndPropertiesReadBackAsTheMapHasThem) {
  TempWorkingDir tmp;
  auto map = CraftedMap();
  SetMapName(map->info, "Мост & <б>"_cp);
  SetMapDescription(map->info, "Строка \"1\"\nстрока 2\tконец"_cp);
  map->info.difficulty = 2;
  map->info.sizeClass = 0;
  // A castle and a random town with records, a hero, monsters of a fixed kind and random ones.
  Cell& castle = maptest::PutTown(*map, 40, 70, 46, 0xA8, true);
  std::vector<uint8_t>& town = *map->RecordOf(castle);
  town[1] = 0xFE;  // owner -2
  town[2] = 0x85, town[3] = 0x12;
  town[4] = 2;
  for (int i = 0; i < 5; ++i) town[5 + i] = static_cast<uint8_t>(i * 5), town[10 + 2 * i] = static_cast<uint8_t>(100 + i), town[11 + 2 * i] = 3;
  maptest::PutTown(*map, 42, 70, 96, 0xC0, false);
  Cell& heroCell = maptest::PutHero(*map, 44, 70, 35);
  std::vector<uint8_t>& hero = *map->RecordOf(heroCell);
  hero[0] = 3;
  hero[17] = 36;
  hero[21] = 0x3F, hero[22] = 0x42, hero[23] = 0x0F;  // 999999
  maptest::Put(*map, 46, 70, 12, 7, 0x9A).recordIndex = 127;
  maptest::Put(*map, 47, 70, 12, 28, 0xBF).recordIndex = 0;
  WriteBytes("CRAFTED.MAP", EncodeMapFile(*map, DerivedTables{}));
  fs::create_directory("out");
  const ToolRun run = Redmap("export CRAFTED.MAP -o out/m.tmx" + kData);
  ASSERT_EQ(run.exit, 0) << run.err;

  const Exported e("out/m.tmx");
  ASSERT_TRUE(e.map);
  EXPECT_EQ(e.map->Attr("orientation"), "orthogonal");
  EXPECT_EQ(e.map->Int("width"), 72);
  EXPECT_EQ(e.map->Int("tilewidth"), 32);
  EXPECT_EQ(e.map->Property("name"), "Мост & <б>");
  EXPECT_EQ(e.map->Property("description"), "Строка \"1\"\nстрока 2\tконец");
  EXPECT_EQ(e.map->Property("difficulty"), "2");
  EXPECT_EQ(e.map->PropertyType("difficulty"), "int");
  EXPECT_EQ(e.map->Property("sizeClass"), "0");
  for (const auto& s : e.sheets) ASSERT_TRUE(s.tsx) << s.source;

  // The layers, in drawing order, say what every cell draws.
  std::vector<std::string> names;
  for (const auto& child : e.map->children)
    if (child->name == "layer" || child->name == "objectgroup") names.push_back(child->Attr("name"));
  EXPECT_EQ(names, (std::vector<std::string>{"ground", "lower", "lower frame", "marker", "upper", "upper frame", "records"}));
  const std::vector<uint32_t> ground = e.Layer("ground"), lower = e.Layer("lower"), lowerFrame = e.Layer("lower frame"),
                              marker = e.Layer("marker"), upper = e.Layer("upper"), upperFrame = e.Layer("upper frame");
  for (const auto* layer : {&ground, &lower, &lowerFrame, &marker, &upper, &upperFrame})
    ASSERT_EQ(layer->size(), static_cast<size_t>(kCellCount));
  // A sprite the set has; the set's size is what its tile set says (sprites, an empty tile, frames).
  auto sprite = [&e](int group, uint8_t s) -> std::pair<std::string, int> {
    if (s == kNoSprite || group >= kSpriteGroups || !e.Sheet(Stem(group))) return {"", -1};
    if (s >= (e.Sheet(Stem(group))->Int("tilecount") - 1) / 2) return {"", -1};
    return {Stem(group), s};
  };
  int animatedChecked = 0;
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) {
      SCOPED_TRACE("cell " + std::to_string(x) + ", " + std::to_string(y));
      const Cell& c = map->CellAt(x, y);
      const size_t at = static_cast<size_t>(y) * kMapWidth + x;
      EXPECT_EQ(e.Tile(ground[at]), std::make_pair(std::string("ground32"), c.ground < 140 ? int(c.ground) : 140));
      EXPECT_EQ((ground[at] & 0x80000000u) != 0, (c.flags & CELL_MIRROR_H) != 0);
      EXPECT_EQ((ground[at] & 0x40000000u) != 0, (c.flags & CELL_MIRROR_V) != 0);
      EXPECT_EQ(e.Tile(lower[at]), sprite(c.lowerGroup & 15, c.lowerSprite));
      EXPECT_EQ(e.Tile(upper[at]), sprite(c.upperGroup & 15, c.upperSprite));
      EXPECT_EQ(e.Tile(marker[at]), (c.flags & CELL_MARKER) ? sprite(11, c.markerSprite) : std::make_pair(std::string(), -1));
      // A frame tile of sprite k is animated through k + 1, k + 2 ... from the same set.
      for (auto [frame, base] : {std::make_pair(&lowerFrame, e.Tile(lower[at])), std::make_pair(&upperFrame, e.Tile(upper[at]))}) {
        const auto [stem, tile] = e.Tile((*frame)[at]);
        if (tile < 0) continue;
        ASSERT_EQ(stem, base.first);
        const tmx::Element* tsx = e.Sheet(stem);
        ASSERT_TRUE(tsx);
        const int n = static_cast<int>(tsx->Int("tilecount") - 1) / 2;
        EXPECT_EQ(tile, n + 1 + base.second);
        for (const tmx::Element* t : tsx->All("tile"))
          if (t->Int("id") == tile) {
            const auto frames = t->First("animation")->All("frame");
            ASSERT_EQ(frames.size(), 6u);
            EXPECT_EQ(frames[0]->Int("tileid"), base.second + 1 < n ? base.second + 1 : n);
            ++animatedChecked;
          }
      }
    }
  EXPECT_GT(animatedChecked, 20);

  // The records layer: hidden, one object per town, castle, hero and monster, in scan order.
  const tmx::Element* records = nullptr;
  for (const auto& child : e.map->children)
    if (child->name == "objectgroup") records = child.get();
  ASSERT_TRUE(records);
  EXPECT_EQ(records->Attr("visible"), "0");
  std::map<std::pair<long long, long long>, const tmx::Element*> at;
  for (const tmx::Element* o : records->All("object")) {
    EXPECT_EQ(o->Int("x"), o->Int("width") * std::atoi(o->Property("cellX").c_str()));
    at[{std::atoll(o->Property("cellX").c_str()), std::atoll(o->Property("cellY").c_str())}] = o;
  }
  struct Expect {
    int x, y;
    const char* name;
    std::vector<std::pair<const char*, std::string>> properties;
  };
  const Expect cases[] = {
      {40, 70, "castle",
       {{"random", "false"}, {"kind", "1"}, {"customised", "true"}, {"owner", "-2"}, {"buildings", "4741"},
        {"mageGuildLevel", "3"}, {"troop1Kind", "0"}, {"troop5Kind", "20"}, {"troop1Count", "868"},
        {"troop5Count", "872"}, {"record", "01fe85120200050a0f1464036503660367036803" + std::string(100, '0')}}},
      {42, 70, "town", {{"random", "true"}, {"kind", "4"}, {"customised", "false"}, {"owner", "0"}, {"mageGuildLevel", "1"}}},
      {44, 70, "hero",
       {{"owner", "3"}, {"hero", "35"}, {"artifact1", "36"}, {"artifact2", "-1"}, {"experience", "999999"}, {"troop3Count", "0"}}},
      {46, 70, "monster", {{"random", "false"}, {"kind", "7"}, {"count", "127"}, {"objectType", std::to_string(0x9A)}}},
      {47, 70, "monster", {{"random", "true"}, {"count", "0"}, {"kind", "\x01missing"}}},
      {20, 70, "hero", {{"recordIndex", "0"}, {"record", "\x01missing"}, {"hero", "\x01missing"}}},
  };
  for (const Expect& want : cases) {
    SCOPED_TRACE(std::string(want.name) + " at " + std::to_string(want.x));
    const auto found = at.find({want.x, want.y});
    ASSERT_NE(found, at.end());
    EXPECT_EQ(found->second->Attr("name"), want.name);
    for (const auto& [key, value] : want.properties) EXPECT_EQ(found->second->Property(key), value) << key;
  }
  // Every catalogue town, castle, hero and monster the crafted map holds has its object.
  int objects = 0;
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) {
      const uint8_t t = map->CellAt(x, y).primaryType;
      objects += t == 0xA8 || t == 0xC0 || t == 0xC1 || t == 0xC7 || t == 0x9A || t == 0xBF || (t >= 0xC3 && t <= 0xC6);
    }
  EXPECT_EQ(records->All("object").size(), static_cast<size_t>(objects));
  EXPECT_EQ(e.map->Int("nextobjectid"), objects + 1);
}

TEST(RedmapExport, TileSetsAreWrittenOnceAndOthersAreLeftAlone) {
  TempWorkingDir tmp;
  ASSERT_EQ(Redmap("generate A.MAP --seed 3").exit, 0);
  ASSERT_EQ(Redmap("generate B.MAP --seed 4").exit, 0);
  fs::create_directory("out");
  ASSERT_EQ(Redmap("export A.MAP -o out/a.tmx" + kData).exit, 0);
  std::map<std::string, std::string> first;
  for (const auto& f : fs::directory_iterator("out")) {
    if (f.path().extension() != ".tmx") first[f.path().filename()] = Slurp(f.path());
  }
  EXPECT_TRUE(first.count("ground32.tsx") && first.count("ground32.png") && first.count("town32.tsx"));
  const auto townTime = fs::last_write_time("out/town32.png");

  // Another map from the same art uses the same sets; nothing is written again.
  ASSERT_EQ(Redmap("export B.MAP -o out/b.tmx" + kData).exit, 0);
  EXPECT_EQ(fs::last_write_time("out/town32.png"), townTime);
  const Exported b("out/b.tmx");
  ASSERT_TRUE(b.map);
  for (const auto& s : b.sheets) EXPECT_TRUE(first.count(s.source)) << s.source;

  // Art from another archive, and a set someone changed by hand, take new names.
  WriteBytes("other.agg", render_fixture::ArchiveBytes());
  std::string edited = first["town32.tsx"];
  edited.insert(edited.find("<image"), "<!-- mine -->");
  { std::ofstream("out/town32.tsx", std::ios::binary) << edited; }
  ASSERT_EQ(Redmap("export A.MAP -o out/c.tmx --data other.agg").exit, 0);
  ASSERT_EQ(Redmap("export A.MAP -o out/a.tmx" + kData).exit, 0);
  for (const auto& [name, bytes] : first) {
    if (name == "town32.tsx") continue;
    EXPECT_EQ(Slurp("out/" + name), bytes) << name;
  }
  EXPECT_EQ(Slurp("out/town32.tsx"), edited);
  const Exported c("out/c.tmx"), a("out/a.tmx");
  ASSERT_TRUE(c.map && a.map);
  EXPECT_EQ(c.sheets.front().source, "ground32-2.tsx");
  // The map's own town set now stands under another name, with the same picture.
  for (const auto& s : a.sheets) {
    if (s.source.rfind("town32", 0) != 0) continue;
    EXPECT_NE(s.source, "town32.tsx");
    ASSERT_TRUE(s.tsx);
    EXPECT_EQ(Slurp("out/" + s.tsx->First("image")->Attr("source")), first["town32.png"]);
  }
  for (const auto& s : c.sheets) EXPECT_TRUE(s.tsx) << s.source;
  for (const auto& s : a.sheets) EXPECT_TRUE(s.tsx) << s.source;
}

// Art whose sprites reach past their cell cannot be drawn layer by layer as the editor draws it
// cell by cell; the export cuts them to their cell and says so.
TEST(RedmapExport, SpritesOutsideTheirCellAreCutAndNamed) {
  TempWorkingDir tmp;
  std::vector<uint8_t> archive = render_fixture::ArchiveBytes();
  // Sprite 5 of "mons32.icn" moves 8 pixels to the right: its record's x offset, in the entry.
  const int count = archive[0] | archive[1] << 8;
  bool patched = false;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = &archive[2 + 10 * i];
    if ((e[0] | e[1] << 8) != HashName("mons32.icn")) continue;
    const size_t at = (e[2] | e[3] << 8 | e[4] << 16 | size_t(e[5]) << 24) + 6 + 12 * 5;
    archive[at] = 8;
    patched = true;
  }
  ASSERT_TRUE(patched);
  WriteBytes("odd.agg", archive);
  auto map = maptest::EmptyMap();
  maptest::Put(*map, 3, 3, 12, 5, 0x9A);
  maptest::Put(*map, 4, 3, 12, 6, 0x9A);
  WriteBytes("A.MAP", EncodeMapFile(*map, DerivedTables{}));
  const ToolRun r = Redmap("export A.MAP -o a.tmx --data odd.agg");
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.err, "redmap export: note: 1 sprite of mons32.icn reaches outside its 32-pixel cell and is cut to it\n");
  const Exported e("a.tmx");
  ASSERT_TRUE(e.map);
  EXPECT_EQ(e.Tile(e.Layer("lower")[3 * 72 + 3]), std::make_pair(std::string("mons32"), 5));
}

TEST(RedmapExport, AMissingOutputFolderIsMade) {
  TempWorkingDir tmp;
  ASSERT_EQ(Redmap("generate A.MAP --seed 3").exit, 0);
  const ToolRun r = Redmap("export A.MAP -o new/deeper/a.tmx --scale 16" + kData);
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_TRUE(Exported("new/deeper/a.tmx").map);
  EXPECT_TRUE(fs::exists("new/deeper/ground16.tsx"));
}

TEST(RedmapExport, FailuresGiveTheirExitCodes) {
  TempWorkingDir tmp;
  ASSERT_EQ(Redmap("generate A.MAP --seed 3").exit, 0);
  WriteBytes("BAD.MAP", std::vector<uint8_t>(300, 0x41));
  fs::create_directory("taken.tmx");
  std::ofstream("plain") << "x";
  struct Case {
    std::string arguments;
    int exit;
  };
  const Case cases[] = {
      {"export A.MAP", 64},
      {"export -o o.tmx", 64},
      {"export A.MAP -o o.tmx --scale 20", 64},
      {"export A.MAP B.MAP -o o.tmx", 64},
      {"export A.MAP -o o.tmx --frames", 64},
      {"export MISSING.MAP -o o.tmx" + kData, 2},
      {"export BAD.MAP -o o.tmx" + kData, 2},
      {"export A.MAP -o o.tmx --data nowhere.agg", 2},
      {"export A.MAP -o o.tmx --data BAD.MAP", 2},
      {"export A.MAP -o plain/o.tmx" + kData, 3},
      {"export A.MAP -o taken.tmx" + kData, 3},
  };
  for (const Case& c : cases) {
    const ToolRun r = Redmap(c.arguments);
    EXPECT_EQ(r.exit, c.exit) << c.arguments << "\n" << r.err;
    EXPECT_NE(r.err, "") << c.arguments;
    EXPECT_FALSE(fs::exists("o.tmx")) << c.arguments;
  }
  for (const auto& f : fs::directory_iterator(".")) {
    EXPECT_EQ(f.path().filename().string().find(".tmp-"), std::string::npos) << f.path();
  }
}

}  // namespace
