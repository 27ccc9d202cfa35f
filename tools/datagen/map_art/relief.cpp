/*
 * Measures a scene's drawn cells once, in the constructor, so painters can ask how far a shape may
 * spread or rise. Edge distances, upward room and the blurred mask all derive from the same drawn
 * test.
 */
#include "map_art/relief.h"

#include <algorithm>
#include <cmath>

namespace map_art {

Room::Room(const Scene& s) : w(s.pic.w()), h(s.pic.h()), edge(w * h), up(w * h) {
  const float inf = 1e6f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) edge[y * w + x] = s.Drawn(x, y) ? inf : 0;
  // Two-pass chamfer distance; the picture's border counts as outside.
  auto get = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : edge[y * w + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float& d = edge[y * w + x];
      if (d == 0) continue;
      // Looks only at neighbours already visited in this pass; the second pass runs backwards to
      // bring in the other four.
      d = std::min({d, get(x - 1, y) + 1, get(x, y - 1) + 1, get(x - 1, y - 1) + 1.414f, get(x + 1, y - 1) + 1.414f});
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      float& d = edge[y * w + x];
      if (d == 0) continue;
      d = std::min({d, get(x + 1, y) + 1, get(x, y + 1) + 1, get(x + 1, y + 1) + 1.414f, get(x - 1, y + 1) + 1.414f});
    }
  // Runs down each column, since each count builds on the pixel above; an undrawn pixel resets it
  // to 0.
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) up[y * w + x] = s.Drawn(x, y) ? (y > 0 ? up[(y - 1) * w + x] : 0) + 1 : 0;
}

std::vector<float> Room::Soft(int radius) const {
  std::vector<float> a(w * h), b(w * h);
  for (int i = 0; i < w * h; ++i) a[i] = edge[i] > 0 ? 1.f : 0.f;
  // Two passes of a box blur in each direction come close to a bell-shaped blur.
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float sum = 0;
        // Pixels outside the picture add nothing but still count in the divisor, so the mask fades
        // at the border: with radius 2, the first pixel of a full row gets 3/5.
        for (int k = -radius; k <= radius; ++k) sum += (x + k >= 0 && x + k < w) ? a[y * w + x + k] : 0;
        b[y * w + x] = sum / (2 * radius + 1);
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += (y + k >= 0 && y + k < h) ? b[(y + k) * w + x] : 0;
        a[y * w + x] = sum / (2 * radius + 1);
      }
  }
  return a;
}

}  // namespace map_art
