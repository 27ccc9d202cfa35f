// Bitmap fonts (".fnt"): a line height, a glyph offset and a sprite set of one-colour glyphs, one
// per character of code page 1251; and the text operations on them.
#pragma once

#include <cstdint>
#include <functional>

#include "base/res/resource.h"

class Icon;
class ResMgr;

// The glyph of a code page 1251 byte: 0..95 for space to 0x7F, 96..127 А..Я, 128 Ё, 129..160 а..я,
// 161 ё, and after those 162 « and 163 »; 95 for every character without a glyph.
int GlyphOf(uint8_t byte);
// The glyph that stands for a character without one.
constexpr int kMissingGlyph = 95;

class Font;
// Sees every text as it is drawn, for checks of what the screen shows: DrawText's line (box -1 x -1)
// and DrawTextWrapped's text with its box. Empty: nothing watches.
using TextDrawnHook = std::function<void(const Font& font, const char* text, int boxWidth, int boxHeight)>;
void SetTextDrawnHook(TextDrawnHook hook);

enum TextAlign : int { ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2 };

class Font : public Resource {
 public:
  static constexpr int16_t kType = RES_FONT;

  Font(ResMgr& resources, int16_t fileId, const char* name);
  // Gives back the glyph set (the resource manager skips that while it releases everything).
  ~Font() override;

  // One line from (x, y) in a logical colour.
  void DrawText(const char* text, int x, int y, int colour) const;
  int16_t TextWidth(const char* text) const;
  // Wrapped into the box at spaces and line feeds, whole lines only; alignment 0 left, 1 centred,
  // 2 right (others left). A word wider than the box is broken after its last character that fits.
  void DrawTextWrapped(const char* text, int x, int y, int boxWidth, int boxHeight, int colour,
                       int alignment) const;
  // Lines DrawTextWrapped makes in a box of unlimited height.
  int CountLines(const char* text, int boxWidth) const;

  // Advance of a byte: its glyph's width + 1.
  int Advance(uint8_t byte) const;
  // The glyph of a byte in this font's set: GlyphOf, or glyph 95 where the set has fewer glyphs.
  int GlyphIn(uint8_t byte) const;

  int16_t lineHeight = 0;
  int16_t glyphOffset = 0;
  Icon* icon = nullptr;

 private:
  void DrawRun(const char* text, int length, int x, int y, int colour) const;
  ResMgr* resources_;
};
