// Pictures of physical palette indices written as palette PNG files, for `redmap render`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct IndexPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row, physical palette indices
};

// Resamples to exactly `size` x `size` pixels (the nearest source pixel for each target pixel), so a
// square map picture fits an N x N box whatever N is.
IndexPicture FitToSquare(const IndexPicture& picture, int size);

// Writes an 8-bit palette PNG. `palette` holds 256 entries of red, green, blue in physical order with
// components 0..63, as the display gets them. False, with `error` set, when the file cannot be
// written; the file is written under a temporary name and renamed, so a failure leaves no half
// picture and keeps whatever stood at the path before.
bool WritePalettePng(const std::string& path, const IndexPicture& picture,
                     const std::array<uint8_t, 768>& palette, std::string& error);
