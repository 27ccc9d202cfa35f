#include "base/res/font.h"
#include "base/res/icon.h"
#include "core/text.h"
#include "res_fixture.h"

namespace {

TEST(GlyphOf, MapsCodePage1251ToTheGlyphSet) {
  struct Case {
    uint8_t byte;
    int glyph;
  } cases[] = {
      {' ', 0},   {'A', 33},  {0x7F, 95}, {'\t', 95}, {0x00, 95}, {0xA8, 128} /* Ё */,
      {0xB8, 161} /* ё */,    {0xC0, 96} /* А */,     {0xDF, 127} /* Я */,
      {0xE0, 129} /* а */,    {0xE6, 135} /* ж */,    {0xFF, 160} /* я */,
      {0x80, 95}, {0xA9, 95}, {0xBF, 95}, {0xAB, 162} /* « */, {0xBB, 163} /* » */,
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphOf(c.byte), c.glyph) << int(c.byte);
  EXPECT_EQ(GlyphOf(static_cast<uint8_t>("Ё"_cp[0])), 128);
  EXPECT_EQ(GlyphOf(static_cast<uint8_t>("ж"_cp[0])), 135);
}

// Glyphs 4 wide (advance 5) and 6 high, full ink; the space 2 wide (advance 3).
class FontTest : public ResFixture {
 protected:
  void SetUp() override {
    ResFixture::SetUp();
    std::vector<archive::Sprite> glyphs;
    for (int g = 0; g < 162; ++g) glyphs.push_back({0, 0, g == 0 ? Solid(2, 6, 0) : Solid(4, 6, 1)});
    archive::Writer w;
    w.Add("glyphs.icn", archive::EncodeIcn(glyphs, 0, archive::IcnMode::Colour));
    w.Add("test.fnt", archive::EncodeFont(8, 1, "glyphs.icn"));
    Open(w);
    font = resources->GetFont("test.fnt");
  }
  void TearDown() override {
    resources->Release(font);
    ResFixture::TearDown();
  }
  // Leftmost inked column in row y, or -1.
  int FirstInk(int y) const {
    for (int x = 0; x < 640; ++x)
      if (Px(x, y)) return x;
    return -1;
  }
  int InkCount() const { return static_cast<int>(640 * 480 - std::count(screen->pixels, screen->pixels + 640 * 480, 0)); }
  Font* font = nullptr;
};

// The test set has the 162 glyphs before « and »: those two take glyph 95's place and width.
TEST_F(FontTest, ASetWithoutTheQuotesShowsTheMissingGlyph) {
  EXPECT_EQ(font->GlyphIn(0xAB), kMissingGlyph);
  EXPECT_EQ(font->GlyphIn(0xBB), kMissingGlyph);
  EXPECT_EQ(font->GlyphIn(0xB8), 161);
  EXPECT_EQ(font->TextWidth("\xAB\xBB"), 10);
}

TEST_F(FontTest, DrawTextAdvancesByWidthPlusOneAndSkipsSpaces) {
  EXPECT_EQ(font->TextWidth(""), 0);
  EXPECT_EQ(font->TextWidth(" "), 3);
  EXPECT_EQ(font->TextWidth("ab c"), 5 + 5 + 3 + 5);
  font->DrawText("a b", 10, 20, 64);
  // glyph offset 1: row 21 is the glyphs' top row
  EXPECT_EQ(Px(10, 20), 0);
  EXPECT_EQ(Px(10, 21), ColourMap[64]);
  EXPECT_EQ(Px(13, 21), ColourMap[64]);
  EXPECT_EQ(Px(14, 21), 0);
  EXPECT_EQ(Px(15, 21), 0);  // the space is not drawn
  EXPECT_EQ(Px(18, 21), ColourMap[64]);
  EXPECT_EQ(InkCount(), 2 * 4 * 6);
}

TEST_F(FontTest, LineBreaking) {
  struct Case {
    const char* what;
    const char* text;
    int box;
    int lines;
  } cases[] = {
      {"empty", "", 100, 0},
      {"fits", "aa bb", 100, 1},
      {"exactly as wide as the box", "aa bb", 23, 1},  // 10 + 3 + 10
      {"third word goes down", "aa bb cc", 30, 2},
      {"line feed in a wide box", "aa\nbb", 600, 2},
      {"trailing line feed adds nothing", "aa\n", 600, 1},
      {"blank line between", "aa\n\nbb", 600, 3},
      {"a word wider than the box breaks", "aaaaaaaa", 20, 2},  // 4 fit in 20, then 4
      {"a glyph wider than the box still moves on", "aaa", 3, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(font->CountLines(c.text, c.box), c.lines) << c.what;
}

TEST_F(FontTest, WrappedTextIsPlacedByAlignment) {
  // "aa bb" is 23 wide; "cc" 10.
  font->DrawTextWrapped("aa bb cc", 100, 50, 30, 100, 1, ALIGN_LEFT);
  EXPECT_EQ(FirstInk(51), 100);
  EXPECT_EQ(FirstInk(59), 100);  // second line 8 lower
  EXPECT_EQ(InkCount(), 6 * 4 * 6);

  struct Case {
    int alignment;
    int box;
    int first;  // first inked column of "aa" (10 wide)
  } cases[] = {
      {ALIGN_CENTRE, 13, 101},  // 3 narrower than the box: 1 pixel in
      {ALIGN_CENTRE, 14, 102},
      {ALIGN_RIGHT, 30, 120},
      {7, 30, 100},  // unknown alignment: left
  };
  for (const Case& c : cases) {
    std::fill(screen->pixels, screen->pixels + 640 * 480, uint8_t{0});
    font->DrawTextWrapped("aa", 100, 50, c.box, 8, 1, c.alignment);
    EXPECT_EQ(FirstInk(51), c.first) << c.alignment << " " << c.box;
  }
}

TEST_F(FontTest, OnlyWholeLinesFitTheBox) {
  font->DrawTextWrapped("aa bb cc", 0, 0, 30, 15, 1, ALIGN_LEFT);  // room for one line of 8
  EXPECT_EQ(InkCount(), 4 * 4 * 6);
  std::fill(screen->pixels, screen->pixels + 640 * 480, uint8_t{0});
  font->DrawTextWrapped("aa", 0, 0, 30, 7, 1, ALIGN_LEFT);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(FontTest, AWordWiderThanTheBoxBreaksAtTheLastCharacterThatFits) {
  font->DrawTextWrapped("aaaaaa", 0, 0, 20, 100, 1, ALIGN_LEFT);
  // 4 glyphs (20 wide) on the first line, 2 on the second
  EXPECT_EQ(Px(18, 1), ColourMap[1]);
  EXPECT_EQ(Px(20, 1), 0);
  EXPECT_EQ(Px(5, 9), ColourMap[1]);
  EXPECT_EQ(Px(10, 9), 0);
}

}  // namespace
