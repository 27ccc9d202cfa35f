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
      d = std::min({d, get(x - 1, y) + 1, get(x, y - 1) + 1, get(x - 1, y - 1) + 1.414f, get(x + 1, y - 1) + 1.414f});
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      float& d = edge[y * w + x];
      if (d == 0) continue;
      d = std::min({d, get(x + 1, y) + 1, get(x, y + 1) + 1, get(x + 1, y + 1) + 1.414f, get(x - 1, y + 1) + 1.414f});
    }
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) up[y * w + x] = s.Drawn(x, y) ? (y > 0 ? up[(y - 1) * w + x] : 0) + 1 : 0;
}

}  // namespace map_art
