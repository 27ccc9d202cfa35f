// Deterministic noise for the map art: every picture depends only on its seed, so the archive
// comes out byte for byte the same on every build and from any number of threads.
#pragma once

#include <cstdint>

namespace map_art {

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
// Uniform 0..1 from a hash.
float Rand01(uint32_t a, uint32_t b = 0, uint32_t c = 0);
// Gradient noise, roughly -1..1, unit feature size.
float Noise(float x, float y, uint32_t seed);
// Sum of octaves; feature size `scale` pixels.
float Fbm(float x, float y, float scale, int octaves, uint32_t seed);
// Distance to the nearest cell centre and the second nearest (Worley), feature size `scale`.
void Cells(float x, float y, float scale, uint32_t seed, float* d1, float* d2);

// Small counter-based generator for scattering details.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed) {}
  uint32_t Next() { return s_ = Hash(s_, 0x9E3779B9u); }
  float Unit() { return (Next() >> 8) * (1.f / 16777216.f); }
  float Range(float a, float b) { return a + (b - a) * Unit(); }
  int Int(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t s_;
};

}  // namespace map_art
