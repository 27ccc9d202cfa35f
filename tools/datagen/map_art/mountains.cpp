// Mountains and forests: height fields and tree crowns drawn front to back over the whole footprint.
#include <algorithm>
#include <cmath>
#include <string>

#include "map_art/draw.h"
#include "map_art/ground.h"
#include "map_art/noise.h"
#include "map_art/relief.h"
#include "map_art/scene.h"

namespace map_art {
namespace {

// Colours and crest treatment for one terrain's rock. The snow line is compared with a pixel's
// height over the tallest peak; gully detail can lift that ratio to about 1.16 and noise lowers
// the line by about 0.1, so 1.5 stays out of reach.
struct RockLook {
  Rgb light, dark, snow;
  float snowLine;  // fraction of the peak height above which snow lies (above 1: none)
  bool glow;       // lava seams in the rock
};

// Chooses by name prefix. A name that matches none gets the neutral rock without any error, so a
// new terrain needs its own line here.
RockLook LookFor(std::string_view name) {
  if (name.starts_with("blue")) return {Hex(0x6E8078), Hex(0x27332E), Hex(0xC8D8C8), 1.5f, false};    // swamp
  if (name.starts_with("dsrt")) return {Hex(0xD9A062), Hex(0x7A4A22), Hex(0xF0D8A0), 1.5f, false};    // desert
  if (name.starts_with("gras")) return {Hex(0x8AAE58), Hex(0x3E5A26), Hex(0xD0D8B0), 1.5f, false};    // grass
  if (name.starts_with("redm")) return {Hex(0x7A4A40), Hex(0x2A1614), Hex(0xFF8A2A), 0.85f, true};    // lava
  if (name.starts_with("snow")) return {Hex(0xC8D2E0), Hex(0x566274), Hex(0xFAFCFF), 0.35f, false};   // snow
  return {Hex(0xA89A86), Hex(0x4A3E34), Hex(0xF4F6FA), 0.72f, false};                                // neutral
}

}  // namespace

// Scatters cone-shaped peaks over the footprint, merges them into one height field, then raises
// each field pixel as a vertical column of rock. Peaks and noise take their seed from the scene,
// so an added or removed random draw in the scatter loop moves the peaks that follow.
void PaintMountain(Scene& s) {
  Room room(s);
  RockLook look = LookFor(s.Name());
  const int w = s.pic.w(), h = s.pic.h();
  Rng rng(s.Seed());
  // Pointed peaks stand where the footprint is deep enough; each is bounded by the room above it,
  // so no summit is cut off by the cell above.
  struct Peak {
    // Foot position, summit height and sideways radius of a cone, all in picture pixels.
    float x, y, hgt, r;
  };
  std::vector<Peak> peaks;
  // The try limit ends the search on footprints too narrow for twelve peaks. With no peak at all
  // the field stays zero and no rock is drawn.
  for (int tries = 0; tries < 600 && peaks.size() < 12; ++tries) {
    float x = rng.Range(0, w), y = rng.Range(h * 0.25f, h - 4);
    float e = room.Edge(static_cast<int>(x), static_cast<int>(y));
    if (e < 6) continue;
    // With 60 pixels of room above and an edge distance of 20, the cap is min(57, 52) = 52 and the
    // random factor gives 39 to 52.
    float hgt = std::min(room.Up(static_cast<int>(x), static_cast<int>(y)) - 3.f, e * 2.6f) * rng.Range(0.75f, 1.f);
    if (hgt < 10) continue;
    bool near = false;
    // Vertical distance counts double because the ground is seen foreshortened: feet closer than 9
    // pixels across or 4.5 down are refused.
    for (auto& p : peaks) near |= std::hypot(p.x - x, (p.y - y) * 2) < 9;
    if (!near) peaks.push_back({x, y, hgt, std::min(hgt * 0.75f, e * 1.4f)});
  }
  // Starts at 1 so the later division by it is defined even without peaks.
  float top = 1;
  for (auto& p : peaks) top = std::max(top, p.hgt);
  std::vector<float> hf(w * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float e = room.Edge(x, y);
      if (e <= 0) continue;
      float v = 0;
      for (auto& p : peaks) {
        // Elliptical cone, 0.45 as deep as it is wide. For height 40 and radius 28, a pixel 14 to
        // the side of the foot has d = 0.5 and height 20.
        float d = std::hypot((x - p.x) / p.r, (y - p.y) / (p.r * 0.45f));
        if (d < 1) v = std::max(v, p.hgt * (1 - d));
      }
      // Ridged detail: gullies and spurs running down the faces.
      v *= 1 + 0.16f * (1 - 2 * std::fabs(Noise(x * 0.22f, y * 0.12f, s.Seed())));
      // Must follow the ridge detail, which can raise v. With 20 drawn pixels above, v stops at
      // 18, so the column starts one row below the topmost drawn one.
      v = std::min(v, room.Up(x, y) - 2.f);
      // Lowers the slopes to nothing over the last 4 pixels before the footprint's edge.
      v *= SmoothStep(0, 4, e);
      hf[y * w + x] = std::max(0.f, v);
    }
  // Reads as flat ground outside the picture, so the slope and crest tests need no border cases.
  auto H = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : hf[y * w + x]; };
  for (auto& p : peaks) GroundShadow(s.pic, p.x + p.r * 0.3f, p.y, p.r * 0.9f, p.r * 0.3f);
  // Front to back: rows further down the picture are nearer and paint over the ones behind.
  for (int gy = 0; gy < h; ++gy)
    for (int x = 0; x < w; ++x) {
      float v = H(x, gy);
      if (v < 0.8f) continue;
      // Positive where the ground rises to the right, which is a face turned left. Flat ground
      // gets lit 0.5, and a slope of 0.56 or more saturates it.
      float dx = (H(x + 1, gy) - H(x - 1, gy)) * 0.5f;
      // Faces turned to the left catch the light, the right-hand faces fall into shade.
      float lit = Clamp01(0.5f + 0.9f * dx);
      float rel = v / top;
      Rgb rock = Mix(look.dark, look.light, Clamp01(0.2f + 0.7f * lit + 0.15f * rel));
      float snowAt = look.snowLine + 0.1f * Noise(x * 0.3f, gy * 0.3f, 5);
      bool snow = rel > snowAt;
      if (snow && !look.glow) rock = Mix(Shade(look.snow, 0.72f), look.snow, lit);
      int y0 = static_cast<int>(std::floor(gy - v));
      for (int y = std::max(0, y0); y <= gy; ++y) {
        Rgb c = rock;
        // Lava is limited to the top three rows of a column; nearer columns cover most of what
        // lies lower.
        if (look.glow && (rel > snowAt || Fbm(x, y, 4, 2, s.Seed() + 3) > 0.5f) && y - y0 < 3)
          c = Mix(Hex(0xFF6A1A), Hex(0xFFC040), 0.5f);
        s.pic.Set(x, y, c);
      }
      // A bright rim along crests facing the light.
      if (y0 >= 0 && y0 < h && H(x, gy - 1) < v - 1.5f && lit > 0.5f) s.pic.Set(x, y0, Shade(rock, 1.2f));
    }
}

