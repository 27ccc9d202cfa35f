// Mountains and forests: height fields and tree crowns drawn front to back over the whole footprint.
#include <algorithm>
#include <cmath>
#include <string>

#include "map_art/draw.h"
#include "map_art/ground.h"
#include "map_art/noise.h"
#include "map_art/relief.h"
#include "map_art/scene.h"
#include "palette.h"

namespace map_art {
namespace {

// The rock of a family as five palette colours, deepest shade to full light (the tones are exact
// palette colours, so a face is one flat colour), and where its snow begins.
struct RockLook {
  uint8_t tone[5];
  float snowLine;  // share of the range's top height above which snow lies (above 1: none)
};

// The rock of each family differs from the ground it stands on in tone or hue, never only by the
// outline: brown rock over grass, cool slate over swamp and snow, rose sandstone over sand, red
// stone over dirt, grey stone elsewhere.
RockLook LookFor(std::string_view name) {
  if (name.starts_with("blue")) return {{147, 142, 138, 17, 16}, 0.8f};     // swamp
  if (name.starts_with("dsrt")) return {{213, 210, 207, 204, 201}, 1.5f};   // desert
  if (name.starts_with("gras")) return {{52, 48, 44, 40, 37}, 0.86f};       // grass
  if (name.starts_with("redm")) return {{30, 27, 25, 23, 21}, 0.9f};        // dirt
  if (name.starts_with("snow")) return {{146, 141, 137, 133, 129}, 0.55f};  // snow
  return {{145, 140, 137, 19, 18}, 0.66f};                                  // neutral
}

Rgb PaletteColour(int index) {
  const datagen::Rgb c = datagen::pal::ColourOf(static_cast<uint8_t>(index));
  return {c.r / 255.f, c.g / 255.f, c.b / 255.f};
}

}  // namespace

// A range drawn as one height field over the whole footprint and rendered front to back: peaks and
// saddles inside the drawn cells, low foothills that run out towards the footprint's sides (where
// the next piece of a chain takes up the range), faces lit from the top-left in a few flat tones, a
// light crest line, snow above the snow line, a dark base, and feet without an outline.
void PaintMountain(Scene& s) {
  Room room(s);
  RockLook look = LookFor(s.Name());
  const int w = s.pic.w(), h = s.pic.h();
  const uint32_t seed = s.Seed();
  Rng rng(seed);
  const std::vector<float> soft = room.Soft(6);
  std::vector<float> base(w * h);
  for (int i = 0; i < w * h; ++i) base[i] = SmoothStep(0.5f, 0.95f, soft[i]) * SmoothStep(0.5f, 4.f, room.edge[i]);
  struct Peak {
    float x, y, hgt, rx;
  };
  std::vector<Peak> peaks;
  // The summits keep inside the footprint: a peak's foot reaches no further than the nearest side,
  // so the range thins out into foothills there and no face is cut off by the edge of a cell.
  // Candidates are taken deepest first, so the big summits stand in the middle of the range and
  // smaller ones fill in towards its ends.
  struct Spot {
    float x, y, e;
  };
  std::vector<Spot> spots;
  for (int tries = 0; tries < 400; ++tries) {
    const float x = rng.Range(0, w), y = rng.Range(h * 0.2f, h - 6);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    if (base[iy * w + ix] >= 0.9f) spots.push_back({x, y, room.Edge(ix, iy) * rng.Range(0.8f, 1.f)});
  }
  std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.e > b.e; });
  for (const Spot& sp : spots) {
    if (peaks.size() >= 8) break;
    const int ix = static_cast<int>(sp.x), iy = static_cast<int>(sp.y);
    const float rx = sp.e;
    const float hgt = std::min(room.Up(ix, iy) - 7.f, rx * 2.2f) * rng.Range(0.8f, 1.f);
    if (hgt < 8) continue;
    bool near = false;
    for (auto& p : peaks) near |= std::fabs(p.x - sp.x) < 0.35f * (p.rx + rx) && std::fabs(p.y - sp.y) < 6;
    if (!near) peaks.push_back({sp.x, sp.y, hgt, rx});
  }
  std::vector<float> hf(w * h, 0);
  float top = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float b = base[y * w + x];
      if (b <= 0) continue;
      // Spurs and gullies run down from every summit.
      const float ridged = 1 - 2 * std::fabs(Noise(x * 0.16f, y * 0.3f, seed));
      // Neighbouring summits join in saddles: the second highest cone under a point lifts it.
      const float wobble = 0.1f * Fbm(x, y, 7, 2, seed + 1);
      float v = 0, second = 0;
      for (size_t k = 0; k < peaks.size(); ++k) {
        const Peak& p = peaks[k];
        const float dx = (x - p.x) / p.rx, dy = (y - p.y) / (p.rx * 0.55f);
        const float d = std::hypot(dx, dy) + wobble;
        if (d >= 1) continue;
        // Spurs radiate from the summit with gullies between them.
        const float spur = 1 - 2 * std::fabs(Noise(std::atan2(dy, dx) * 2.2f, d * 1.6f, seed + 11 * static_cast<uint32_t>(k)));
        const float c = p.hgt * std::pow(1 - d, 1.3f) * (0.84f + 0.1f * ridged + 0.14f * spur * std::min(1.f, 3 * d));
        if (c > v) second = v, v = c;
        else second = std::max(second, c);
      }
      v += 0.45f * second;
      v *= SmoothStep(0.f, 0.6f, b);
      v = std::min(v, room.Up(x, y) - 3.f);
      hf[y * w + x] = std::max(0.f, v);
      top = std::max(top, hf[y * w + x]);
    }
  auto H = [&](int x, int y) { return hf[std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)]; };
  // Tone per pixel: -1 nothing yet, else 0 (deepest shade) .. 4 (lit); snow adds 10.
  std::vector<int> tone(w * h, -1);
  std::vector<float> height(w * h, 0);
  for (int gy = 0; gy < h; ++gy)
    for (int x = 0; x < w; ++x) {
      const float v = H(x, gy);
      if (v < 0.6f) continue;
      const float hx = (H(x + 1, gy) - H(x - 1, gy)) * 0.5f, hy = (H(x, gy + 1) - H(x, gy - 1)) * 0.5f;
      // Light from the top-left and a little from the front: left faces bright, right faces dark.
      const float l = (0.85f * hx - 0.3f * hy + 0.55f) / std::sqrt(hx * hx + hy * hy + 1);
      const float rel = v / top;
      const int y0 = std::max(0, static_cast<int>(std::ceil(gy - v)));
      for (int y = y0; y <= gy; ++y) {
        // Band edges wander a little, so the tones form faces and not stripes.
        const float jitter = 0.13f * Noise(x * 0.45f, y * 0.45f, seed + 7);
        const float lt = l + jitter;
        int t = lt < 0.12f ? 0 : lt < 0.36f ? 1 : lt < 0.56f ? 2 : lt < 0.74f ? 3 : 4;
        const float snowAt = look.snowLine + 0.12f * Noise(x * 0.25f, y * 0.25f, seed + 5) - 0.08f * (t >= 3);
        if (rel > snowAt) t += 10;
        tone[y * w + x] = t;
        height[y * w + x] = static_cast<float>(gy - y);  // how high above the ground this pixel stands
      }
    }
  const Rgb ground = Shade(GroundColour(s.Terrain(), 7, 9), 0.85f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int t = tone[y * w + x];
      if (t < 0) continue;
      const bool snow = t >= 10;
      const int k = t % 10;
      // Snow: white in the light, pale grey in the middle tones, blue-grey in the shade.
      static const int kSnow[5] = {17, 16, 15, 13, 11};
      // The crest: where a lit face turns into the shade side, or where the sky is above, takes
      // the next lighter tone.
      const int right = x + 1 < w ? tone[y * w + x + 1] : -1;
      const bool skyline = y == 0 || tone[(y - 1) * w + x] < 0;
      const bool crest = (k >= 3 && right >= 0 && right % 10 <= 1) || (skyline && k >= 2);
      const int lit = std::min(4, k + (crest ? 1 : 0));
      Rgb c = PaletteColour(snow ? kSnow[lit] : look.tone[lit]);
      // A dark base separates the range from ground of the same colour; the last pixel above the
      // ground fades into it and takes no outline.
      const float above = height[y * w + x];
      Px& px = s.pic.at(x, y);
      const Rgb dark = PaletteColour(look.tone[0]);
      if (above < 1.2f && (y + 1 >= h || tone[(y + 1) * w + x] < 0)) {
        px = {Mix(dark, ground, 0.45f), 1, 1};
      } else {
        s.pic.Set(x, y, above < 2.5f ? dark : c);
      }
    }
}

