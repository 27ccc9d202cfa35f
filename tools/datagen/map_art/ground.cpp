#include "map_art/ground.h"

#include <cmath>

#include "map_art/noise.h"

namespace map_art {
namespace {

constexpr int N = 32;
constexpr uint32_t kRingSeed = 0x51ED;

// Mirror a coordinate onto the first half of the cell, so anything sampled through it is the same
// under both flips and on both sides of every seam.
float Fold(int v) { return static_cast<float>(v < N / 2 ? v : N - 1 - v); }

Rgb TexWater(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y * 1.8f, 11, 3, s);
  Rgb c = Mix(Hex(0x1B4580), Hex(0x3270B0), 0.5f + 0.5f * n);
  float crest = std::sin(x * 0.45f + y * 0.25f + n * 5 + Noise(x * 0.1f, y * 0.3f, s + 3) * 3);
  if (crest > 0.82f) c = Mix(c, Hex(0x7FB4E0), (crest - 0.82f) * 4 * feat);
  return c;
}
Rgb TexGrass(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y, 9, 3, s);
  float f = Noise(x * 0.9f, y * 0.45f, s + 9);
  Rgb c = Mix(Hex(0x3B7526), Hex(0x6FA83A), 0.5f + 0.45f * n);
  return Shade(c, 1 + 0.12f * f * (0.5f + 0.5f * feat));
}
Rgb TexSnow(uint32_t s, float x, float y, float feat) {
  float r = 1 - std::fabs(Fbm(x, y, 12, 3, s));
  float f = Noise(x * 0.6f, y * 0.6f, s + 5);
  // Drifts cast soft blue shadows; near the cell's sides they are fainter, since the shared ring
  // repeats from cell to cell and strong marks there would show the grid.
  Rgb c = Mix(Hex(0xF2F6FA), Hex(0xB4C6DC), (1 - SmoothStep(0.35f, 0.85f, r)) * (0.2f + 0.8f * feat));
  return Shade(c, 1 + 0.04f * f * feat);
}
Rgb TexSwamp(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y, 8, 3, s);
  float f = Noise(x * 0.8f, y * 0.5f, s + 2);
  Rgb c = Mix(Hex(0x4A5628), Hex(0x66722F), 0.5f + (0.3f + 0.7f * feat) * 0.5f * n);
  float pool = Fbm(x + 40, y, 7, 2, s + 17);
  float k = feat * feat;  // pools are the swamp's strongest marks: keep them out of the shared ring
  if (pool < -0.22f) c = Mix(c, Mix(Hex(0x2E4840), Hex(0x24383A), SmoothStep(-0.22f, -0.45f, pool)), k);
  else if (pool < -0.16f) c = Mix(c, Hex(0x2A3418), 0.6f * k);
  return Shade(c, 1 + 0.1f * f);
}
Rgb TexLava(uint32_t s, float x, float y, float feat) {
  float d1, d2;
  Cells(x + 3 * Noise(x * 0.1f, y * 0.1f, s + 1), y, 9, s, &d1, &d2);
  float n = Fbm(x, y, 6, 2, s + 4);
  Rgb c = Mix(Hex(0x2E211E), Hex(0x5A3C30), 0.5f + 0.5f * n);
  float crack = (d2 - d1) / (0.6f + 0.4f * feat);
  if (crack < 1.6f) {
    float k = 1 - crack / 1.6f;
    c = Mix(c, Mix(Hex(0xC8401A), Hex(0xFFC34A), k * k * feat), std::min(1.f, k * 1.6f) * (0.5f + 0.5f * feat));
  }
  return c;
}
Rgb TexDesert(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y, 10, 2, s);
  float rip = std::sin((y + x * 0.3f + n * 7) * 0.95f);
  Rgb c = Mix(Hex(0xD4AF63), Hex(0xEDD18E), 0.5f + 0.3f * n);
  return Shade(c, 1 + 0.07f * rip * (0.5f + 0.5f * feat));
}
Rgb TexDirt(uint32_t s, float x, float y, float feat) {
  float n = Fbm(x, y, 8, 3, s);
  Rgb c = Mix(Hex(0x6A4A2C), Hex(0x9A7446), 0.5f + 0.5f * n);
  float d1, d2;
  Cells(x, y, 5, s + 11, &d1, &d2);
  if (d1 < 0.9f && Rand01(static_cast<uint32_t>(x / 5), static_cast<uint32_t>(y / 5), s) < 0.5f)
    c = Mix(c, Hex(0xB09270), 0.55f * feat);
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

// The terrain's look at a pixel: the shared ring near the cell's sides, the variant's own texture
// inside.
Rgb Surface(int t, uint32_t variantSeed, int x, int y) {
  Rgb ring = Tex(t, kRingSeed + 977u * t, Fold(x), Fold(y), 0.55f);
  int edge = std::min(std::min(x, N - 1 - x), std::min(y, N - 1 - y));
  float w = SmoothStep(1.5f, 7.f, static_cast<float>(edge));
  if (w <= 0) return ring;
  // The variant samples a far-away part of the same noise so its grain matches the ring's.
  Rgb own = Tex(t, kRingSeed + 977u * t, x + 64.f * (1 + variantSeed % 7),
                y + 64.f * (1 + variantSeed / 7 % 5), 0.55f + 0.45f * w);
  return Mix(ring, own, w);
}

// Small details strewn inside a plain tile, away from the ring.
void Details(Paint& p, int t, uint32_t seed) {
  Rng r(seed);
  int n = t == kGrass ? 5 + r.Int(4) : 2 + r.Int(3);
  for (int i = 0; i < n; ++i) {
    int x = 8 + r.Int(16), y = 8 + r.Int(16);
    switch (t) {
      case kGrass:
        if (r.Int(3) == 0) {  // a few flowers
          Rgb f = r.Int(2) ? Hex(0xF0E060) : Hex(0xF4F4F0);
          p.Set(x, y, f);
          p.Set(x + 1, y + 1, Hex(0x2E5E1E));
        } else {  // tuft
          p.Set(x, y, Hex(0x87C04A));
          p.Set(x + 1, y - 1, Hex(0x87C04A));
          p.Set(x + 2, y, Hex(0x2E5E1E));
        }
        break;
      case kDirt:
      case kDesert:  // pebbles
        p.Set(x, y, t == kDirt ? Hex(0xB8A080) : Hex(0xB89858));
        p.Set(x + 1, y, t == kDirt ? Hex(0x9C8466) : Hex(0xA88648));
        p.Set(x, y + 1, t == kDirt ? Hex(0x4A3420) : Hex(0x9A7A40));
        p.Set(x + 1, y + 1, t == kDirt ? Hex(0x4A3420) : Hex(0x8E703C));
        break;
      case kSwamp:  // reeds
        for (int k = 0; k < 3; ++k) p.Set(x + k, y - (k == 1 ? 2 : 1), Hex(0x8A9A48));
        for (int k = 0; k < 3; ++k) p.Set(x + k, y, Hex(0x2C3414));
        break;
      case kSnow:
        p.Set(x, y, Hex(0xFFFFFF));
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

Paint PaintTile(int t, int shape, int variant) {
  Paint p(N, N);
  uint32_t seed = Hash(t, shape, variant);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) p.Set(x, y, Surface(t, seed % 35, x, y));
  if (shape == 0) Details(p, t, seed);
  if (shape == 0) return p;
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
        else c = Mix(Mix(here, Hex(0x5BA0D0), 0.6f), here, SmoothStep(2.f, 6.f, d));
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

}  // namespace

std::vector<Paint> PaintGroundTiles() {
  std::vector<Paint> tiles;
  tiles.reserve(140);
  for (int t = 0; t < kTerrains; ++t)
    for (int i = 0; i < 20; ++i) tiles.push_back(PaintTile(t, i / 4, i % 4));
  return tiles;
}

Rgb GroundColour(int terrain, int x, int y) { return Surface(terrain, 3, x & 31, y & 31); }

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
