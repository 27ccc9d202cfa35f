// redmap export: the map as a Tiled map (TMX) with its tile sets (TSX + PNG) beside it.
//
// The picture is built from layers that together draw exactly what `redmap render` draws: the
// ground, the lower object layer, the lower layer's animation frame, the marker, the upper layer
// and its frame. Every cell draws only inside its own square, so drawing layer after layer gives
// the same pixels as the editor's drawing cell after cell. The frame layers use tiles animated
// through the six frames; a renderer that does not run the animation shows frame 0, as `render`
// does. Towns, castles, heroes and monsters come as objects of a hidden object layer carrying
// their records' fields as properties, with the map's texts as map properties.
//
// A tile set holds a whole sprite set, so it serves every map drawn from the same archive: a set
// already in the output folder with the same content is used as it is, and one that differs (made
// from another archive) is left alone and the new one takes the next free name.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/durable_file.h"
#include "base/res/bitmap.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/res/tileset.h"
#include "core/text.h"
#include "command.h"
#include "model/catalogue/catalogue.h"
#include "editor/view/cell_drawing.h"
#include "map_art.h"
#include "map_input.h"
#include "map_text.h"
#include "model/object_type.h"
#include "rgba_png.h"

namespace {

namespace fs = std::filesystem;

int RunExport(const std::vector<std::string>& args);

}  // namespace

const RedmapCommand kExport{
    "export", "export FILE.MAP -o OUT.tmx [--scale 32|16] [--data PATH]",
    "Writes the map as a Tiled map (orthogonal, 72 x 72 cells of 32 or 16 pixels): the ground\n"
    "layer with its mirrored tiles, the object layers in drawing order, towns, castles, heroes and\n"
    "monsters as objects with their properties, and the map's name, description and difficulty.\n"
    "The tile sets it needs are written beside it as TSX + PNG, once: later exports into the same\n"
    "folder use them. Rasterised, it gives the picture `redmap render` gives. Exit 2 when the map\n"
    "or the archive cannot be read, 3 when a file cannot be written.",
    RunExport};

namespace {

// Tiled's flip flags in a tile layer's global tile ids.
constexpr uint32_t kFlipHorizontal = 0x80000000u;
constexpr uint32_t kFlipVertical = 0x40000000u;
// Frame layers change frame this often in a viewer that animates.
constexpr int kFrameMs = 150;
constexpr int kSheetColumns = 16;

// The physical palette as 8-bit colours.
struct Colours {
  uint8_t rgb[256][3];
  explicit Colours(const std::array<uint8_t, 768>& palette) {
    for (int i = 0; i < 256; ++i)
      for (int k = 0; k < 3; ++k) rgb[i][k] = WideComponent(palette[i * 3 + k]);
  }
};

// ---- XML text -------------------------------------------------------------------------------

// UTF-8 text for an attribute value. Line breaks and tabs become character references, which
// keep them through an XML reader; the other control characters have no place in XML and become
// U+FFFD.
std::string Attribute(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) out += "\xEF\xBF\xBD";
        else out += c;
    }
  }
  return out;
}

struct Property {
  std::string name, type, value;  // type: "" (string), "int" or "bool"
};

Property Int(const std::string& name, long long v) { return {name, "int", std::to_string(v)}; }
Property Bool(const std::string& name, bool v) { return {name, "bool", v ? "true" : "false"}; }
Property Text(const std::string& name, const std::string& utf8) { return {name, "", utf8}; }

void WriteProperties(std::string& out, const std::vector<Property>& properties, const char* indent) {
  if (properties.empty()) return;
  out += indent;
  out += "<properties>\n";
  for (const Property& p : properties) {
    out += indent;
    out += " <property name=\"" + Attribute(p.name) + "\"";
    if (!p.type.empty()) out += " type=\"" + p.type + "\"";
    out += " value=\"" + Attribute(p.value) + "\"/>\n";
  }
  out += indent;
  out += "</properties>\n";
}

// ---- tile sets ------------------------------------------------------------------------------

