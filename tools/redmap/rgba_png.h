// Pictures with transparency encoded as 8-bit RGBA PNG data in memory (the tile sheets of
// `redmap export`). The same pixels always give the same bytes, so a sheet written once can be
// recognised later.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row, 4 bytes a pixel: red, green, blue, alpha
};

// False with `error` when the picture is empty or inconsistent.
[[nodiscard]] bool EncodeRgbaPng(const RgbaPicture& picture, std::string& png, std::string& error);

// Whether the PNG data `png` (any kind of PNG) shows exactly `picture`: its size and every pixel as
// 8-bit RGBA. False for data that is no readable PNG. Far quicker than encoding the picture.
[[nodiscard]] bool PngShows(const std::string& png, const RgbaPicture& picture);
