#include "map_art/ground.h"

#include <array>
#include <cmath>

#include "map_art/noise.h"
#include "map_art/quantise.h"

namespace map_art {
namespace {

constexpr int N = 32;
constexpr uint32_t kRingSeed = 0x51ED;

// Mirror a coordinate onto the first half of the cell, so anything sampled through it is the same
// under both flips and on both sides of every seam.
float Fold(int v) { return static_cast<float>(v < N / 2 ? v : N - 1 - v); }

// The textures take `feat`, how strongly a variant's own marks show: low in the ring every tile of
// a terrain shares (which repeats, mirrored, along every seam and so must stay quiet), full inside.
Rgb TexWater(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y * 1.6f, 11, 3, s);
  Rgb c = Mix(Hex(0x1B4682), Hex(0x326EB0), 0.5f + 0.5f * n);
  // Glints: short horizontal dashes where a stretched noise peaks.
  float g = Noise(x * 0.32f, y * 1.05f, s + 3) + 0.3f * Noise(x * 0.1f, y * 0.1f, s + 5);
  if (g > 0.62f) c = Mix(c, Hex(0x6CA4D6), Clamp01((g - 0.62f) * 3) * feat * feat);
  return c;
}
Rgb TexGrass(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y, 10, 3, s);
  float blades = Noise(x * 1.1f, y * 0.42f, s + 9);
  Rgb c = Mix(Hex(0x4A7A30), Hex(0x64963E), 0.5f + 0.5f * n);
  return Shade(c, 1 + 0.08f * blades * feat);
}
Rgb TexSnow(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y, 16, 3, s);
  float f = Noise(x * 0.6f, y * 0.6f, s + 5);
  // Faint grey hollows between the drifts, only inside the cells: along the shared ring they would
  // mirror into a pattern (and stronger ones band into the palette's few whites).
  Rgb c = Mix(Hex(0xF0F2F6), Hex(0xD8DDE6), SmoothStep(-0.1f, 0.7f, n) * feat * feat * 0.2f);
  return Shade(c, 1 + 0.03f * f * feat);
}
Rgb TexSwamp(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y, 8, 3, s);
  float f = Noise(x * 0.8f, y * 0.5f, s + 2);
  Rgb c = Mix(Hex(0x4A5628), Hex(0x647030), 0.5f + (0.3f + 0.7f * feat) * 0.5f * n);
  float pool = Fbm(x + 40, y, 7, 2, s + 17);
  float k = feat * feat;  // pools are the swamp's strongest marks: keep them out of the shared ring
  if (pool < -0.3f) c = Mix(c, Mix(Hex(0x3A5440), Hex(0x30483E), SmoothStep(-0.3f, -0.5f, pool)), 0.8f * k);
  else if (pool < -0.24f) c = Mix(c, Hex(0x38421E), 0.4f * k);
  return Shade(c, 1 + 0.07f * f * feat);
}
Rgb TexLava(uint32_t s, float x, float y, float feat) {
  float d1, d2;
  Cells(x + 3 * Noise(x * 0.1f, y * 0.1f, s + 1), y, 11, s, &d1, &d2);
  float n = Fbm(x, y, 6, 2, s + 4);
  // A dark cooled crust, redder where it is thin next to the cracks.
  Rgb c = Mix(Hex(0x1E1614), Hex(0x38261F), 0.5f + 0.5f * n);
  // A net of glowing cracks between the crust plates, hotter where a broad noise says the crust is
  // thin, and none in the shared ring: bright cracks or closed cells in every tile would draw the
  // grid. (Two plate centres close together would make a round blob, not a crack.)
  float crack = d1 < 4.f || d1 > 8.f ? 9.f : (d2 - d1) / (0.5f + 0.5f * feat);
  // Few and thin, so that what one variant lights the others hardly darken (see PlainTiles).
  if (crack < 0.9f) {
    float warm = SmoothStep(-0.3f, 0.4f, Fbm(x + 17, y - 5, 14, 2, s + 23));
    c = Mix(c, Mix(Hex(0xB83A12), Hex(0xF08A22), warm), std::min(1.f, feat * feat * (1.4f - crack)));
  }
  return c;
}
Rgb TexDesert(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y, 10, 2, s);
  float rip = std::sin((y + x * 0.35f + n * 8) * 0.9f);
  Rgb c = Mix(Hex(0xD2AC62), Hex(0xE6C682), 0.5f + 0.5f * n);
  return Shade(c, 1 + 0.05f * rip * feat * feat);
}
Rgb TexDirt(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y, 9, 3, s);
  Rgb c = Mix(Hex(0x6E4E2E), Hex(0x8E6A42), 0.5f + 0.45f * n * (0.3f + 0.7f * feat));
  float d1, d2;
  Cells(x, y, 6, s + 11, &d1, &d2);
  // Packed stones: lighter where a cell's centre is near, their lower rims darker.
  if (d1 < 1.2f) c = Mix(c, Hex(0xA08462), 0.25f * feat * feat);
  else if (d1 < 1.9f && Rand01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), s) < 0.5f)
    c = Shade(c, 1 - 0.08f * feat * feat);
  return c;
}

