// Contact sheets of the object pages: each record put together from its finished sprites, on every
// terrain it may stand on, so a map maker sees what the editor will show.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "model/catalogue/catalogue.h"
#include "map_art/map_art.h"
#include "map_art/noise.h"
#include "sheets.h"

namespace map_art {
namespace {

const char* const kTerrainNames[7] = {"water", "grass", "snow", "swamp", "lava", "desert", "dirt"};

void DrawSprite(datagen::Image& img, const archive::Sprite& s, int x, int y) {
  img.Blit(datagen::Image::FromIndexed(s.image), x + s.x, y + s.y);
}

// The record standing on a patch of plain ground of one terrain, at 32 pixels a cell or, with
// `small`, at 16 as the zoomed-out map shows it.
datagen::Image Panel(const MapArt& art, const ObjectRecord& rec, int terrain, bool small) {
  const int cols = ObjectWidth(rec), rows = ObjectHeight(rec), n = small ? 16 : 32;
  datagen::Image img(cols * n, rows * n);
  const auto& ground = small ? art.ground16 : art.ground32;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      img.BlitOpaque(datagen::Image::FromIndexed(ground[terrain * 20 + (r * 3 + c) % 4]), c * n, r * n);
  const auto& set = small ? art.small[rec.group] : art.big[rec.group];
  for (int i = 0; i < kFootprintCells; ++i) {
    if (!rec.Draws(i)) continue;
    FootprintOffset o = FootprintCellOffset(i);
    int x = o.dx * n, y = (rows - 1 + o.dy) * n;
    DrawSprite(img, set[rec.sprites[i]], x, y);
    // Show the first frame over animated cells, as the map view does.
    if ((rec.animatedMask >> i) & 1) DrawSprite(img, set[rec.sprites[i] + 1], x, y);
    // A mine that names its marker shows it where placement attaches it.
    if ((rec.attachFlags & kAttachOwnSprite) && ((rec.attachCellMask >> i) & 1))
      DrawSprite(img, (small ? art.small : art.big)[kGroupResources][rec.attachSprite], x, y);
  }
  return img;
}

}  // namespace

void WriteGroundSheets(const std::string& dir, const MapArt& art) {
  // A 20 x 20 field of one terrain as a filled area shows it (plain tiles, a random variant each),
  // and dirt once more as the brush leaves it (the first variant everywhere, mirrored where an edge
  // shape stood before), at both zooms.
  constexpr int kField = 20;
  for (int t = 0; t < 8; ++t) {
    const int terrain = std::min(t, 6);
    const bool brushed = t == 7;
    for (int zoom = 0; zoom < 2; ++zoom) {
      const auto& tiles = zoom ? art.ground16 : art.ground32;
      const int n = zoom ? 16 : 32;
      datagen::Image img(kField * n, kField * n);
      Rng rng(Hash(0x5EE7, t));
      for (int y = 0; y < kField; ++y)
        for (int x = 0; x < kField; ++x) {
          const int variant = static_cast<int>(rng.Next() % 4);
          const int flip = brushed ? static_cast<int>(rng.Next() % 4) : 0;
          datagen::Image tile = datagen::Image::FromIndexed(tiles[terrain * 20 + (brushed ? 0 : variant)]);
          if (flip & 2) tile = tile.Mirrored();
          if (flip & 1) tile = tile.Flipped();
          img.BlitOpaque(tile, x * n, y * n);
        }
      char name[64];
      std::snprintf(name, sizeof name, "ground-field-%s%s-%d.png", kTerrainNames[terrain], brushed ? "-brushed" : "", n);
      datagen::WritePng(dir + "/" + name, img, 1);
    }
  }
}

void WriteObjectSheets(const std::string& dir, const MapArt& art, const datagen::BitmapFont& font) {
  // The object palette's eleven pages: seven terrain pages, then towns, monsters, artifacts and
  // treasure. Terrain pages show each record on their own ground; the others on every ground the
  // record may stand on.
  static const char* const kPages[11] = {"water", "grass", "snow", "swamp", "lava", "desert", "dirt",
                                         "towns", "monsters", "artifacts", "treasure"};
  for (int pass = 0; pass < 22; ++pass) {
    const int page = pass % 11;
    const bool small = pass >= 11;
    // One grid per footprint size, stacked, so small objects are not spread over large cells.
    std::map<std::pair<int, int>, std::pair<std::vector<datagen::Image>, std::vector<std::string>>> bySize;
    for (const ObjectRecord& rec : Catalogue()) {
      std::string_view n = rec.Name();
      // The palette never offers the plain mines and the marker pieces; the marked mines stand in.
      if (n.starts_with("mine-") || n.starts_with("rovr-")) continue;
      const bool onPage = page < 7 ? rec.paletteClass == kPaletteTerrain && rec.AllowsTerrain(page)
                                   : rec.paletteClass == page - 6;
      if (!onPage) continue;
      std::vector<datagen::Image> panels;
      std::string grounds;
      for (int t = 0; t < 7; ++t) {
        if (page < 7 ? t != page : !rec.AllowsTerrain(t)) continue;
        panels.push_back(Panel(art, rec, t, small));
        grounds += grounds.empty() ? "" : ",";
        grounds += kTerrainNames[t];
      }
      // The record's grounds side by side, at least wide enough for its label.
      datagen::Image strip(std::max(small ? 60 : 72, static_cast<int>(panels.size()) * (panels[0].W() + 2) - 2), panels[0].H());
      for (size_t i = 0; i < panels.size(); ++i) strip.BlitOpaque(panels[i], static_cast<int>(i) * (panels[0].W() + 2), 0);
      auto& [pictures, labels] = bySize[{ObjectHeight(rec), ObjectWidth(rec)}];
      pictures.push_back(std::move(strip));
      labels.push_back(std::string(n) + (page >= 7 && panels.size() < 6 && !small ? " (" + grounds + ")" : ""));
    }
    std::vector<datagen::Image> parts;
    int w = 0, h = 0;
    for (auto& [size, content] : bySize) {
      std::string title = "page " + std::to_string(page + 1) + " (" + kPages[page] + "), " + std::to_string(size.second) +
                          " x " + std::to_string(size.first) + " cells";
      parts.push_back(datagen::GridSheet(title, content.first, font, content.second));
      w = std::max(w, parts.back().W());
      h += parts.back().H();
    }
    datagen::Image sheet(w, h, parts.empty() ? 0 : parts[0].Get(0, 0));
    int y = 0;
    for (auto& part : parts) {
      sheet.BlitOpaque(part, 0, y);
      y += part.H();
    }
    char name[48];
    std::snprintf(name, sizeof name, "objects-page-%02d-%s%s.png", page + 1, kPages[page], small ? "-16" : "");
    datagen::WritePng(dir + "/" + name, sheet, 1);
  }
  WriteGroundSheets(dir, art);
}

}  // namespace map_art