namespace {

enum class TreeKind { Pine, SnowPine, Leafy, Dry, Palm, Cactus, DeadTree };

void DrawTree(Paint& p, TreeKind k, float x, float base, float size, Rng& rng) {
  Rgb trunk = Hex(0x5A3A1E);
  switch (k) {
    case TreeKind::Pine:
    case TreeKind::SnowPine: {
      Rect(p, x - 1, base - size * 0.25f, 2, size * 0.25f, trunk);
      Rgb g = k == TreeKind::Pine ? Hex(0x2A5E30) : Hex(0x2A5444);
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
    case TreeKind::Dry: {
      Rect(p, x - 1, base - size * 0.4f, 2.2f, size * 0.4f, trunk);
      // Broadleaf in a deep green that reads on grass, swamp and lava alike; the dry-country trees of
      // the desert and the plains in olive and ochre.
      static const uint32_t kDry[3] = {0x8A8A3A, 0xA8843A, 0x6E7434};
      Rgb g = k == TreeKind::Leafy ? Shade(Hex(0x3A7428), rng.Range(0.9f, 1.08f)) : Hex(kDry[rng.Int(3)]);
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

TreeKind KindFor(std::string_view name, int single) {
  if (name.starts_with("pine")) return TreeKind::Pine;
  if (name.starts_with("snow")) return TreeKind::SnowPine;
  if (name.starts_with("atmn")) return TreeKind::Dry;
  if (name.starts_with("dsrt")) return single == 0 ? TreeKind::Palm : single == 1 ? TreeKind::Cactus : TreeKind::DeadTree;
  return TreeKind::Leafy;
}

}  // namespace

void PaintForest(Scene& s) {
  Room room(s);
  Rng rng(s.Seed());
  std::string_view name = s.Name();
  if (s.cols == 1 && s.rows == 1) {  // a single tree fills its cell
    int single = name.back() - '0';
    DrawTree(s.pic, KindFor(name, single), 15 + (single % 2 ? 1 : -1), 30, 28 - 2 * (single % 2), rng);
    return;
  }
  struct Spot {
    float x, y, size;
  };
  std::vector<Spot> spots;
  for (int tries = 0; tries < 4000 && spots.size() < 56; ++tries) {
    float x = rng.Range(0, s.pic.w()), y = rng.Range(0, s.pic.h());
    float e = room.Edge(static_cast<int>(x), static_cast<int>(y));
    // Where the cell above ends the room, the trees still differ in height: no straight line of tops.
    float size = std::min(rng.Range(17, 24), (room.Up(static_cast<int>(x), static_cast<int>(y)) - 2.f) * rng.Range(0.5f, 0.95f));
    // The crown must clear the footprint's sides as well, or the cut would show as a straight edge.
    if (size < 11 || e < 1.5f + size * 0.44f + rng.Range(0, 5)) continue;
    bool crowded = false;
    for (auto& o : spots)
      if (std::fabs(o.x - x) < 6 && std::fabs(o.y - y) < 4.5f) crowded = true;
    if (!crowded) spots.push_back({x, y, size});
  }
  std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y < b.y; });
  // The undergrowth: a dark floor under the trees joins them into one wood and sets it off from
  // ground of the same colour.
  const Rgb floor = name.starts_with("atmn") ? Hex(0x3A3418) : name.starts_with("tree") ? Hex(0x1A3414) : Hex(0x14301E);
  for (auto& sp : spots) Ellipse(s.pic, sp.x, sp.y - 1, sp.size * 0.42f, sp.size * 0.17f, floor);
  for (auto& sp : spots) DrawTree(s.pic, KindFor(name, 0), sp.x, sp.y, sp.size, rng);
}

}  // namespace map_art