struct TileSheet {
  std::string base;   // "ground32", "mons16": the file names without their extensions
  int tileCount = 0;  // in the TSX
  std::string tsx;    // its text, with the PNG named by `base`; fixed when the name is settled
  RgbaPicture picture;
  std::string png;    // the picture encoded, once a file is to be written
  int firstGid = 0;
  std::string name;   // the chosen file name stem (base, or base-2 ... when taken)
};

void Put(RgbaPicture& sheet, int tile, int s, int x, int y, const uint8_t* rgb) {
  const int column = tile % kSheetColumns, row = tile / kSheetColumns;
  uint8_t* p = &sheet.pixels[(static_cast<size_t>(row * s + y) * sheet.width + column * s + x) * 4];
  p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = 255;
}

RgbaPicture EmptySheet(int tiles, int s) {
  RgbaPicture sheet;
  sheet.width = kSheetColumns * s;
  sheet.height = (tiles + kSheetColumns - 1) / kSheetColumns * s;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
  return sheet;
}

std::string TilesetHead(const std::string& base, int s, int tiles, const RgbaPicture& sheet) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<tileset version=\"1.8\" name=\"" + base + "\" tilewidth=\"" + std::to_string(s) +
         "\" tileheight=\"" + std::to_string(s) + "\" tilecount=\"" + std::to_string(tiles) +
         "\" columns=\"" + std::to_string(kSheetColumns) + "\">\n <image source=\"@PNG@\" width=\"" +
         std::to_string(sheet.width) + "\" height=\"" + std::to_string(sheet.height) + "\"/>\n";
}

// The ground tiles, plus one tile in colour 0 for a cell whose tile the set does not have (the
// picture of `render` starts out in colour 0).
void GroundSheet(const Tileset& tiles, int s, const Colours& colours, TileSheet& out) {
  const int count = tiles.count;
  RgbaPicture sheet = EmptySheet(count + 1, s);
  for (int t = 0; t < count; ++t)
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x)
        Put(sheet, t, s, x, y, colours.rgb[tiles.pixels[(static_cast<size_t>(t) * s + y) * s + x]]);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) Put(sheet, count, s, x, y, colours.rgb[0]);
  out.tileCount = count + 1;
  out.tsx = TilesetHead(out.base, s, out.tileCount, sheet) + "</tileset>\n";
  out.picture = std::move(sheet);
}

// Sprite k as tile k, an empty tile N (N sprites), and for each k a frame tile N + 1 + k animated
// through sprites k + 1 .. k + 6 (the empty tile where the set ends). A sprite is cut to its cell;
// `outside` counts the sprites that reach beyond it.
void SpriteSheet(Icon& icon, int s, const Colours& colours, TileSheet& out, int& outside) {
  const int n = icon.Count();
  const int empty = n;
  out.tileCount = 2 * n + 1;
  RgbaPicture sheet = EmptySheet(out.tileCount, s);
  // Each sprite is drawn twice, over two backgrounds, in the middle of a canvas three cells wide:
  // a pixel that differs between the two was left transparent.
  const int side = 3 * s;
  Bitmap a(0, static_cast<uint16_t>(side), static_cast<uint16_t>(side));
  Bitmap b(0, static_cast<uint16_t>(side), static_cast<uint16_t>(side));
  auto draw = [&](int sprite, int tile) {
    std::memset(a.pixels, 0, static_cast<size_t>(side) * side);
    std::memset(b.pixels, 1, static_cast<size_t>(side) * side);
    BlitIcon(&icon, &a, static_cast<int16_t>(s), static_cast<int16_t>(s), sprite);
    BlitIcon(&icon, &b, static_cast<int16_t>(s), static_cast<int16_t>(s), sprite);
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const size_t at = static_cast<size_t>(s + y) * side + s + x;
        if (a.pixels[at] == b.pixels[at]) Put(sheet, tile, s, x, y, colours.rgb[a.pixels[at]]);
      }
  };
  outside = 0;
  for (int k = 0; k < n; ++k) {
    const SpriteRecord r = icon.Record(k);
    if (r.x < 0 || r.y < 0 || r.x + r.width > s || r.y + r.height > s) ++outside;
    draw(k, k);
    if (k + 1 < n) draw(k + 1, n + 1 + k);
  }
  std::string tiles;
  for (int k = 0; k < n; ++k) {
    tiles += " <tile id=\"" + std::to_string(n + 1 + k) + "\">\n  <animation>\n";
    for (int f = 0; f < kAnimationFrames; ++f) {
      const int frame = k + 1 + f < n ? k + 1 + f : empty;
      tiles += "   <frame tileid=\"" + std::to_string(frame) + "\" duration=\"" + std::to_string(kFrameMs) + "\"/>\n";
    }
    tiles += "  </animation>\n </tile>\n";
  }
  out.tsx = TilesetHead(out.base, s, out.tileCount, sheet) + tiles + "</tileset>\n";
  out.picture = std::move(sheet);
}

