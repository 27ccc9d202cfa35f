// Towns, castles and the works of group 11 (mines, lab, sawmill, lighthouse, dragon city), drawn as
// small buildings with lit fronts, shaded sides and roofs.
#include <cmath>
#include <string>

#include "map_art/draw.h"
#include "map_art/ground.h"
#include "map_art/noise.h"
#include "map_art/relief.h"
#include "map_art/scene.h"

namespace map_art {
namespace {

struct TownLook {
  Rgb stone, roof, banner;
  bool wooden;
};

// Four kinds of town and the random ones.
TownLook TownStyle(int kind) {
  switch (kind) {
    case 0: return {Hex(0xB8B4AC), Hex(0x3A64B0), Hex(0x2E5ED0), false};  // grey stone, blue roofs
    case 1: return {Hex(0x9A7448), Hex(0xA8442A), Hex(0xC83020), true};   // timber and red thatch
    case 2: return {Hex(0xE8DEC4), Hex(0x4E9A48), Hex(0x58C060), false};  // pale stone, green roofs
    case 3: return {Hex(0x5E5660), Hex(0x7A2434), Hex(0x9A1A2A), false};  // dark stone, maroon roofs
    default: return {Hex(0xA8A090), Hex(0x6E6A66), Hex(0xF0E0A0), false}; // random: plain grey
  }
}


// A patch of a terrain's ground, optionally turned towards `paving` by `mix` (a town's streets).
void GroundPatch(Paint& p, float cx, float cy, float rx, float ry, int terrain, uint32_t seed, Rgb paving = {},
                 float mix = 0) {
  FillWhere(
      p, static_cast<int>(cx - rx) - 1, static_cast<int>(cy - ry) - 1, static_cast<int>(cx + rx) + 1,
      static_cast<int>(cy + ry) + 1,
      [&](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1 + 0.15f * Noise(x * 0.3f, y * 0.3f, seed);
      },
      [&](float x, float y) {
        return Mix(Shade(GroundColour(terrain, static_cast<int>(x), static_cast<int>(y)), 0.9f), paving, mix);
      });
}

}  // namespace

void PaintTown(Scene& s) {
  std::string_view n = s.Name();
  int kind = 4;
  bool castle = n == "xcast";
  if (n.starts_with("town_")) {
    int k = n[6] - '0';
    kind = k / 2;
    castle = k % 2 == 1;
  }
  TownLook look = TownStyle(kind);
  Paint& p = s.pic;
  const float gateX = 80, base = 94;
  // Rear corner towers and houses reach into the top corner cells, so the town fills its block.
  if (castle) {
    // A closed enclosure: a paved yard between the rear and the front curtain, side walls joining
    // them, so the keep stands inside its walls and not on open ground.
    Rect(p, 12, 44, 106, 44, Shade(look.stone, 0.55f));
    Wall(p, 12, 118, 46, 6, Shade(look.stone, 0.85f));
    Rect(p, 9, 42, 6, 46, Shade(look.stone, 0.8f));
    Rect(p, 115, 42, 6, 46, Shade(look.stone, 0.65f));
    Tower(p, 14, 50, 6, 34, 12, look.stone, look.roof);
    Tower(p, 114, 50, 6, 34, 12, look.stone, look.roof);
  } else {
    // The houses stand on the town's pale streets, which reach back under the rear ones and set
    // timber and stone alike off from the ground.
    GroundPatch(p, 64, 64, 62, 30, kDirt, s.Seed(), Hex(0xDCC498), 0.65f);
    House(p, 4, 26, 16, 12, 5, 10, Shade(look.stone, 0.95f), look.roof);
    House(p, 104, 28, 15, 11, 5, 10, Shade(look.stone, 1.05f), Shade(look.roof, 0.9f));
    Tower(p, 22, 42, 4, 22, 10, look.stone, look.roof);
  }
  if (castle) {
    // The keep at the back, then the curtain wall with corner towers and the gate in front.
    // The keep rises from the yard right behind the front curtain, its foot hidden by it.
    House(p, 40, 44, 34, 28, 10, 0, look.stone, look.roof);
    Wall(p, 40, 74, 44, 4, look.stone);
    Tower(p, 44, 56, 6, 32, 12, look.stone, look.roof);
    Tower(p, 70, 54, 7, 36, 14, look.stone, look.roof);
    Tower(p, 86, 60, 5, 26, 10, look.stone, look.roof);
    Flag(p, 44, 6, look.banner);
    Flag(p, 86, 18, look.banner);
    Wall(p, 12, 118, 86, 16, Shade(look.stone, 0.92f));
    Tower(p, 14, 90, 7, 26, 10, look.stone, look.roof);
    Tower(p, 114, 90, 7, 26, 10, look.stone, look.roof);
    Tower(p, gateX - 11, 92, 5, 22, 8, look.stone, look.roof);
    Tower(p, gateX + 11, 92, 5, 22, 8, look.stone, look.roof);
  } else {
    Rng rng(s.Seed());
    // Houses scattered behind a low wall or palisade, a hall in the middle.
    House(p, 48, 36, 26, 18, 8, 12, look.stone, look.roof);
    Tower(p, 82, 50, 5, 24, 12, look.stone, look.roof);
    Flag(p, 82, 8, look.banner);
    const float hx[] = {14, 30, 96, 108, 20, 100, 60, 40};
    const float hy[] = {52, 46, 44, 56, 66, 68, 62, 64};
    for (int i = 0; i < 8; ++i) {
      float w = rng.Range(10, 14), h = rng.Range(7, 10);
      Rgb roof = Shade(look.roof, rng.Range(0.85f, 1.15f));
      House(p, hx[i], hy[i] - h, w, h, 4, rng.Range(5, 8), Shade(look.stone, rng.Range(0.9f, 1.1f)), roof);
    }
    if (look.wooden) {
      for (float x = 8; x < 122; x += 3) {
        if (std::fabs(x - gateX) < 8) continue;
        Rect(p, x, 76, 2.5f, 12, Shade(Hex(0x7A5430), (static_cast<int>(x) % 2) ? 0.9f : 1.1f));
        Polygon(p, {{x, 76}, {x + 1.25f, 73}, {x + 2.5f, 76}}, Hex(0x7A5430));
      }
    } else {
      Wall(p, 8, 122, 88, 10, Shade(look.stone, 0.92f));
    }
    Tower(p, gateX - 9, 92, 4, 16, 6, look.stone, look.roof);
    Tower(p, gateX + 9, 92, 4, 16, 6, look.stone, look.roof);
  }
  Door(p, gateX, base - 2, 9, 12, Hex(0x2A1C10));
  if (kind == 4) {
    Rect(p, 56, 8, 18, 18, Hex(0xF0E6C0));
    QuestionMark(p, 65, 17, Hex(0x7A2A10));
  }
}

namespace {

void Mine(Scene& s, int m) {
  Paint& p = s.pic;  // 64 x 64; top cells shared by mines 2..4
  Rgb rock = m == 0 ? Hex(0xA07E52) : m == 1 ? Hex(0xD8E0EA) : Hex(0x9A8C7C);
  // A hill of rock over the entrance.
  FillWhere(
      p, 0, 0, 63, 63,
      [&](float x, float y) {
        float ridge = 10 + 5 * Noise(x * 0.15f, 0, 9) + 0.028f * (x - 34) * (x - 34);
        return y > ridge && y < 60 && x > 2 && x < 62;
      },
      [&](float x, float y) {
        float l = Lighting((x - 32) / 30, -0.5f, 1);
        Rgb c = Shade(rock, Tone(l * (1.05f - 0.3f * (y / 64))));
        if (Noise(x * 0.35f, y * 0.35f, 4) > 0.4f) c = Shade(c, 0.8f);
        return c;
      });
  if (m >= 2) {
    // Floor and rim of the bottom half in the mine's own ground colour.
    int terrain = m == 2 ? kSwamp : m == 3 ? kDesert : kDirt;
    if (m == 2) terrain = kLava;
    FillWhere(
        p, 0, 32, 63, 63, [&](float x, float y) { return y > 44 + 3 * Noise(x * 0.2f, 1, 3) && y < 60 && x > 2 && x < 62; },
        [&](float x, float y) { return Mix(Shade(GroundColour(terrain, static_cast<int>(x), static_cast<int>(y)), 0.8f), rock, 0.3f); });
  }
  // Timber-framed adit on the entrance cell, rails running out.
  Rect(p, 8, 34, 20, 24, Hex(0x15100C));
  Rect(p, 6, 32, 3, 26, Hex(0x8A5E30));
  Rect(p, 27, 32, 3, 26, Hex(0x6A4420));
  Rect(p, 5, 30, 26, 4, Hex(0x9A6C3A));
  Line(p, 12, 58, 10, 63, Hex(0x5A5A60));
  Line(p, 23, 58, 25, 63, Hex(0x5A5A60));
  for (int y = 58; y < 64; y += 2) Line(p, 11, y, 24, y, Hex(0x6A4A2A));
}

void Alchemist(Scene& s) {
  Paint& p = s.pic;  // 64 x 64, top cells shared by the three labs
  int terrain = s.rec.terrainMask == 0x20 ? kDesert : s.rec.terrainMask == 0x50 ? kLava : kGrass;
  GroundPatch(p, 32, 56, 30, 7, terrain, s.Seed());
  Tower(p, 20, 58, 11, 40, 16, Hex(0xB0A8A0), Hex(0x5A3A8A));
  House(p, 30, 40, 22, 18, 6, 10, Hex(0xA89C8A), Hex(0x6A3A2A));
  Rect(p, 44, 22, 4, 14, Hex(0x6A6260));  // chimney
  Door(p, 20, 58, 7, 11, Hex(0x2A1A10));
  Rect(p, 18, 26, 4, 4, Hex(0xF0E070));  // lit window in the tower
  if (s.Animated()) {
    // Coloured fumes bubble out of a vat beside the workshop.
    Ellipse(p, 50, 57, 7, 3, Hex(0x3A3A3A));
    for (int i = 0; i < 3; ++i) {
      float t = (s.frame + i * 2) % 6 / 6.f;
      Ball(p, 48 + 4 * std::sin(6.28f * t + i), 54 - 16 * t, 2.5f + 2 * t, 2.5f + 2 * t,
           Mix(Hex(0x7AF07A), Hex(0xC8A0F0), t));
    }
  }
}

void Sawmill(Scene& s) {
  Paint& p = s.pic;
  House(p, 6, 34, 34, 24, 10, 14, Hex(0x9A6A3A), Hex(0x6A4A2A));
  for (int y = 36; y < 58; y += 3) Line(p, 6, y, 39, y, Hex(0x7A5028));
  // The great saw blade and logs.
  Ball(p, 44, 44, 11, 11, Hex(0xC8CCD4), 1.2f);
  for (int i = 0; i < 12; ++i) {
    float a = i * 0.5236f;
    Polygon(p, {{44 + 10 * std::cos(a), 44 + 10 * std::sin(a)}, {44 + 13 * std::cos(a + 0.15f), 44 + 13 * std::sin(a + 0.15f)},
                {44 + 10 * std::cos(a + 0.3f), 44 + 10 * std::sin(a + 0.3f)}},
            Hex(0xA0A4AC));
  }
  Ball(p, 44, 44, 3, 3, Hex(0x5A5A60));
  for (int i = 0; i < 3; ++i) {
    Rect(p, 30, 56 - i * 4, 30 - i * 5, 4, Hex(0x8A5A2C));
    Ellipse(p, 60 - i * 5, 58 - i * 4, 2, 2, Hex(0xD8B078));
  }
  Door(p, 22, 58, 8, 12, Hex(0x2A1A10));
}

void Lighthouse(Scene& s) {
  Paint& p = s.pic;  // 96 x 64: tower on column 1 rising into the cell above
  Ball(p, 14, 56, 12, 7, Hex(0x8A8478));
  Ball(p, 82, 58, 12, 6, Hex(0x7A766E));
  // A tapering tower with red bands.
  FillWhere(
      p, 34, 8, 62, 62, [&](float x, float y) { float half = 5 + (y - 8) * 0.09f; return std::fabs(x - 48) <= half && y > 14 && y < 62; },
      [&](float x, float y) {
        float half = 5 + (y - 8) * 0.09f;
        Rgb c = (static_cast<int>(y) / 8) % 2 ? Hex(0xF0ECE4) : Hex(0xC03028);
        return Shade(c, Tone(Lighting((x - 48) / half, 0, 0.8f)));
      });
  Rect(p, 41, 6, 14, 9, Hex(0x404048));
  Rect(p, 43, 8, 10, 5, Hex(0xFFE070));
  Polygon(p, {{40, 6}, {48, 0}, {56, 6}}, Hex(0x802020));
  Door(p, 48, 62, 6, 9, Hex(0x2A1A10));
  if (s.Animated()) {
    // The lamp's beam sweeps round, and the surf breaks on the rocks.
    float a = s.frame * 1.047f;
    float dx = std::cos(a);
    if (dx > -0.2f) Polygon(p, {{48, 10}, {48 + 16 * dx, 4}, {48 + 16 * dx, 16}}, Hex(0xFFF4B0));
    else Polygon(p, {{48, 10}, {48 - 16 * dx * -1, 6}, {48 + 16 * dx, 14}}, Hex(0xFFF0A0));
    for (int i = 0; i < 3; ++i) {
      float x = 70 + ((s.frame * 3 + i * 8) % 24);
      Line(p, x, 62 - i, x + 4, 62 - i, Hex(0xE8F4FA));
    }
  }
}

void DragonCity(Scene& s) {
  Paint& p = s.pic;  // 128 x 128; column 0 empty, spire in column 2 reaching the top row
  Rgb stone = Hex(0x4A4048), roof = Hex(0x8A1A1A);
  Wall(p, 34, 126, 122, 20, stone);
  Tower(p, 36, 124, 6, 34, 12, stone, roof);
  Tower(p, 124, 124, 6, 34, 12, stone, roof);
  House(p, 46, 64, 60, 40, 12, 0, Shade(stone, 1.1f), roof);
  Wall(p, 46, 106, 64, 4, Shade(stone, 1.1f));
  Tower(p, 54, 96, 8, 54, 16, stone, roof);
  Tower(p, 104, 100, 8, 50, 16, stone, roof);
  // The central spire with a dragon coiled on top.
  Tower(p, 80, 92, 9, 62, 0, Shade(stone, 1.2f), roof);
  Polygon(p, {{66, 34}, {80, 12}, {94, 34}}, Hex(0x3A0E0E));
  Rgb dragon = Hex(0xB02A1A);
  Polygon(p, {{64, 24}, {76, 10}, {80, 22}}, Shade(dragon, 0.8f));   // wings
  Polygon(p, {{96, 24}, {84, 10}, {80, 22}}, Shade(dragon, 0.7f));
  Ball(p, 80, 20, 5, 7, dragon);
  Ball(p, 80, 11, 3.5f, 3, Shade(dragon, 1.1f));
  Rect(p, 79, 10, 1, 1, Hex(0xFFE040));
  Door(p, 112, 122, 10, 16, Hex(0x1A0E08));
  Door(p, 80, 120, 12, 18, Hex(0x100808));
}

}  // namespace

void PaintWorks(Scene& s) {
  std::string_view n = s.Name();
  Paint& p = s.pic;
  if (n.starts_with("alch")) return Alchemist(s);
  if (n == "bigkeep") return DragonCity(s);
  if (n == "litehous") return Lighthouse(s);
  if (n == "sawmill") return Sawmill(s);
  if (n.starts_with("mine-") || n.starts_with("nmine")) return Mine(s, n[n.starts_with("nmine") ? 5 : 6] - '0');
  if (n.starts_with("rovr")) {
    // A marker sits on the mine's second cell: a small heap of what the mine yields.
    static const int kinds[5] = {2, 3, 4, 5, 6};  // ore, sulphur, crystal, gems, gold
    int r = n[6] - '2';
    // A pennant on a pole marks the claim, in the colour of what comes out of the mine, and a heap
    // of it lies beside: ore grey, sulphur yellow, crystal rose, gems green, gold orange.
    // Gold, which the eye would otherwise take for sulphur, flies a square crimson banner with a
    // gold coin on it instead.
    static const uint32_t pennant[5] = {0x8A8A98, 0xF0F040, 0xF088A8, 0x30C060, 0xC01C1C};
    Rect(p, 3, 2, 2, 27, Hex(0x5A3A1A));
    if (r == 4) {
      Rect(p, 5, 2, 12, 10, Hex(pennant[r]));
      Polygon(p, {{5, 12}, {11, 12}, {5, 15}}, Hex(pennant[r]));
      Ball(p, 11, 7, 3, 3, Hex(0xF8D040));
    } else {
      Polygon(p, {{5, 2}, {18, 7}, {5, 12}}, Hex(pennant[r]));
    }
    PaintResource(s, kinds[r], 19, 30, 24);
    return;
  }
  if (n.starts_with("rsrc")) return PaintResource(s, n[6] - '0', 16, 29, 26);
  if (n == "xrsrc") {
    PaintResource(s, 7, 16, 29, 26);
    return;
  }
  Ball(p, 16, 20, 10, 8, Hex(0x888888));
}

}  // namespace map_art
