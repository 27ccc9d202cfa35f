/*
 * Turns integer coordinates and a seed into repeatable pseudo-random values, and builds smooth and
 * cellular patterns on them. Everything goes through the hash, which keeps no state, so calls may
 * come in any order. Changing a hash constant changes every picture.
 */
#include "map_art/noise.h"

#include <cmath>

namespace map_art {

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x85EBCA6Bu ^ (b + 0x7F4A7C15u) * 0xC2B2AE35u ^ (c + 0x165667B1u) * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Keeps 24 bits, which a float holds exactly, so the result stays below 1.
float Rand01(uint32_t a, uint32_t b, uint32_t c) { return (Hash(a, b, c) >> 8) * (1.f / 16777216.f); }

static float Grad(int ix, int iy, uint32_t seed, float dx, float dy) {
  float ang = Rand01(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), seed) * 6.2831853f;
  return std::cos(ang) * dx + std::sin(ang) * dy;
}

float Noise(float x, float y, uint32_t seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  // This fade has zero slope at both ends, so lattice squares join without creases.
  float ux = fx * fx * fx * (fx * (fx * 6 - 15) + 10);
  float uy = fy * fy * fy * (fy * (fy * 6 - 15) + 10);
  float a = Grad(ix, iy, seed, fx, fy), b = Grad(ix + 1, iy, seed, fx - 1, fy);
  float c = Grad(ix, iy + 1, seed, fx, fy - 1), d = Grad(ix + 1, iy + 1, seed, fx - 1, fy - 1);
  float ab = a + (b - a) * ux, cd = c + (d - c) * ux;
  // Unit gradients reach about 0.707 in two dimensions; the factor stretches that to about 1.
  return (ab + (cd - ab) * uy) * 1.41f;
}

float Fbm(float x, float y, float scale, int octaves, uint32_t seed) {
  float sum = 0, amp = 1, norm = 0, f = 1 / scale;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * Noise(x * f, y * f, seed + 131u * o);
    norm += amp;
    amp *= 0.5f;
    f *= 2;
  }
  // Dividing by the summed weights keeps the range independent of the octave count.
  return sum / norm;
}

void Cells(float x, float y, float scale, uint32_t seed, float* d1, float* d2) {
  float px = x / scale, py = y / scale;
  int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
  float b1 = 1e9f, b2 = 1e9f;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      uint32_t cx = static_cast<uint32_t>(ix + i), cy = static_cast<uint32_t>(iy + j);
      float ox = ix + i + Rand01(cx, cy, seed), oy = iy + j + Rand01(cx, cy, seed + 7);
      float d = std::hypot(px - ox, py - oy);
      if (d < b1) {
        b2 = b1;
        b1 = d;
      } else if (d < b2) {
        b2 = d;
      }
    }
  *d1 = b1 * scale;
  *d2 = b2 * scale;
}

}  // namespace map_art