Rgb Tex(int t, uint32_t s, float x, float y, float feat = 1) {
  switch (t) {
    case kWater: return TexWater(s, x, y, feat);
    case kGrass: return TexGrass(s, x, y, feat);
    case kSnow: return TexSnow(s, x, y, feat);
    case kSwamp: return TexSwamp(s, x, y, feat);
    case kLava: return TexLava(s, x, y, feat);
    case kDesert: return TexDesert(s, x, y, feat);
    default: return TexDirt(s, x, y, feat);
  }
}

constexpr float kRingFeat = 0.25f;

// A variant's own texture at full strength: a far-away part of the terrain's noise (so its grain
// matches the ring's) with a broad lighter or darker patch somewhere in the cell.
Rgb Own(int t, int variant, int x, int y) {
  const float ox = 64.f * (1 + 2 * variant), oy = 64.f * (1 + 3 * variant % 5);
  Rgb own = Tex(t, kRingSeed + 977u * t, x + ox, y + oy, 1);
  float patch = Fbm(x + ox * 1.37f, y + oy * 0.71f, 14, 2, kRingSeed + 31u * t);
  return Shade(own, 1 + 0.07f * patch);
}

// Small details strewn inside a plain tile: how many and where differ from variant to variant, so
// a field of one terrain shows no grid of them.
void Details(Paint& p, int t, int variant, uint32_t seed) {
  Rng r(seed);
  // By terrain and variant (lava keeps only its cracks).
  static const int kCounts[7][4] = {{2, 0, 3, 1}, {4, 1, 6, 2}, {2, 0, 3, 1}, {2, 4, 1, 3},
                                    {0, 0, 0, 0}, {1, 0, 2, 1}, {0, 1, 2, 1}};
  const int n = kCounts[t][variant & 3];
  for (int i = 0; i < n; ++i) {
    int x = 3 + r.Int(25), y = 4 + r.Int(24);
    const int kind = r.Int(4);
    switch (t) {
      case kWater:  // a glint
        p.Set(x, y, Hex(0x78AEDC));
        p.Set(x + 1, y, Hex(0x5E96CC));
        if (kind & 1) p.Set(x - 1, y, Hex(0x4A82BC));
        break;
      case kGrass:
        if (kind == 0) {  // a few flowers
          p.Set(x, y, r.Int(2) ? Hex(0xE8D860) : Hex(0xECECE4));
          p.Set(x, y + 1, Hex(0x32621E));
        } else {  // a tuft, leaning one way or the other
          const int lean = kind == 1 ? 1 : -1;
          p.Set(x, y, Hex(0x7AB446));
          p.Set(x + lean, y - 1, Hex(0x7AB446));
          p.Set(x - lean, y, Hex(0x36661F));
        }
        break;
      case kDirt:
      case kDesert: {  // a pebble
        const Rgb lit = t == kDirt ? Hex(0x9A8060) : Hex(0xB89A5C), dark = t == kDirt ? Hex(0x5E4630) : Hex(0x9A7C44);
        p.Set(x, y, lit);
        if (kind & 1) p.Set(x + 1, y, Shade(lit, 0.9f));
        p.Set(x, y + 1, dark);
        if (kind & 1) p.Set(x + 1, y + 1, dark);
        break;
      }
      case kSwamp:  // reeds
        for (int k = 0; k < 2 + (kind & 1); ++k) p.Set(x + k, y - (k == 1 ? 2 : 1), Hex(0x84944A));
        for (int k = 0; k < 2 + (kind & 1); ++k) p.Set(x + k, y, Hex(0x2E3616));
        break;
      case kSnow:
        p.Set(x, y, Hex(0xFFFFFF));
        if (kind == 0) p.Set(x + 1, y + 1, Hex(0xD0DCEA));
        break;
      default:
        break;
    }
  }
}

