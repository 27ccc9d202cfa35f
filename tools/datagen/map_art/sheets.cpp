// Contact sheets of the object pages: each record put together from its finished sprites, on every
// terrain it may stand on, so a map maker sees what the editor will show.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "model/catalogue/catalogue.h"
#include "map_art/map_art.h"
#include "sheets.h"

namespace map_art {
namespace {

const char* const kTerrainNames[7] = {"water", "grass", "snow", "swamp", "lava", "desert", "dirt"};

void DrawSprite(datagen::Image& img, const archive::Sprite& s, int x, int y) {
  img.Blit(datagen::Image::FromIndexed(s.image), x + s.x, y + s.y);
}

// The record standing on a patch of plain ground of one terrain.
datagen::Image Panel(const MapArt& art, const ObjectRecord& rec, int terrain) {
  const int cols = ObjectWidth(rec), rows = ObjectHeight(rec);
  datagen::Image img(cols * 32, rows * 32);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      img.BlitOpaque(datagen::Image::FromIndexed(art.ground32[terrain * 20 + (r * 3 + c) % 4]), c * 32, r * 32);
  const auto& set = art.big[rec.group];
  for (int i = 0; i < kFootprintCells; ++i) {
    if (!rec.Draws(i)) continue;
    FootprintOffset o = FootprintCellOffset(i);
    int x = o.dx * 32, y = (rows - 1 + o.dy) * 32;
    DrawSprite(img, set[rec.sprites[i]], x, y);
    // Show the first frame over animated cells, as the map view does.
    if ((rec.animatedMask >> i) & 1) DrawSprite(img, set[rec.sprites[i] + 1], x, y);
    // A mine that names its marker shows it where placement attaches it.
    if ((rec.attachFlags & kAttachOwnSprite) && ((rec.attachCellMask >> i) & 1))
      DrawSprite(img, art.big[kGroupResources][rec.attachSprite], x, y);
  }
  return img;
}

}  // namespace

void WriteObjectSheets(const std::string& dir, const MapArt& art, const datagen::BitmapFont& font) {
  // The object palette's eleven pages: seven terrain pages, then towns, monsters, artifacts and
  // treasure. Terrain pages show each record on their own ground; the others on every ground the
  // record may stand on.
  static const char* const kPages[11] = {"water", "grass", "snow", "swamp", "lava", "desert", "dirt",
                                         "towns", "monsters", "artifacts", "treasure"};
  for (int page = 0; page < 11; ++page) {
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
        panels.push_back(Panel(art, rec, t));
        grounds += grounds.empty() ? "" : ",";
        grounds += kTerrainNames[t];
      }
      // The record's grounds side by side, at least wide enough for its label.
      datagen::Image strip(std::max(72, static_cast<int>(panels.size()) * (panels[0].W() + 2) - 2), panels[0].H());
      for (size_t i = 0; i < panels.size(); ++i) strip.BlitOpaque(panels[i], static_cast<int>(i) * (panels[0].W() + 2), 0);
      auto& [pictures, labels] = bySize[{ObjectHeight(rec), ObjectWidth(rec)}];
      pictures.push_back(std::move(strip));
      labels.push_back(std::string(n) + (page >= 7 && panels.size() < 6 ? " (" + grounds + ")" : ""));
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
    std::snprintf(name, sizeof name, "objects-page-%02d-%s.png", page + 1, kPages[page]);
    datagen::WritePng(dir + "/" + name, sheet, 1);
  }
}

}  // namespace map_art
