// Contact sheets of the object pages: each record put together from its finished sprites, on every
// terrain it may stand on, so a map maker sees what the editor will show.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "editor/catalogue/catalogue.h"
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
  for (int g = 0; g < kSpriteGroups; ++g) {
    // One grid per footprint size, stacked, so small objects are not spread over large cells.
    std::map<std::pair<int, int>, std::pair<std::vector<datagen::Image>, std::vector<std::string>>> bySize;
    for (const ObjectRecord& rec : Catalogue()) {
      if (rec.group != g) continue;
      // Of the 25 marked mines one per mine is enough; the others differ in the marker alone.
      std::string_view n = rec.Name();
      if (n.starts_with("nmine") && n[7] != n[5]) continue;
      auto& [pictures, labels] = bySize[{ObjectHeight(rec), ObjectWidth(rec)}];
      // The record on each of its grounds side by side, in terrain order.
      std::vector<datagen::Image> panels;
      std::string grounds;
      for (int t = 0; t < 7; ++t) {
        if (!rec.AllowsTerrain(t)) continue;
        panels.push_back(Panel(art, rec, t));
        grounds += grounds.empty() ? "" : ",";
        grounds += kTerrainNames[t];
      }
      // At least wide enough for its label.
      datagen::Image strip(std::max(72, static_cast<int>(panels.size()) * (panels[0].W() + 2) - 2), panels[0].H());
      for (size_t i = 0; i < panels.size(); ++i) strip.BlitOpaque(panels[i], static_cast<int>(i) * (panels[0].W() + 2), 0);
      pictures.push_back(std::move(strip));
      labels.push_back(std::string(n) + (panels.size() > 1 && panels.size() < 6 ? " (" + grounds + ")" : ""));
    }
    std::vector<datagen::Image> parts;
    int w = 0, h = 0;
    for (auto& [size, content] : bySize) {
      std::string title = std::string(SpriteSetName(g, 0)) + ", " + std::to_string(size.second) + " x " +
                          std::to_string(size.first) + " cells, on the grounds each may stand on";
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
    char name[32];
    std::snprintf(name, sizeof name, "objects-%02d.png", g);
    datagen::WritePng(dir + "/" + name, sheet, 1);
  }
}

}  // namespace map_art
