// Artifacts and resources: pictograms of the icon set, tinted and shaded, standing on a small
// shadow; resources are drawn by code so each kind keeps its own material.
#include <cmath>
#include <string>

#include "icon_render.h"
#include "map_art/draw.h"
#include "map_art/noise.h"
#include "map_art/scene.h"

namespace map_art {
namespace {

struct Choice {
  const char* icons[3];  // first one the set has wins
  uint32_t light, dark;
};

// Artifacts by number 4..36, then the random artifact (37).
const Choice kArtifacts[38] = {
    {{"open-book"}, 0, 0},                                 {{"broadsword"}, 0, 0},
    {{"cloak"}, 0, 0},                                     {{"wizard-staff"}, 0, 0},
    {{"gem-pendant", "necklace"}, 0x9AE0FF, 0x2A5AA0},     {{"bracer", "gauntlet"}, 0xF0D070, 0x8A5A10},
    {{"diamond-ring", "power-ring"}, 0xF8E890, 0x8A6A10},  {{"flower-emblem", "winged-emblem"}, 0xF0A0C8, 0x7A2A5A},
    {{"medal", "ribbon-medal"}, 0xE8C060, 0x7A4A10},       {{"ribbon-medal", "medal"}, 0xD8D8E8, 0x4A4A7A},
    {{"star-medal", "medal"}, 0xF8E070, 0x8A3A10},         {{"medal", "rosa-shield"}, 0xF8F0C0, 0x2A6A3A},
    {{"broken-skull", "skull-crossed-bones", "crowned-skull"}, 0xE8E0D0, 0x4A3A30},
    {{"flail", "spiked-mace"}, 0xC8D0E8, 0x3A3A6A},        {{"mailed-fist", "gauntlet"}, 0xD0D4DC, 0x4A4A5A},
    {{"crested-helmet", "heavy-helm"}, 0xE8D080, 0x6A4A10}, {{"flail", "spiked-mace"}, 0xE0C080, 0x5A3A10},
    {{"ballista", "crossbow"}, 0xC89A60, 0x4A2A10},        {{"shield", "round-shield"}, 0xB8E0F8, 0x3A5A8A},
    {{"rune-sword", "broadsword"}, 0xF0A070, 0x7A1A10},    {{"battle-axe", "axe"}, 0xE0E0E8, 0x4A4A60},
    {{"breastplate", "scale-mail"}, 0xF8E8A0, 0x8A6A20},   {{"scroll-unfurled", "tied-scroll"}, 0xF8F0D0, 0x8A6A3A},
    {{"tied-scroll", "scroll-unfurled"}, 0xF0E0B0, 0x7A5A20}, {{"scroll-unfurled", "tied-scroll"}, 0xE0F0FF, 0x3A5A9A},
    {{"tied-scroll", "scroll-unfurled"}, 0xFFE0A0, 0x9A3A10}, {{"swap-bag", "knapsack"}, 0xD8B080, 0x5A3A1A},
    {{"pouch-with-beads", "swap-bag"}, 0xC8A0E0, 0x4A2A6A}, {{"shiny-purse", "coins"}, 0xF8D860, 0x7A4A10},
    {{"leather-boot", "boots"}, 0xC08850, 0x4A2A10},       {{"wingfoot", "leather-boot"}, 0xF0F0F8, 0x5A6A9A},
    {{"rabbit", "rabbit-head"}, 0xF0E8E0, 0x6A5A50},       {{"horseshoe"}, 0xF8D860, 0x8A5A10},
    {{"crown-coin", "coins"}, 0xF8E070, 0x8A5A10},         {{"clover", "four-leaf-clover"}, 0x9AE070, 0x2A6A20},
    {{"compass"}, 0xF0D8A0, 0x5A4A2A},                     {{"astrolabe", "compass"}, 0xF8D070, 0x6A4A10},
    {{"open-treasure-chest", "chest"}, 0xE8C070, 0x6A3A10},
};

const char* Pick(const Scene& s, const Choice& c) {
  if (!s.icons) return nullptr;
  for (const char* name : c.icons)
    if (name && s.icons->Has(name)) return name;
  return nullptr;
}


}  // namespace

void PaintArtifact(Scene& s) {
  int n = std::stoi(std::string(s.Name() == "xart" ? "37" : s.Name().substr(4)));
  const Choice& c = kArtifacts[std::min(n, 37)];
  const bool small = s.cell < kCell;
  auto K = [&](float v) { return s.K(v); };
  // A treasure lies on a slab of dark slate, which no gold or steel of the artifacts blends into.
  Ball(s.pic, K(16), K(26), K(11), K(3.5f), Hex(0x4A5266), 0.6f);
  Ellipse(s.pic, K(16), K(25.5f), K(9), K(2.2f), Hex(0x5E6880));
  const char* icon = Pick(s, c);
  if (!icon || !PaintIcon(s, icon, K(4), K(3), K(24), K(24), Hex(c.light), Hex(c.dark), false))
    Ball(s.pic, K(16), K(16), K(9), K(9), Hex(c.light));
  if (n == 37) {
    // The random artifact: a chest with a four-pointed sparkle over it (the question mark is the
    // random resource's sign).
    const Rgb glint = Hex(0xFFFFF0), rim = Hex(0x9AD8F8);
    const float gx = K(24), gy = K(7), r = small ? 3.5f : 6.5f;
    Polygon(s.pic, {{gx, gy - r}, {gx + r * 0.3f, gy - r * 0.3f}, {gx + r, gy}, {gx + r * 0.3f, gy + r * 0.3f}, {gx, gy + r},
                    {gx - r * 0.3f, gy + r * 0.3f}, {gx - r, gy}, {gx - r * 0.3f, gy - r * 0.3f}},
            rim);
    Ball(s.pic, gx, gy, r * 0.3f + 0.5f, r * 0.3f + 0.5f, glint);
  }
}

// Resource kinds: 0 wood, 1 mercury, 2 ore, 3 sulphur, 4 crystal, 5 gems, 6 gold, 7 random. Each
// has its own outline and its own colour, so none is mistaken for another on any ground: logs,
// a flask, grey rocks, a tub of yellow lumps, rose prisms, coloured stones, a stack of bars, a sack.
void PaintResource(Scene& s, int kind, float cx, float baseY, float size) {
  Paint& p = s.pic;
  float u = size / 26;
  Rng rng(s.Seed() + kind);
  switch (kind) {
    case 0:  // a stack of logs seen from their cut ends: bark rings round pale wood with its growth rings
      for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3 - row; ++i) {
          float x = cx - 6.5f * u + i * 6.5f * u + row * 3.25f * u, y = baseY - 3.5f * u - row * 5.6f * u;
          Rect(p, x - 6 * u, y - 3.2f * u, 6 * u, 6.4f * u, Hex(0x5A3A1C));  // the bark of its length
          Line(p, x - 6 * u, y - 1 * u, x - 1 * u, y - 1 * u, Hex(0x3E2810));
          Ellipse(p, x, y, 3.3f * u, 3.3f * u, Hex(0x6A4420));
          Ellipse(p, x - 0.3f * u, y - 0.3f * u, 2.5f * u, 2.5f * u, Hex(0xE8C088));
          Ellipse(p, x - 0.3f * u, y - 0.3f * u, 1.3f * u, 1.3f * u, Hex(0xB88A50));
          p.Set(static_cast<int>(x), static_cast<int>(y), Hex(0x7A5028));
        }
      break;
    case 1:  // a glass flask of quicksilver with a red seal
      Ball(p, cx, baseY - 8 * u, 8.5f * u, 8 * u, Hex(0x9AA4B8), 1.4f);
      Ball(p, cx, baseY - 6 * u, 6.5f * u, 5 * u, Hex(0xC8D0E0), 1.6f);
      Rect(p, cx - 2 * u, baseY - 21 * u, 4 * u, 7 * u, Hex(0x8A94A8));
      Rect(p, cx - 3 * u, baseY - 24 * u, 6 * u, 3 * u, Hex(0xC02828));
      Ball(p, cx - 3.5f * u, baseY - 11 * u, 1.8f * u, 1.8f * u, Hex(0xFFFFFF));
      break;
    case 2:  // ore: a heap of dark, rust-veined rocks
      for (int i = 0; i < 6; ++i) {
        float x = cx + rng.Range(-8, 8) * u * (1 - i / 8.f), y = baseY - 4 * u - i * 2.2f * u;
        Ball(p, x, y, rng.Range(4, 5.5f) * u, rng.Range(3, 4) * u, Shade(Hex(0x6A6A74), rng.Range(0.85f, 1.1f)), 1.3f);
      }
      for (int i = 0; i < 6; ++i)
        p.Set(static_cast<int>(cx + rng.Range(-7, 7) * u), static_cast<int>(baseY - rng.Range(3, 14) * u), Hex(0xC8622A));
      break;
    case 3: {  // sulphur: a wooden tub heaped with lemon-yellow lumps
      Polygon(p, {{cx - 10 * u, baseY - 10 * u}, {cx + 10 * u, baseY - 10 * u}, {cx + 8 * u, baseY}, {cx - 8 * u, baseY}}, Hex(0x7A4E28));
      Rect(p, cx - 9 * u, baseY - 5 * u, 18 * u, 1.5f * u, Hex(0x4A4A52));
      // The heap rises well above the rim: the yellow is what the eye picks out.
      Ball(p, cx, baseY - 12 * u, 10 * u, 6 * u, Hex(0xFFE24A), 1.1f);
      for (int i = 0; i < 5; ++i) {
        float x = cx + rng.Range(-6, 6) * u, y = baseY - 14 * u - rng.Range(0, 3) * u;
        Ball(p, x, y, rng.Range(2.5f, 3.5f) * u, rng.Range(2, 3) * u, Shade(Hex(0xFFEC70), rng.Range(0.92f, 1.1f)), 1.3f);
      }
      break;
    }
    case 4:  // crystal: tall rose prisms
      for (int i = 0; i < 5; ++i) {
        float x = cx + (i - 2) * 4 * u, hgt = 20 * u * (1 - std::fabs(i - 2.f) * 0.25f);
        float by = baseY - 2 * u;
        Polygon(p, {{x - 2.5f * u, by}, {x - 2.5f * u, by - hgt * 0.75f}, {x, by - hgt}, {x + 2.5f * u, by - hgt * 0.75f}, {x + 2.5f * u, by}},
                Hex(0xB84868));
        Polygon(p, {{x - 2.5f * u, by}, {x - 2.5f * u, by - hgt * 0.75f}, {x, by - hgt}, {x, by}}, Hex(0xF0A0B8));
      }
      break;
    case 5:  // gems: a low heap of red, green and blue cut stones
      for (int i = 0; i < 7; ++i) {
        float x = cx + (i % 4 - 1.5f) * 5 * u + (i >= 4 ? 2.5f * u : 0), by = baseY - 2 * u - (i >= 4 ? 5 * u : 0);
        Rgb c = i % 3 == 0 ? Hex(0xE02838) : i % 3 == 1 ? Hex(0x28C058) : Hex(0x3070F0);
        Polygon(p, {{x - 3 * u, by - 3 * u}, {x, by - 6 * u}, {x + 3 * u, by - 3 * u}, {x, by}}, Shade(c, 0.8f));
        Polygon(p, {{x - 3 * u, by - 3 * u}, {x, by - 6 * u}, {x, by - 3 * u}}, Shade(c, 1.35f));
      }
      break;
    case 6:  // gold: a stack of bars, three below and two above
      for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3 - row; ++i) {
          float x = cx - 9 * u + i * 6.5f * u + row * 3.2f * u, y = baseY - 2 * u - row * 5 * u;
          Polygon(p, {{x, y}, {x + 6 * u, y}, {x + 5 * u, y - 4.5f * u}, {x + 1 * u, y - 4.5f * u}}, Hex(0xD88A18));
          Rect(p, x + 1 * u, y - 4.5f * u, 4 * u, 1.5f * u, Hex(0xFFD860));
        }
      Ball(p, cx + 6 * u, baseY - 14 * u, 3 * u, 3 * u, Hex(0xF0B030), 1.3f);
      break;
    default:  // random: a sack with a question mark
      Ball(p, cx, baseY - 9 * u, 10 * u, 9 * u, Hex(0xC8A070));
      Polygon(p, {{cx - 3 * u, baseY - 17 * u}, {cx, baseY - 22 * u}, {cx + 3 * u, baseY - 17 * u}}, Hex(0xB08A58));
      QuestionMark(p, cx, baseY - 9 * u, Hex(0x6A2A10));
      break;
  }
}

}  // namespace map_art
