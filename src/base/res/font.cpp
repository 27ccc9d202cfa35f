/*
 * Turns byte strings into rows of glyph sprites. A byte becomes a glyph number in GlyphOf, is
 * limited to the font's own set in GlyphIn, and moves the pen by the glyph's width plus 1, the
 * same step in measuring and in drawing. Counting and drawing of wrapped text share BreakLines, so
 * both split a text at the same places. The glyph set is a counted resource taken in the
 * constructor and given back in the destructor.
 */
#include "base/res/font.h"

#include <algorithm>
#include <cstring>

#include "base/res/icon.h"
#include "base/res/res_mgr.h"

int GlyphOf(uint8_t b) {
  int k;
  // k is a position counted from 32. 0xC0 gives 0x80 and so glyph 96, 0xE0 gives 0xA1 and so glyph
  // 129. The test for 0xE0 must stand before the one for 0xC0, which would take those bytes too.
  if (b < 0x20) k = 0x7F;
  else if (b < 0x80) k = b;
  else if (b == 0xA8) k = 0xA0;  // Ё
  else if (b == 0xB8) k = 0xC1;  // ё
  else if (b == 0xAB) k = 0xC2;  // «, beyond the set of 162: a set without it shows glyph 95
  else if (b == 0xBB) k = 0xC3;  // »
  else if (b >= 0xE0) k = b - 0x3F;
  else if (b >= 0xC0) k = b - 0x40;
  else k = 0x7F;
  return k - 32;
}

Font::Font(ResMgr& resources, int16_t fileId, const char* /*name*/)
    : Resource(RES_FONT, 1, fileId), resources_(&resources) {
  std::vector<uint8_t> entry = resources.ReadEntry(static_cast<uint16_t>(fileId));
  if (entry.size() < 5) resources.EntryDamaged("a font needs its heights and a glyph set name");
  lineHeight = static_cast<int16_t>(entry[0] | entry[1] << 8);
  glyphOffset = static_cast<int16_t>(entry[2] | entry[3] << 8);
  char setName[13] = {};
  std::memcpy(setName, entry.data() + 4, std::min<size_t>(12, entry.size() - 4));
  if (!setName[0]) resources.EntryDamaged("its glyph set name is empty");
  // The checks above must come before this call: loading the set replaces the entry name that
  // EntryDamaged reports.
  icon = resources.GetIcon(setName);
}

Font::~Font() { resources_->Release(icon); }

int Font::GlyphIn(uint8_t byte) const {
  const int g = GlyphOf(byte);
  return g < icon->Count() ? g : kMissingGlyph;
}

int Font::Advance(uint8_t byte) const { return icon->Record(GlyphIn(byte)).width + 1; }

int16_t Font::TextWidth(const char* text) const {
  int sum = 0;
  if (text)
    for (const char* p = text; *p; ++p) sum += Advance(static_cast<uint8_t>(*p));
  return static_cast<int16_t>(sum);
}

void Font::DrawRun(const char* text, int length, int x, int y, int colour) const {
  int pen = x;
  for (int i = 0; i < length; ++i) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    int g = GlyphIn(b);
    // Glyph 0 is the space: nothing is drawn, but the pen still moves.
    if (g != 0)
      DrawIconInColour(icon, static_cast<int16_t>(pen), static_cast<int16_t>(y + glyphOffset), g,
                       colour, false);
    pen += icon->Record(g).width + 1;
  }
}

namespace {
TextDrawnHook gTextDrawn;
}

void SetTextDrawnHook(TextDrawnHook hook) { gTextDrawn = std::move(hook); }

void Font::DrawText(const char* text, int x, int y, int colour) const {
  if (!text) return;
  if (gTextDrawn) gTextDrawn(*this, text, -1, -1);
  DrawRun(text, static_cast<int>(std::strlen(text)), x, y, colour);
}

namespace {

// `end` is exclusive; the space or line feed that ended the line is counted in neither `end` nor
// `width`.
struct Line {
  int start, end, width;
};

// The shared line breaking: calls `take` for each line until it returns false.
template <class Take>
void BreakLines(const Font& font, const char* t, int w, Take take) {
  const int length = static_cast<int>(std::strlen(t));
  int lineStart = 0;
  while (lineStart < length) {
    int i = lineStart, sum = 0;
    while (t[i] && t[i] != '\n' && sum <= w) sum += font.Advance(static_cast<uint8_t>(t[i++]));
    Line line{lineStart, i, sum};
    // Steps over a line feed. A text that ends with one therefore gets no empty last line, while
    // two in a row make an empty line between them.
    int next = i + (t[i] ? 1 : 0);
    if (sum > w) {
      int last = i - 1;  // the byte that made the line too wide
      // Walks back to the last space, taking off widths on the way. With advances of 10 and a box
      // of 35, "AB CD" stops at C with sum 40; the line becomes "AB", 20 wide, and the next starts
      // at C.
      int k = last, width = sum;
      while (k >= lineStart && t[k] != ' ') width -= font.Advance(static_cast<uint8_t>(t[k--]));
      if (k >= lineStart) {
        line = Line{lineStart, k, width - font.Advance(' ')};
        next = k + 1;
      } else {
        // One word wider than the box: break it before the byte that did not fit, keeping at
        // least one byte on the line so the walk moves on.
        int end = lineStart + 1, kept = sum;  // a lone first byte is exactly sum wide
        if (last > lineStart) {
          end = last;
          kept = sum - font.Advance(static_cast<uint8_t>(t[last]));
        }
        line = Line{lineStart, end, kept};
        next = end;
      }
    }
    if (!take(line)) return;
    lineStart = next;
  }
}

}  // namespace

int Font::CountLines(const char* text, int boxWidth) const {
  if (!text) return 0;
  int lines = 0;
  BreakLines(*this, text, boxWidth, [&](const Line&) {
    ++lines;
    return true;
  });
  return lines;
}

void Font::DrawTextWrapped(const char* text, int x, int y, int boxWidth, int boxHeight, int colour,
                           int alignment) const {
  if (!text) return;
  if (gTextDrawn) gTextDrawn(*this, text, boxWidth, boxHeight);
  int lineTop = 0;
  BreakLines(*this, text, boxWidth, [&](const Line& line) {
    if (lineTop + lineHeight > boxHeight) return false;
    int offset = 0;
    if (alignment == ALIGN_CENTRE) offset = (boxWidth - line.width) / 2;
    else if (alignment == ALIGN_RIGHT) offset = boxWidth - line.width;
    DrawRun(text + line.start, line.end - line.start, x + offset, y + lineTop, colour);
    lineTop += lineHeight;
    return true;
  });
}
