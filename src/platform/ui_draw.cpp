/*
 * Draws text, filled boxes and bevels into an ARGB canvas and lays that canvas over a finished
 * picture. Text and bevels go through Canvas::Fill, which clips to the canvas, so they may lie
 * partly outside it. Pixels nothing was drawn on keep alpha 0 after a resize, and there the
 * picture shows through.
 */
#include <algorithm>
#include <cstddef>

#include "platform/ui_font.h"

namespace platform {

void Canvas::Resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

// Canvas and picture share one origin, and the rectangle is clipped to the canvas only, so the
// picture must be at least as large as the clipped part. The stride counts pixels, not bytes.
void LayOver(const Canvas& canvas, uint32_t* picture, int stride, int x, int y, int w, int h) {
  const int x0 = std::clamp(x, 0, canvas.width), x1 = std::clamp(x + w, 0, canvas.width);
  const int y0 = std::clamp(y, 0, canvas.height), y1 = std::clamp(y + h, 0, canvas.height);
  for (int row = y0; row < y1; ++row) {
    const uint32_t* from = canvas.pixels.data() + static_cast<size_t>(row) * canvas.width;
    uint32_t* to = picture + static_cast<std::ptrdiff_t>(row) * stride;
    for (int col = x0; col < x1; ++col) {
      const uint32_t c = from[col], a = c >> 24;
      if (a == 0) continue;
      if (a == 255) {
        to[col] = c;
        continue;
      }
      // Channel by channel: a packed division would carry one channel's remainder into the next.
      const uint32_t under = to[col];
      uint32_t mixed = 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t top = (c >> shift) & 0xFF, bottom = (under >> shift) & 0xFF;
        // Adding 127 rounds to nearest: top 200 over bottom 100 at alpha 128 gives 38427 / 255 =
        // 150.
        mixed |= ((top * a + bottom * (255 - a) + 127) / 255) << shift;
      }
      to[col] = mixed;
    }
  }
}

void Canvas::Clear(uint32_t argb) { std::fill(pixels.begin(), pixels.end(), argb); }

void Canvas::Fill(int x, int y, int w, int h, uint32_t argb) {
  // Clamping both edges keeps just the visible part: x = -3 with w = 5 fills columns 0 and 1.
  const int x0 = std::clamp(x, 0, width), x1 = std::clamp(x + w, 0, width);
  const int y0 = std::clamp(y, 0, height), y1 = std::clamp(y + h, 0, height);
  for (int row = y0; row < y1; ++row)
    std::fill(pixels.begin() + row * width + x0, pixels.begin() + row * width + x1, argb);
}

uint32_t Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<size_t>(y) * width + x];
}

unsigned char LowerCp1251(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 32);
  if (c == 0xA8) return 0xB8;  // Ё
  return c;
}

// Finds the letter after the first single ampersand, in lower case: "A && E&xit" gives 'x'.
// Without one, or with only a trailing ampersand, the result is 0.
unsigned char Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return LowerCp1251(static_cast<unsigned char>(text[i + 1]));
  }
  return 0;
}

// Must count cells as DrawUiText advances: "&File" is 4 wide, "A&&B" 3, and a trailing ampersand
// counts as a character.
int UiTextWidth(const std::string& text, int scale) {
  int n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    ++n;
  }
  return n * kUiGlyphWidth * scale;
}

int DrawUiText(Canvas& canvas, const std::string& text, int x, int y, uint32_t argb, int scale,
               bool underline) {
  const int x0 = x;
  bool underlineNext = false;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '&' && i + 1 < text.size()) {
      c = static_cast<unsigned char>(text[++i]);
      underlineNext = c != '&';
    }
    // The top bit of a row is its leftmost pixel; each set bit becomes a square of scale by scale.
    const unsigned char* rows = UiGlyph(c);
    for (int r = 0; r < kUiGlyphHeight; ++r)
      for (int b = 0; b < kUiGlyphWidth; ++b)
        if (rows[r] & (0x80 >> b)) canvas.Fill(x + b * scale, y + r * scale, scale, scale, argb);
    if (underlineNext && underline) canvas.Fill(x, y + 13 * scale, kUiGlyphWidth * scale, scale, argb);
    underlineNext = false;
    x += kUiGlyphWidth * scale;
  }
  return x - x0;
}

// The dark edges are drawn last, so they own the bottom-left and top-right corners.
void DrawBevel(Canvas& canvas, int x, int y, int w, int h, int s, bool raised) {
  const uint32_t light = raised ? kHighlight : kShadow;
  const uint32_t dark = raised ? kDarkShadow : kHighlight;
  canvas.Fill(x, y, w, s, light);
  canvas.Fill(x, y, s, h, light);
  canvas.Fill(x, y + h - s, w, s, dark);
  canvas.Fill(x + w - s, y, s, h, dark);
  if (raised && w > 4 * s && h > 4 * s) {
    canvas.Fill(x + s, y + h - 2 * s, w - 2 * s, s, kShadow);
    canvas.Fill(x + w - 2 * s, y + s, s, h - 2 * s, kShadow);
  }
}

}  // namespace platform
