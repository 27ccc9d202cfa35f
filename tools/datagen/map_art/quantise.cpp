#include "map_art/quantise.h"

#include <cmath>

#include "map_art/noise.h"
#include "palette.h"

namespace map_art {

Quantiser::Quantiser(const std::array<uint8_t, 768>& physical, int first, int last)
    : pal_(physical), cube_(32 * 32 * 32) {
  for (int r = 0; r < 32; ++r)
    for (int g = 0; g < 32; ++g)
      for (int b = 0; b < 32; ++b) {
        // Each cell is judged by its centre: r = 0 stands for 4, r = 31 for 252. On a tie the
        // lower index wins.
        float cr = (r + 0.5f) * 8, cg = (g + 0.5f) * 8, cb = (b + 0.5f) * 8;
        int best = first;
        float bestD = 1e30f;
        for (int i = first; i < last; ++i) {
          // Weighted distance: the eye is kinder to errors in blue than in green.
          float dr = cr - pal_[3 * i], dg = cg - pal_[3 * i + 1], db = cb - pal_[3 * i + 2];
          float d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
          if (d < bestD) {
            bestD = d;
            best = i;
          }
        }
        cube_[(r * 32 + g) * 32 + b] = static_cast<uint8_t>(best);
      }
}

uint8_t Quantiser::Nearest(Rgb c) const {
  // The clamp catches dithered values below 0 or above 1, and 1.0 itself, which would give 32.
  auto q = [](float v) { return std::clamp(static_cast<int>(v * 32), 0, 31); };
  return cube_[(q(c.r) * 32 + q(c.g)) * 32 + q(c.b)];
}

const Quantiser& MapPalette() {
  static const Quantiser q = [] {
    std::array<uint8_t, 768> rgb{};
    const auto& phys = datagen::pal::PhysicalColours();
    for (int i = 0; i < 256; ++i) {
      rgb[3 * i] = phys[i].r;
      rgb[3 * i + 1] = phys[i].g;
      rgb[3 * i + 2] = phys[i].b;
    }
    return Quantiser(rgb, 11, datagen::pal::kLavaCycle.first);
  }();
  return q;
}

Rgb Quantiser::ColourOf(uint8_t i) const {
  return {pal_[3 * i] / 255.f, pal_[3 * i + 1] / 255.f, pal_[3 * i + 2] / 255.f};
}

archive::IndexedImage Quantiser::Reduce(const Paint& p, float spread, bool mirrorDither, uint32_t seed, bool invert) const {
  static const int bayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
  archive::IndexedImage out;
  out.w = p.w();
  out.h = p.h();
  out.px.resize(static_cast<size_t>(out.w) * out.h);
  for (int y = 0; y < p.h(); ++y)
    for (int x = 0; x < p.w(); ++x) {
      const Px& s = p.at(x, y);
      uint8_t v = kTransparent;
      if (s.a >= 0.5f) {
        float t;
        if (mirrorDither) {
          // Mirrored pictures take an irregular threshold: a mirrored ordered pattern would draw
          // doubled lines along every seam.
          const bool rim = x == 0 || y == 0 || x == p.w() - 1 || y == p.h() - 1;
          int dx = x, dy = y;
          if (rim) {
            if (dx >= p.w() / 2) dx = p.w() - 1 - dx;
            if (dy >= p.h() / 2) dy = p.h() - 1 - dy;
          }
          t = Rand01(static_cast<uint32_t>(dx), static_cast<uint32_t>(dy), rim ? 0x5EEDu : Hash(seed, 0xD17Eu)) - 0.5f;
          if (invert && !rim) t = -t;
          // The outer line is the same in every tile, so no variant balances its grain: it gets a
          // finer one (none at all would draw a calm frame round every cell).
          if (rim) t *= 0.5f;
        } else {
          t = (bayer[(y & 3) * 4 + (x & 3)] + 0.5f) / 16 - 0.5f;
        }
        t *= spread;
        v = Nearest({s.c.r + t, s.c.g + t, s.c.b + t});
      }
      out.px[static_cast<size_t>(y) * out.w + x] = v;
    }
  return out;
}

}  // namespace map_art