float SMin(float a, float b, float k) {
  if (k < 1e-3f) return std::min(a, b);
  float h = Clamp01(0.5f + 0.5f * (b - a) / k);
  return b + (a - b) * h - k * h * (1 - h);
}
float SMax(float a, float b, float k) { return -SMin(-a, -b, k); }

// Offset of a boundary along a side; zero on the two outer pixels at both ends of the side, so the
// shapes meet their neighbours exactly, in the 16-pixel reduction too.
float SideWobble(uint32_t seed, int t) {
  float env = std::sin(3.14159265f * Clamp01((t - 1.f) / (N - 3)));
  return 4.4f * Fbm(static_cast<float>(t), 0, 7, 2, seed) * env;
}

constexpr float kDepth = 5.5f;  // how far into the cell the foreign side reaches

// Signed distance from the transition: negative on the foreign side, positive inside the terrain.
float ShapeDistance(int shape, uint32_t seed, int x, int y) {
  float dt = y - (kDepth + SideWobble(seed, x));
  float dr = (N - 1 - x) - (kDepth + SideWobble(seed + 1, y));
  switch (shape) {
    case 1: return dt;
    case 2: return SMin(dt, dr, 5);
    case 3: return dr;
    // The rounding fades out towards the cell's sides, which must match the neighbouring edges.
    case 4: return SMax(dt, dr, 3 * SmoothStep(1.f, 5.f, static_cast<float>(std::min(N - 1 - x, y))));
    default: return 99;
  }
}

Rgb Earth(int x, int y) { return Tex(kDirt, kRingSeed + 977u * kDirt, Fold(x), Fold(y), 0.3f); }

// The four plain tiles of a terrain. Random variants over a field would still draw a lattice if
// each had marks of its own: the field's average cell shows whatever they do not cancel. So the
// variants are balanced: each keeps only how its texture and details differ from the four's
// average, on the terrain's mean colour, and the average of the four is that flat colour. Near the
// sides each fades into the ring all tiles of the terrain share (quiet, and the same under both
// mirrorings, so the seams stay exact); the ring too sits on the mean colour.
std::array<Paint, 4> PlainTiles(int t) {
  std::array<Paint, 4> own;
  for (int v = 0; v < 4; ++v) {
    own[v] = Paint(N, N);
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) own[v].Set(x, y, Own(t, v, x, y));
    Details(own[v], t, v, Hash(t, 0, v));
  }
  Paint ring(N, N);
  Rgb mean, ringMean;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      ring.Set(x, y, Tex(t, kRingSeed + 977u * t, Fold(x), Fold(y), kRingFeat));
      ringMean = ringMean + ring.at(x, y).c * (1.f / (N * N));
      for (int v = 0; v < 4; ++v) mean = mean + own[v].at(x, y).c * (1.f / (4 * N * N));
    }
  // The mean is a colour of the palette: the outer line, which every tile shares and which no
  // variant can balance, then reduces mostly to that colour and keeps little grain of its own.
  // Lava's bright cracks are balanced only half: fully, the dark traces they leave in the other
  // variants would make every cell's middle darker than its ring. Its tiles sit on the colour of
  // the bare crust instead, which the ring shows.
  const float balance = t == kLava ? 0.6f : 1.f;
  const Rgb anchor = t == kLava ? ringMean : mean;
  const Rgb base = MapPalette().ColourOf(MapPalette().Nearest(anchor));
  // Dirt fills whole fields with its first tile alone, so all of its marks stay faint.
  const float strength = t == kDirt ? 0.7f : 1.f, ringStrength = t == kDirt ? 0.6f : 0.4f;
  std::array<Paint, 4> out;
  for (int v = 0; v < 4; ++v) {
    out[v] = Paint(N, N);
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        Rgb avg;
        for (int k = 0; k < 4; ++k) avg = avg + own[k].at(x, y).c * 0.25f;
        const Rgb mine = base + (own[v].at(x, y).c - avg + (avg - anchor) * (1 - balance)) * strength;
        const Rgb shared = base + (ring.at(x, y).c - ringMean) * ringStrength;
        const int edge = std::min(std::min(x, N - 1 - x), std::min(y, N - 1 - y));
        // The two outer lines (the 16-pixel tile's rim) are the ring alone.
        out[v].Set(x, y, Mix(shared, mine, SmoothStep(1.f, 2.6f, static_cast<float>(edge))));
      }
  }
  return out;
}

