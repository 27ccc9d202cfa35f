// Frame buffer primitives (module OLDASM): the colour tables of the 640 x 480 frame buffer and the
// rectangle operations used on it and on other pictures.
//
// Physical indices 0..9 and 246..255 belong to the host display; pictures use 10..245. Colours
// picked by meaning (text, markers, widgets) are logical numbers that ColourMap turns into
// physical indices.
//
// The rectangle operations ignore a rectangle wider than either picture, as they always have, and
// clip the rest to the pictures, so a caller's slip never writes outside a picture.
#pragma once

#include <array>
#include <cstdint>

#include "base/res/bitmap.h"

// The frame buffer: the screen manager sets it when it opens and clears it when it closes. Its
// pixels belong to the display and may move at a presentation, so take them from here each time.
extern Bitmap* gFrameBuffer;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

namespace detail {
constexpr std::array<uint8_t, 256> MakeColourMap() {
  std::array<uint8_t, 256> map{};
  for (int n = 0; n < 256; ++n) {
    int p;
    if (n < 32) p = 10 + n - n / 3;
    else if (n < 64) p = 32 + (n - 32) - (n - 32) / 3;
    else p = n - 10;
    map[n] = static_cast<uint8_t>(p);
  }
  return map;
}
}  // namespace detail

// Logical colour -> physical index.
inline constexpr std::array<uint8_t, 256> ColourMap = detail::MakeColourMap();
// Physical index -> the index used when the area is darkened.
extern const uint8_t ShadeTable[256];

void CopyRect(const Bitmap* source, int sx, int sy, int w, int h, Bitmap* target, int tx, int ty);
void FillRect(Bitmap* target, int x, int y, int w, int h, uint8_t colour);
void ShadeRect(Bitmap* target, int x, int y, int w, int h);
// Copies the rectangle into the frame buffer (unless the source is the frame buffer) and shows it.
void PresentRect(const Bitmap* source, int sx, int sy, int w, int h, int fx, int fy);
void PresentBitmap(const Bitmap* bitmap);
// The frame buffer rectangle at (x, y), as large as the target, into the target at (0, 0).
void GrabRect(Bitmap* target, int x, int y);
