// A picture of physical palette indices as `redmap render` makes it, and its fitting into a square.
#pragma once

#include <cstdint>
#include <vector>

struct IndexPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row, physical palette indices
};

// Resamples to exactly `size` x `size` pixels, each taking the source pixel it falls on, so the
// palette stays exact; an empty picture or a size below 1 gives an empty picture.
inline IndexPicture FitToSquare(const IndexPicture& picture, int size) {
  IndexPicture out;
  if (size <= 0 || picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height)
    return out;
  out.width = out.height = size;
  out.pixels.resize(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    const int sy = static_cast<int>(static_cast<int64_t>(y) * picture.height / size);
    for (int x = 0; x < size; ++x) {
      const int sx = static_cast<int>(static_cast<int64_t>(x) * picture.width / size);
      out.pixels[static_cast<size_t>(y) * size + x] =
          picture.pixels[static_cast<size_t>(sy) * picture.width + sx];
    }
  }
  return out;
}