Paint PaintTile(int t, int shape, int variant, const Paint& plain) {
  Paint p = plain;
  if (shape == 0) return p;
  uint32_t seed = Hash(t, shape, variant);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // A shared, folded jitter roughens the line without breaking the seams.
      float jitter = 1.8f * Noise(Fold(x) * 0.45f, Fold(y) * 0.45f, kRingSeed + t);
      float d = ShapeDistance(shape, seed, x, y) + jitter;
      Rgb here = p.at(x, y).c, earth = Earth(x, y);
      Rgb c;
      if (t == kWater) {
        Rgb sand = Mix(earth, Hex(0xC9AE78), SmoothStep(-4.f, -1.f, d));
        if (d < 0) c = sand;
        else if (d < 1.3f) c = Mix(Hex(0xDCEAF0), sand, 0.25f);
        // Past the surf, a darker shelf in the shadow of the bank, fading into the open water.
        else c = Mix(Mix(here, Hex(0x123466), 0.55f), here, SmoothStep(2.5f, 7.f, d));
      } else {
        float cov = SmoothStep(-1.f, 1.f, d);
        float rim = 0.78f + 0.22f * SmoothStep(0.f, 3.f, d);
        if (t == kSnow) rim = 0.9f + 0.1f * SmoothStep(0.f, 2.f, d);
        c = Mix(Shade(earth, 0.85f + 0.15f * SmoothStep(-3.f, 0.f, -d)), here * rim, cov);
      }
      p.Set(x, y, c);
    }
  return p;
}

const std::array<std::array<Paint, 4>, kTerrains>& AllPlainTiles() {
  static const std::array<std::array<Paint, 4>, kTerrains> tiles = [] {
    std::array<std::array<Paint, 4>, kTerrains> all;
    for (int t = 0; t < kTerrains; ++t) all[t] = PlainTiles(t);
    return all;
  }();
  return tiles;
}

}  // namespace

std::vector<Paint> PaintGroundTiles() {
  std::vector<Paint> tiles;
  tiles.reserve(140);
  for (int t = 0; t < kTerrains; ++t)
    for (int i = 0; i < 20; ++i) tiles.push_back(PaintTile(t, i / 4, i % 4, AllPlainTiles()[t][i % 4]));
  return tiles;
}

Rgb GroundColour(int terrain, int x, int y) { return AllPlainTiles()[terrain][3].at(x & 31, y & 31).c; }

std::vector<Paint> PaintCoverTiles() {
  // One periodic haze shared by the four tiles, so they join in any order; each tile adds its own
  // faint marks away from the sides.
  std::vector<Paint> tiles;
  for (int v = 0; v < 4; ++v) {
    Paint p(N, N);
    Rng rng(Hash(0xC10F, v));
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        float a = 6.2831853f / N;
        float cloud = 0.5f + 0.25f * std::sin(a * x) * std::cos(a * 2 * y) + 0.25f * std::sin(a * 3 * (x + y));
        Rgb c = Mix(Hex(0x1C1A24), Hex(0x3A3648), cloud);
        if (((x + y) & 7) == 0) c = Shade(c, 0.7f);
        if (((x - y + 64) & 7) == 0) c = Shade(c, 0.8f);
        p.Set(x, y, c);
      }
    for (int k = 0; k < 3; ++k) {
      int x = 6 + rng.Int(20), y = 6 + rng.Int(20);
      p.Set(x, y, Hex(0x4A4658));
      p.Set(x + 1, y, Hex(0x2A2834));
    }
    tiles.push_back(std::move(p));
  }
  return tiles;
}

}  // namespace map_art