namespace {

enum class TreeKind { Pine, SnowPine, Leafy, Autumn, Palm, Cactus, DeadTree };

// Draws one tree upwards from its foot at (x, base), with nearly every measure a fraction of size.
// Only the autumn kind draws from rng.
void DrawTree(Paint& p, TreeKind k, float x, float base, float size, Rng& rng) {
  GroundShadow(p, x + size * 0.25f, base, size * 0.45f, size * 0.18f);
  Rgb trunk = Hex(0x5A3A1E);
  switch (k) {
    case TreeKind::Pine:
    case TreeKind::SnowPine: {
      Rect(p, x - 1, base - size * 0.25f, 2, size * 0.25f, trunk);
      Rgb g = k == TreeKind::Pine ? Hex(0x2E6A2E) : Hex(0x2A5A3A);
      // Tiers go from bottom to top, each narrower and overlapping the last. At size 20 the lowest
      // spans 4 to 12.4 above the foot and the next starts at 9.4.
      for (int tier = 0; tier < 3; ++tier) {
        float ty = base - size * (0.2f + 0.27f * tier), half = size * (0.42f - 0.1f * tier);
        float tip = ty - size * 0.42f;
        Polygon(p, {{x - half, ty}, {x, tip}, {x + half, ty}}, Shade(g, 0.75f));
        Polygon(p, {{x - half, ty}, {x, tip}, {x + 0.3f, ty}}, Shade(g, 1.15f));
        if (k == TreeKind::SnowPine) {
          Polygon(p, {{x - half * 0.45f, tip + (ty - tip) * 0.45f}, {x, tip}, {x + half * 0.45f, tip + (ty - tip) * 0.45f}},
                  Hex(0xF0F4FA));
          Line(p, x - half, ty - 0.5f, x - half * 0.2f, ty - 0.5f, Hex(0xE6ECF4));
        }
      }
      break;
    }
    case TreeKind::Leafy:
    case TreeKind::Autumn: {
      Rect(p, x - 1, base - size * 0.4f, 2.2f, size * 0.4f, trunk);
      Rgb g = k == TreeKind::Leafy ? Hex(0x4C8C30) : (rng.Int(2) ? Hex(0xD08A2A) : Hex(0xB85A22));
      float cy = base - size * 0.62f, r = size * 0.36f;
      Ball(p, x - r * 0.45f, cy + r * 0.25f, r * 0.7f, r * 0.62f, g);
      Ball(p, x + r * 0.45f, cy + r * 0.3f, r * 0.7f, r * 0.6f, g);
      Ball(p, x, cy - r * 0.2f, r * 0.8f, r * 0.7f, g);
      break;
    }
    case TreeKind::Palm: {
      Line(p, x, base, x + size * 0.12f, base - size * 0.75f, Hex(0x8A6436), 2);
      float tx = x + size * 0.12f, ty = base - size * 0.75f;
      Rgb leaf = Hex(0x4E9A34);
      for (int i = 0; i < 5; ++i) {
        // The fan runs from -2.6 to 0 radians, upper left round to the right; y grows downwards,
        // and the added 0.12 of size makes the tips droop.
        float a = -2.6f + i * 0.65f;
        Line(p, tx, ty, tx + std::cos(a) * size * 0.42f, ty + std::sin(a) * size * 0.3f + size * 0.12f,
             i % 2 ? leaf : Shade(leaf, 0.75f), 2);
      }
      break;
    }
    case TreeKind::Cactus: {
      Rgb g = Hex(0x4E8A3A);
      Tower(p, x, base, size * 0.1f, size * 0.75f, 0, g, g);
      Ball(p, x, base - size * 0.75f, size * 0.1f, size * 0.06f, g);
      Rect(p, x - size * 0.3f, base - size * 0.45f, size * 0.2f, 2, g);
      Rect(p, x - size * 0.3f, base - size * 0.6f, 2, size * 0.15f, Shade(g, 1.1f));
      Rect(p, x + size * 0.1f, base - size * 0.38f, size * 0.2f, 2, g);
      Rect(p, x + size * 0.28f, base - size * 0.55f, 2, size * 0.17f, Shade(g, 0.8f));
      break;
    }
    case TreeKind::DeadTree: {
      Rgb wood = Hex(0x6A5440);
      Line(p, x, base, x, base - size * 0.7f, wood, 2);
      Line(p, x, base - size * 0.45f, x - size * 0.3f, base - size * 0.75f, wood);
      Line(p, x, base - size * 0.55f, x + size * 0.28f, base - size * 0.85f, wood);
      Line(p, x - size * 0.15f, base - size * 0.6f, x - size * 0.1f, base - size * 0.9f, wood);
      break;
    }
  }
}

// The single argument matters only for desert names, where 0 is a palm, 1 a cactus and anything
// else a dead tree.
TreeKind KindFor(std::string_view name, Rng& rng, int single) {
  if (name.starts_with("pine")) return TreeKind::Pine;
  if (name.starts_with("snow")) return TreeKind::SnowPine;
  if (name.starts_with("atmn")) return rng.Int(4) == 0 ? TreeKind::Pine : TreeKind::Autumn;
  if (name.starts_with("dsrt")) return single == 0 ? TreeKind::Palm : single == 1 ? TreeKind::Cactus : TreeKind::DeadTree;
  return TreeKind::Leafy;
}

}  // namespace

