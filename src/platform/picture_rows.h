// What the backends share when they keep a copy of the picture as the window shows it and send
// again only what changed.
#pragma once

#include <cstdint>

namespace platform {

// Brings columns x0..x1-1 of one row of the copy (`shown`, colours) up to date with the frame
// buffer's row (`pixels`, palette indices turned into colours by `table`). Returns the first
// changed column in `first` and the last in `last`; false, with both untouched, when nothing
// changed.
inline bool RefreshRow(const uint8_t* pixels, uint32_t* shown, const uint32_t* table, int x0, int x1,
                       int& first, int& last) {
  int from = -1, to = -1;
  for (int col = x0; col < x1; ++col) {
    const uint32_t c = table[pixels[col]];
    if (shown[col] == c) continue;
    shown[col] = c;
    if (from < 0) from = col;
    to = col;
  }
  if (from < 0) return false;
  first = from, last = to;
  return true;
}

}  // namespace platform
