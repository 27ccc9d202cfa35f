// Helpers for pictures that stand on a footprint: how far a pixel is from the footprint's edge and
// how much room there is above it before the picture would leave the drawn cells.
#pragma once

#include <vector>

#include "map_art/scene.h"

namespace map_art {

struct Room {
  int w = 0, h = 0;
  std::vector<float> edge;  // distance to the nearest pixel outside the drawn cells
  std::vector<int> up;      // drawn pixels straight above, this one included

  explicit Room(const Scene& s);
  // The drawn cells blurred over about `radius` pixels (0..1): thresholding it gives a rounded shape
  // that keeps inside the footprint.
  std::vector<float> Soft(int radius) const;
  float Edge(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : edge[y * w + x]; }
  int Up(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : up[y * w + x]; }
};

}  // namespace map_art
