// Contact sheets of the object pages: each record put together from its finished sprites, on every
// terrain it may stand on, so a map maker sees what the editor will show.
#include <cstdio>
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
  }
  return img;
}

}  // namespace

void WriteObjectSheets(const std::string& dir, const MapArt& art, const datagen::BitmapFont& font) {
  for (int g = 0; g < kSpriteGroups; ++g) {
    std::vector<datagen::Image> pictures;
    std::vector<std::string> labels;
    for (const ObjectRecord& rec : Catalogue()) {
      if (rec.group != g) continue;
      // Of the 25 marked mines only one per mine is shown; the rest differ in the marker alone.
      std::string_view n = rec.Name();
      if (n.starts_with("nmine") && n[7] != '0' + (n[5] - '0')) continue;
      for (int t = 0; t < 7; ++t) {
        if (!rec.AllowsTerrain(t)) continue;
        pictures.push_back(Panel(art, rec, t));
        labels.push_back(std::string(n) + " " + kTerrainNames[t]);
      }
    }
    char name[32];
    std::snprintf(name, sizeof name, "objects-%02d.png", g);
    datagen::WritePng(dir + "/" + name, datagen::GridSheet(std::string(SpriteSetName(g, 0)) + " on its grounds", pictures, font, labels), 1);
  }
}

}  // namespace map_art
