// The small built-in drawing kit of the backend's own chrome (menu bar, About box): an 8 x 16
// bitmap font for code page 1251 and a few primitives on an ARGB canvas. The program's pictures
// never use it; they come from the archive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The 16 rows of a character's glyph (top bit leftmost); '?' for a character without one.
const unsigned char* UiGlyph(unsigned char byte);

constexpr int kUiGlyphWidth = 8;
constexpr int kUiGlyphHeight = 16;

// An ARGB picture; drawing is clipped to it.
struct Canvas {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  void Resize(int w, int h);
  void Clear(uint32_t argb = 0);
  void Fill(int x, int y, int w, int h, uint32_t argb);
  uint32_t At(int x, int y) const;
};

// Lays the canvas's pixels over a picture of the same size (rows `stride` pixels apart) within the
// rectangle x, y, w, h: by their alpha, transparent ones leaving the picture as it is. The result is
// opaque.
void LayOver(const Canvas& canvas, uint32_t* picture, int stride, int x, int y, int w, int h);

// Text with '&' before the underlined letter ("&&" is a plain '&'). `scale` repeats every glyph
// pixel; returns the width drawn.
int DrawUiText(Canvas& canvas, const std::string& cp1251, int x, int y, uint32_t argb, int scale,
               bool underline);
int UiTextWidth(const std::string& cp1251, int scale);
// The letter after '&' in lower case (code page 1251), 0 when there is none.
unsigned char Mnemonic(const std::string& cp1251);
unsigned char LowerCp1251(unsigned char c);

// A raised or sunken frame one pixel per `scale` wide in the classic desktop colours.
void DrawBevel(Canvas& canvas, int x, int y, int w, int h, int scale, bool raised);

// Colours of the chrome.
constexpr uint32_t kFace = 0xFFD4D0C8u;
constexpr uint32_t kHighlight = 0xFFFFFFFFu;
constexpr uint32_t kShadow = 0xFF808080u;
constexpr uint32_t kDarkShadow = 0xFF404040u;
constexpr uint32_t kText = 0xFF000000u;
constexpr uint32_t kSelection = 0xFF0A246Au;
constexpr uint32_t kSelectedText = 0xFFFFFFFFu;

}  // namespace platform