// The whole content of a regular file; false when there is none (missing, a folder, a FIFO).
bool ReadWholeFile(const fs::path& path, std::string& bytes) {
  std::FILE* f = OpenRegularFileStream(path, nullptr);
  if (!f) return false;
  bytes.clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::string WithPng(const std::string& tsx, const std::string& pngName) {
  std::string out = tsx;
  const size_t at = out.find("@PNG@");
  out.replace(at, 5, pngName);
  return out;
}

// Settles the file names of a sheet in `folder` and writes what is missing: the first of base,
// base-2, base-3 ... whose TSX is absent or holds this text and whose PNG is absent or shows this
// picture. A set that is there is compared as it is, without encoding the picture again.
bool PlaceSheet(const fs::path& folder, TileSheet& sheet, std::string& error) {
  for (int n = 1; n < 1000; ++n) {
    const std::string name = n == 1 ? sheet.base : sheet.base + "-" + std::to_string(n);
    const std::string tsx = WithPng(sheet.tsx, name + ".png");
    const fs::path tsxPath = folder / (name + ".tsx"), pngPath = folder / (name + ".png");
    std::error_code ec;
    std::string present;
    const bool tsxThere = fs::exists(fs::symlink_status(tsxPath, ec));
    const bool pngThere = fs::exists(fs::symlink_status(pngPath, ec));
    if (tsxThere && !(ReadWholeFile(tsxPath, present) && present == tsx)) continue;
    if (pngThere && !(ReadWholeFile(pngPath, present) && PngShows(present, sheet.picture))) continue;
    // The picture first: a tile set never names a picture that is not there.
    // The durable writer's messages name the file ("cannot write PATH: REASON").
    if (!pngThere) {
      if (sheet.png.empty() && !EncodeRgbaPng(sheet.picture, sheet.png, error)) return false;
      if (!WriteFileDurably(pngPath, sheet.png, &error)) return false;
    }
    if (!tsxThere && !WriteFileDurably(tsxPath, tsx, &error)) return false;
    sheet.name = name;
    return true;
  }
  error = "no free name for the tile set " + sheet.base + " in " + folder.string();
  return false;
}

// ---- the map --------------------------------------------------------------------------------

int Signed(uint8_t b) { return static_cast<int8_t>(b); }
int Word(const std::vector<uint8_t>& r, int at) { return r[at] | r[at + 1] << 8; }

void Troops(std::vector<Property>& p, const std::vector<uint8_t>& r, int kinds, int counts) {
  for (int i = 0; i < 5; ++i) p.push_back(Int("troop" + std::to_string(i + 1) + "Kind", Signed(r[kinds + i])));
  for (int i = 0; i < 5; ++i) p.push_back(Int("troop" + std::to_string(i + 1) + "Count", Word(r, counts + 2 * i)));
}

struct MapObject {
  std::string name;  // castle, town, hero, monster
  int x = 0, y = 0;
  std::vector<Property> properties;
};

// The towns, castles, heroes and monsters, in scan order, each on its action cell.
std::vector<MapObject> RecordObjects(const MapModel& map) {
  std::vector<MapObject> objects;
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) {
      const Cell& c = map.CellAt(x, y);
      MapObject o;
      o.x = x, o.y = y;
      std::vector<Property>& p = o.properties;
      const std::vector<uint8_t>* record = map.RecordOf(c);
      auto recordBytes = [&](size_t fields) {
        p.push_back(Int("recordIndex", c.recordIndex));
        if (record) p.push_back(Text("record", HexBytes(record->data(), record->size())));
        return record && record->size() >= fields;
      };
      const uint8_t t = c.primaryType;
      const bool entrance = (t & kActionBit) != 0;
      const ObjectType type = TypeOf(t);
      if (entrance && (type == TYPE_TOWN || type == TYPE_RANDOM_TOWN || type == TYPE_RANDOM_CASTLE)) {
        o.name = RecordKind(c);
        p.push_back(Bool("random", type != TYPE_TOWN));
        if (c.lowerSprite != kNoSprite) p.push_back(Int("kind", c.lowerSprite / 24));
        if (recordBytes(20)) {
          const std::vector<uint8_t>& r = *record;
          p.push_back(Bool("customised", r[0] != 0));
          p.push_back(Int("owner", Signed(r[1])));
          p.push_back(Int("buildings", Word(r, 2)));
          p.push_back(Int("mageGuildLevel", r[4] + 1));
          Troops(p, r, 5, 10);
        }
      } else if (t == Entrance(TYPE_HERO)) {
        o.name = "hero";
        if (recordBytes(25)) {
          const std::vector<uint8_t>& r = *record;
          p.push_back(Int("owner", r[0]));
          Troops(p, r, 1, 6);
          p.push_back(Int("hero", r[16]));
          for (int i = 0; i < 4; ++i) p.push_back(Int("artifact" + std::to_string(i + 1), Signed(r[17 + i])));
          const uint32_t experience = r[21] | r[22] << 8 | r[23] << 16 | static_cast<uint32_t>(r[24]) << 24;
          p.push_back(experience <= 0x7FFFFFFF ? Int("experience", experience) : Text("experience", std::to_string(experience)));
        }
      } else if (entrance && (type == TYPE_MONSTER || type == TYPE_RANDOM_MONSTER ||
                              (type >= TYPE_RANDOM_MONSTER_1 && type <= TYPE_RANDOM_MONSTER_4))) {
        o.name = "monster";
        p.push_back(Bool("random", type != TYPE_MONSTER));
        if (type == TYPE_MONSTER && c.lowerSprite != kNoSprite) p.push_back(Int("kind", c.lowerSprite));
        p.push_back(Int("count", c.recordIndex));
      } else {
        continue;
      }
      p.insert(p.begin(), {Int("cellX", x), Int("cellY", y), Int("objectType", t)});
      objects.push_back(std::move(o));
    }
  return objects;
}