void PaintForest(Scene& s) {
  Room room(s);
  Rng rng(s.Seed());
  std::string_view name = s.Name();
  if (s.cols == 1 && s.rows == 1) {  // a single tree fills its cell
    // The name's last character is read as a digit: even ones stand at x 14 with size 28, odd ones
    // at x 16 with size 26.
    int single = name.back() - '0';
    DrawTree(s.pic, KindFor(name, rng, single), 15 + (single % 2 ? 1 : -1), 30, 28 - 2 * (single % 2), rng);
    return;
  }
  struct Spot {
    float x, y, size;
  };
  std::vector<Spot> spots;
  for (int tries = 0; tries < 3000 && spots.size() < 40; ++tries) {
    float x = rng.Range(0, s.pic.w()), y = rng.Range(0, s.pic.h());
    float e = room.Edge(static_cast<int>(x), static_cast<int>(y));
    // Capped by the room above, so a crown cannot reach past the drawn cells.
    float size = std::min(rng.Range(17, 24), room.Up(static_cast<int>(x), static_cast<int>(y)) - 2.f);
    // The crown must clear the footprint's sides as well, or the cut would show as a straight edge.
    if (size < 12 || e < 2 + size * 0.3f) continue;
    bool crowded = false;
    // Both distances must be small to refuse a spot, so crowns may still overlap.
    for (auto& o : spots)
      if (std::fabs(o.x - x) < 7 && std::fabs(o.y - y) < 5) crowded = true;
    if (!crowded) spots.push_back({x, y, size});
  }
  // Sorted by foot, so nearer trees paint over those behind.
  std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y < b.y; });
  for (auto& sp : spots) DrawTree(s.pic, KindFor(name, rng, 0), sp.x, sp.y, sp.size, rng);
}

}  // namespace map_art
