/*
 * Copies, fills and darkens rectangles of 8-bit pictures stored row after row with no padding, and
 * brings the results to the screen. The drawing operations clip first, then step through the rows
 * by the picture's width, and do nothing when no part is left. PresentRect joins drawing and
 * showing: it copies into gFrameBuffer and then has ShowFrameRect display that area, while
 * GrabRect copies the other way.
 */
#include "base/frame_buffer.h"

#include <algorithm>
#include <cstring>

#include "base/display.h"

Bitmap* gFrameBuffer = nullptr;

namespace {

// Clips a rectangle given in one picture's coordinates to 0..limit on one axis, moving the other
// picture's coordinate along. False when nothing is left.
bool ClipAxis(int& a, int limitA, int& b, int limitB, int& length) {
  // With a = -3, b = 10 and length 8, three cells are dropped: a = 0, b = 13, length 5. Both
  // starts must be settled before the length is limited, since the second step can still move a.
  if (a < 0) { length += a; b -= a; a = 0; }
  if (b < 0) { length += b; a -= b; b = 0; }
  length = std::min({length, limitA - a, limitB - b});
  return length > 0;
}

// The part of (x, y, w, h) inside the target; false when nothing is.
bool ClipToTarget(const Bitmap* target, int& x, int& y, int& w, int& h) {
  // A rectangle that is too wide is refused outright, one that is too tall is only clipped. The
  // steps below can make w or h negative, which the last test catches.
  if (!target || !target->pixels || w <= 0 || h <= 0 || w > target->width) return false;
  if (x < 0) { w += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  w = std::min(w, target->width - x);
  h = std::min(h, target->height - y);
  return w > 0 && h > 0;
}

}  // namespace

// Most colours step five places along their ramp and stop at its darkest entry; the cycling
// colours map to fixed colours so a shaded area does not shimmer.
const uint8_t ShadeTable[256] = {
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   10,  16,  17,  18,  19,  20,
    21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  31,  31,  31,  31,  31,
    37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,
    53,  53,  53,  53,  53,  53,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,
    69,  70,  71,  72,  73,  74,  75,  76,  77,  77,  77,  77,  77,  77,  83,  84,
    85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100,
    101, 101, 101, 101, 101, 101, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
    117, 118, 119, 120, 121, 122, 123, 124, 125, 125, 125, 125, 125, 125, 131, 132,
    133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148,
    149, 149, 149, 149, 149, 149, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164,
    165, 166, 167, 168, 169, 170, 171, 172, 173, 173, 173, 173, 173, 173, 179, 180,
    181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196,
    197, 197, 197, 197, 197, 197, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212,
    213, 213, 213, 213, 213, 213, 188, 191, 192, 195, 113, 117, 121, 125, 227, 228,
    229, 229, 229, 229, 229, 229, 71,  72,  73,  74,  75,  63,  66,  61,  69,  73,
    77,  244, 244, 244, 244, 245, 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
};

void CopyRect(const Bitmap* source, int sx, int sy, int w, int h, Bitmap* target, int tx, int ty) {
  if (!source || !target || !source->pixels || !target->pixels) return;
  if (w <= 0 || h <= 0 || w > source->width || w > target->width) return;
  if (!ClipAxis(sx, source->width, tx, target->width, w)) return;
  if (!ClipAxis(sy, source->height, ty, target->height, h)) return;
  // Formed only after both axes are clipped, so both pointers start inside their pictures. Source
  // and target rows must not overlap, because memcpy does not allow it.
  const uint8_t* from = source->pixels + static_cast<size_t>(sy) * source->width + sx;
  uint8_t* to = target->pixels + static_cast<size_t>(ty) * target->width + tx;
  for (int row = 0; row < h; ++row) {
    std::memcpy(to, from, static_cast<size_t>(w));
    from += source->width;
    to += target->width;
  }
}

void FillRect(Bitmap* target, int x, int y, int w, int h, uint8_t colour) {
  if (!ClipToTarget(target, x, y, w, h)) return;
  uint8_t* to = target->pixels + static_cast<size_t>(y) * target->width + x;
  for (int row = 0; row < h; ++row, to += target->width) std::memset(to, colour, static_cast<size_t>(w));
}

void ShadeRect(Bitmap* target, int x, int y, int w, int h) {
  if (!ClipToTarget(target, x, y, w, h)) return;
  uint8_t* to = target->pixels + static_cast<size_t>(y) * target->width + x;
  // The table is applied in place, so shading the same area again darkens it further: 32 becomes
  // 37, then 42.
  for (int row = 0; row < h; ++row, to += target->width)
    for (int i = 0; i < w; ++i) to[i] = ShadeTable[to[i]];
}

void PresentRect(const Bitmap* source, int sx, int sy, int w, int h, int fx, int fy) {
  if (!source) return;
  // When the source is the frame buffer itself, sx and sy are ignored and the area at (fx, fy) is
  // shown as it stands.
  if (source != gFrameBuffer) CopyRect(source, sx, sy, w, h, gFrameBuffer, fx, fy);
  ShowFrameRect(fx, fy, w, h);
}

void PresentBitmap(const Bitmap* bitmap) {
  if (!bitmap) return;
  PresentRect(bitmap, 0, 0, bitmap->width, bitmap->height, 0, 0);
}

void GrabRect(Bitmap* target, int x, int y) {
  if (!target) return;
  // Where the rectangle reaches past the frame buffer, the matching target pixels keep their old
  // values.
  CopyRect(gFrameBuffer, x, y, target->width, target->height, target, 0, 0);
}