std::string Csv(const std::vector<uint32_t>& gids) {
  std::string out = "\n";
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      out += std::to_string(gids[static_cast<size_t>(y) * kMapWidth + x]);
      if (x + 1 < kMapWidth || y + 1 < kMapHeight) out += ',';
    }
    out += '\n';
  }
  return out;
}

struct Layers {
  static constexpr int kCount = 6;
  static constexpr const char* kNames[kCount] = {"ground", "lower", "lower frame", "marker", "upper", "upper frame"};
  std::vector<uint32_t> gids[kCount];
  Layers() {
    for (auto& g : gids) g.assign(kCellCount, 0);
  }
};

int RunExport(const std::vector<std::string>& args) {
  DrawCommandLine line;
  ArgReader in(kExport);
  if (const int wrong = ReadDrawCommandLine(in, args, "OUT.tmx", line)) return wrong;
  const std::string& output = line.output;
  const int scale = line.scale;

  fs::path archive;
  std::unique_ptr<MapModel> map = LoadMapAndArchive(kExport.name, line.input, line.data, archive);
  if (!map) return EXIT_UNREADABLE;
  std::string reason;
  const fs::path out(output);
  const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
  std::error_code ec;
  // A missing output folder is made, with the folders above it.
  if (!fs::is_directory(folder, ec) && !fs::create_directories(folder, ec)) {
    std::fprintf(stderr, "redmap export: cannot write %s: cannot make the folder %s: %s\n", output.c_str(),
                 folder.string().c_str(), ec ? ec.message().c_str() : "it is not a folder");
    return EXIT_UNWRITABLE;
  }

  ResMgr resources;
  resources.OpenArchive(archive.string().c_str());
  const Colours colours(ScreenPalette(resources));
  CellArtSets artSets(resources);
  const CellArt& art = artSets.At(scale == 32 ? 0 : 1);
  const int s = scale;
  const Tileset& ground = *art.ground;
  if (ground.width != s || ground.height != s) {
    std::fprintf(stderr, "redmap export: the ground tiles of %s are %d x %d pixels, not %d x %d\n",
                 archive.string().c_str(), ground.width, ground.height, s, s);
    return EXIT_UNREADABLE;
  }

  // Which sets the map draws from, and the cells' tiles by set and index.
  bool groupUsed[kSpriteGroups] = {};
  struct Use {
    int group = -1, tile = 0;  // tile within the set's sheet
  };
  std::vector<Use> uses[Layers::kCount];
  for (auto& u : uses) u.assign(kCellCount, Use{});
  std::vector<uint32_t> groundTiles(kCellCount, 0);
  auto useSprite = [&](int layer, int frameLayer, size_t at, int group, uint8_t sprite, bool animated) {
    if (sprite == kNoSprite || group >= kSpriteGroups || !art.groups[group]) return;
    const int n = art.groups[group]->Count();
    if (sprite >= n) return;
    groupUsed[group] = true;
    uses[layer][at] = {group, sprite};
    if (animated) uses[frameLayer][at] = {group, n + 1 + sprite};
  };
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) {
      const Cell& c = map->CellAt(x, y);
      const size_t at = static_cast<size_t>(y) * kMapWidth + x;
      uint32_t g = c.ground < ground.count ? c.ground : ground.count;
      if (c.flags & CELL_MIRROR_H) g |= kFlipHorizontal;
      if (c.flags & CELL_MIRROR_V) g |= kFlipVertical;
      groundTiles[at] = g;
      useSprite(1, 2, at, c.lowerGroup & 15, c.lowerSprite, c.flags & CELL_LOWER_ANIMATED);
      if (c.flags & CELL_MARKER) useSprite(3, 3, at, kGroupResources, c.markerSprite, false);
      useSprite(4, 5, at, c.upperGroup & 15, c.upperSprite, c.flags & CELL_UPPER_ANIMATED);
    }

  // The sheets, in the order their first ids are handed out: the ground, then the groups in order.
  // Each is drawn, compared with what the folder holds and written where missing on a thread of
  // its own; they share nothing but the art, which they only read.
  struct Job {
    TileSheet sheet;
    int group = -1;  // the ground
    int outside = 0;
    bool placed = false;
    std::string error;
  };
  auto stem = [](const char* entry) {
    std::string name = entry;
    return name.substr(0, name.rfind('.'));
  };
  std::vector<Job> jobs(1);
  jobs[0].sheet.base = stem(CellArtEntryName(scale == 32 ? 0 : 1));
  for (int g = 0; g < kSpriteGroups; ++g)
    if (groupUsed[g]) {
      jobs.emplace_back();
      jobs.back().group = g;
      jobs.back().sheet.base = stem(SpriteSetName(g, scale == 32 ? 0 : 1));
    }
  {
    std::vector<std::thread> workers;
    for (Job& job : jobs)
      workers.emplace_back([&, &job = job] {
        if (job.group < 0) GroundSheet(ground, s, colours, job.sheet);
        else SpriteSheet(*art.groups[job.group], s, colours, job.sheet, job.outside);
        job.placed = PlaceSheet(folder, job.sheet, job.error);
      });
    for (std::thread& w : workers) w.join();
  }
  std::vector<TileSheet> sheets;
  int sheetOfGroup[kSpriteGroups];
  std::fill(std::begin(sheetOfGroup), std::end(sheetOfGroup), -1);
  for (const Job& job : jobs)
    if (job.outside)
      std::fprintf(stderr, "redmap export: note: %d %s of %s %s outside %s %d-pixel cell and %s cut to it\n",
                   job.outside, job.outside == 1 ? "sprite" : "sprites", SpriteSetName(job.group, scale == 32 ? 0 : 1),
                   job.outside == 1 ? "reaches" : "reach", job.outside == 1 ? "its" : "their", s,
                   job.outside == 1 ? "is" : "are");
  int firstGid = 1;
  for (Job& job : jobs) {
    const int g = job.group;
    if (!job.placed) {
      std::fprintf(stderr, "redmap export: %s\n", job.error.c_str());
      return EXIT_UNWRITABLE;
    }
    if (g >= 0) sheetOfGroup[g] = static_cast<int>(sheets.size());
    job.sheet.firstGid = firstGid;
    firstGid += job.sheet.tileCount;
    sheets.push_back(std::move(job.sheet));
  }

  Layers layers;
  for (size_t at = 0; at < static_cast<size_t>(kCellCount); ++at) {
    layers.gids[0][at] = static_cast<uint32_t>(sheets[0].firstGid) + groundTiles[at];
    for (int l = 1; l < Layers::kCount; ++l) {
      const Use& u = uses[l][at];
      if (u.group >= 0) layers.gids[l][at] = static_cast<uint32_t>(sheets[sheetOfGroup[u.group]].firstGid + u.tile);
    }
  }

  const std::vector<MapObject> objects = RecordObjects(*map);
  const std::string S = std::to_string(s);
  std::string tmx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  tmx += "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
         std::to_string(kMapWidth) + "\" height=\"" + std::to_string(kMapHeight) + "\" tilewidth=\"" + S +
         "\" tileheight=\"" + S + "\" infinite=\"0\" nextlayerid=\"" + std::to_string(Layers::kCount + 2) +
         "\" nextobjectid=\"" + std::to_string(objects.size() + 1) + "\">\n";
  WriteProperties(tmx,
                  {Text("name", text::ToUtf8(MapName(map->info))),
                   Text("description", text::ToUtf8(MapDescription(map->info))),
                   Int("difficulty", map->info.difficulty), Int("sizeClass", map->info.sizeClass),
                   Text("layout", LayoutName(*map))},
                  " ");
  for (const TileSheet& sheet : sheets)
    tmx += " <tileset firstgid=\"" + std::to_string(sheet.firstGid) + "\" source=\"" + Attribute(sheet.name) + ".tsx\"/>\n";
  for (int l = 0; l < Layers::kCount; ++l) {
    tmx += " <layer id=\"" + std::to_string(l + 1) + "\" name=\"" + Layers::kNames[l] + "\" width=\"72\" height=\"72\">\n";
    tmx += "  <data encoding=\"csv\">" + Csv(layers.gids[l]) + "</data>\n </layer>\n";
  }
  tmx += " <objectgroup id=\"" + std::to_string(Layers::kCount + 1) + "\" name=\"records\" visible=\"0\">\n";
  int id = 1;
  for (const MapObject& o : objects) {
    tmx += "  <object id=\"" + std::to_string(id++) + "\" name=\"" + o.name + "\" type=\"" + o.name + "\" x=\"" +
           std::to_string(o.x * s) + "\" y=\"" + std::to_string(o.y * s) + "\" width=\"" + S + "\" height=\"" + S +
           "\">\n";
    WriteProperties(tmx, o.properties, "   ");
    tmx += "  </object>\n";
  }
  tmx += " </objectgroup>\n</map>\n";

  if (!WriteFileDurably(out, tmx, &reason)) {
    std::fprintf(stderr, "redmap export: %s\n", reason.c_str());
    return EXIT_UNWRITABLE;
  }
  return EXIT_DONE;
}

}  // namespace
