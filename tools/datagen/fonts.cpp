/*
 * Turns one bitmap strike of a font face into a table of trimmed one-colour sprites, then measures
 * and draws code page 1251 text with it. Rasterise walks the glyph indices, maps each back to its
 * byte with CharOfGlyph, then to Unicode, and loads that character from the face. Measuring and
 * drawing go the other way, from byte to index with GlyphIndexOf, so the two mappings must change
 * together.
 */
#include "fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace datagen {

// Each branch picks a code that the final subtraction of 32 turns into an index: 0xC0 becomes
// 0x80, glyph 96, and 0xE0 becomes 0xA1, glyph 129. The 0xE0 test must precede the 0xC0 test,
// which would also catch those bytes. Results stay within 0..163; control bytes and unlisted ones
// give 95.
int GlyphIndexOf(unsigned char b) {
  int k;
  if (b < 0x20) k = 0x7F;
  else if (b < 0x80) k = b;
  else if (b == 0xA8) k = 0xA0;
  else if (b == 0xB8) k = 0xC1;
  else if (b == 0xAB) k = 0xC2;
  else if (b == 0xBB) k = 0xC3;
  else if (b >= 0xE0) k = b - 0x3F;
  else if (b >= 0xC0) k = b - 0x40;
  else k = 0x7F;
  return k - 32;
}

unsigned char CharOfGlyph(int g) {
  if (g < 96) return static_cast<unsigned char>(g + 32);
  if (g < 128) return static_cast<unsigned char>(0xC0 + g - 96);
  if (g == 128) return 0xA8;
  if (g < 161) return static_cast<unsigned char>(0xE0 + g - 129);
  if (g == 161) return 0xB8;
  return g == 162 ? 0xAB : 0xBB;
}

namespace {

// Unicode code point of a code page 1251 byte, through iconv as the system knows the code page.
char32_t ToUnicode(unsigned char b) {
  iconv_t cd = iconv_open("UTF-32LE", "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP1251");
  char in[1] = {static_cast<char>(b)};
  unsigned char out[4] = {};
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 1, ol = 4;
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // A byte the code page leaves undefined gives 0, which Rasterise reports as a missing glyph.
  if (r == static_cast<size_t>(-1)) return 0;
  return out[0] | (out[1] << 8) | (out[2] << 16) | (char32_t(out[3]) << 24);
}

struct FtLibrary {
  FT_Library lib = nullptr;
  FtLibrary() {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType cannot start");
  }
  ~FtLibrary() { FT_Done_FreeType(lib); }
};

}  // namespace

BitmapFont BitmapFont::Rasterise(const std::string& path, int pixelSize, int lineHeight) {
  FtLibrary ft;
  FT_Face face = nullptr;
  if (FT_New_Face(ft.lib, path.c_str(), 0, &face))
    throw std::runtime_error("cannot open the font face " + path);
  // Declared after `ft`, so the face is released before the library that owns it, also when an
  // exception leaves the function.
  std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> owner(face, FT_Done_Face);
  int strike = -1;
  for (int i = 0; i < face->num_fixed_sizes; ++i)
    if (face->available_sizes[i].height == pixelSize) strike = i;
  if (strike < 0 || FT_Select_Size(face, strike))
    throw std::runtime_error(path + " has no " + std::to_string(pixelSize) + "-pixel strike");

  BitmapFont font;
  font.lineHeight_ = lineHeight;
  // FreeType gives these metrics in 1/64 pixel, hence the shift by 6.
  const int faceAscent = static_cast<int>(face->size->metrics.ascender >> 6);
  // Lines are lineHeight apart; the face's own line box may be taller or shorter, so the glyphs
  // sit centred in the line with the baseline at the same row for every glyph.
  const int faceHeight = static_cast<int>(face->size->metrics.height >> 6);
  const int top = std::max(0, (lineHeight - faceHeight) / 2);
  font.ascent_ = top + faceAscent;

  font.glyphs_.resize(kGlyphCount);
  for (int g = 0; g < kGlyphCount; ++g) {
    archive::Sprite& s = font.glyphs_[g];
    const unsigned char b = CharOfGlyph(g);
    // A space has no ink and would fail the empty-box check below, so it gets a clear one-row
    // picture; at pixelSize 16 it is 4 wide and advances 5.
    if (g == 0) {  // the space: advance only
      const int w = std::max(2, pixelSize / 4);
      s = {0, 0, {w, 1, std::vector<uint8_t>(static_cast<size_t>(w), 0)}};
      continue;
    }
    // Glyph 95 (0x7F) stands for characters without a glyph: a small hollow box.
    if (g == 95) {
      const int w = std::max(4, pixelSize / 3), h = std::max(5, pixelSize / 2);
      Image box(w, h);
      box.FrameRect(0, 0, w, h, 1);
      s = {0, static_cast<int16_t>(font.ascent_ - h), box.Indexed()};
      continue;
    }
    const char32_t u = ToUnicode(b);
    const FT_UInt index = u ? FT_Get_Char_Index(face, u) : 0;
    if (!index || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO))
      throw std::runtime_error(path + " has no glyph for character 0x" +
                               std::to_string(static_cast<int>(b)) + " (glyph " +
                               std::to_string(g) + ")");
    // Monochrome rows hold eight pixels a byte, leftmost in the high bit: x = 10 reads byte 1 with
    // mask 0x20.
    const FT_Bitmap& bm = face->glyph->bitmap;
    Image ink(static_cast<int>(bm.width), static_cast<int>(bm.rows));
    for (int y = 0; y < ink.H(); ++y)
      for (int x = 0; x < ink.W(); ++x)
        if (bm.buffer[y * bm.pitch + (x >> 3)] & (0x80 >> (x & 7))) ink.Set(x, y, 1);
    const Box box = ink.InkBox();
    if (box.Empty()) throw std::runtime_error(path + " draws nothing for glyph " + std::to_string(g));
    // bitmap_top counts up from the baseline, so ascent 12, bitmap_top 10 and no blank rows give y
    // offset 2. The side bearing is dropped: x offset is 0.
    const int yTop = font.ascent_ - face->glyph->bitmap_top + box.y;
    s = {0, static_cast<int16_t>(yTop), ink.Crop(box.x, box.y, box.w, box.h).Indexed()};
  }
  return font;
}

int BitmapFont::TextWidth(std::string_view text) const {
  int w = 0;
  // Reading as unsigned char keeps Cyrillic bytes at 0x80 and above from turning negative.
  for (unsigned char b : text) w += Glyph(GlyphIndexOf(b)).image.w + 1;
  return w;
}

void BitmapFont::Draw(Image& dst, int x, int y, std::string_view text, uint8_t colour) const {
  int pen = x;
  for (unsigned char b : text) {
    const int g = GlyphIndexOf(b);
    const archive::Sprite& s = Glyph(g);
    if (g != 0) dst.Stamp(Image::FromIndexed(s.image), pen + s.x, y + s.y, colour);
    pen += s.image.w + 1;
  }
}

void BitmapFont::DrawCentred(Image& dst, int x, int y, int w, int h, std::string_view text,
                             uint8_t colour) const {
  // Leaves out the gap after the last glyph: three 5-pixel glyphs measure 18, so 17 is centred.
  const int tw = TextWidth(text) - 1;
  Draw(dst, x + (w - tw) / 2, y + (h - lineHeight_) / 2, text, colour);
}

}  // namespace datagen
