// The editor's two bitmap fonts, rasterised from a Cyrillic bitmap face with FreeType.
//
// A font is 162 glyphs in the program's order: 0..95 the characters 0x20..0x7F (95 also stands for
// every character without a glyph), 96..127 А..Я, 128 Ё, 129..160 а..я, 161 ё. Each glyph is
// trimmed to its ink for a proportional look; the program advances the pen by a glyph's width + 1.
//
//     BitmapFont big = BitmapFont::Rasterise(terminusPath, 16, 16);
//     big.Draw(img, 4, 2, "Отмена"_cp, pal::kGold[6]);   // text in code page 1251
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/res/archive_writer.h"
#include "image.h"

namespace datagen {

inline constexpr int kGlyphCount = 164;

// Glyph index of a code page 1251 byte, the same mapping the program uses.
int GlyphIndexOf(unsigned char b);
// The code page 1251 byte a glyph stands for (glyph 95 stands for 0x7F).
unsigned char CharOfGlyph(int glyph);

class BitmapFont {
 public:
  // The strike of `pixelSize` pixels of the face at `path`; `lineHeight` is the distance between
  // wrapped lines. Throws std::runtime_error naming the file when the face or size is missing, or
  // naming the character when the face has no glyph for it.
  static BitmapFont Rasterise(const std::string& path, int pixelSize, int lineHeight);

  int LineHeight() const { return lineHeight_; }
  // Height of the ink from the top of a line to the baseline (capitals and digits stand on it).
  int Ascent() const { return ascent_; }

  // The glyph's sprite: its picture (ink = 1) and the offset of its top-left from the pen position.
  const archive::Sprite& Glyph(int index) const { return glyphs_.at(static_cast<size_t>(index)); }
  const std::vector<archive::Sprite>& Glyphs() const { return glyphs_; }

  int TextWidth(std::string_view cp1251) const;
  // Draws one line with the top of the line at y, as the program's DrawText does.
  void Draw(Image& dst, int x, int y, std::string_view cp1251, uint8_t colour) const;
  // Centred in the box (x, y, w, h), by ink width and line height.
  void DrawCentred(Image& dst, int x, int y, int w, int h, std::string_view cp1251,
                   uint8_t colour) const;

 private:
  int lineHeight_ = 0, ascent_ = 0;
  std::vector<archive::Sprite> glyphs_;
};

}  // namespace datagen
