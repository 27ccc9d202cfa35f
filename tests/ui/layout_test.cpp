// Reading layout entries: every record type, unknown type words, and damaged entries that must be
// refused with a message naming the entry instead of being read past their end.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/ui/layout.h"
#include "core/text.h"
#include "ui_fixture.h"

namespace {

using uitest::LayoutBytes;

// Feeds layout entries built in memory to ui::ParseLayout and checks the records or the refusal it
// gives. LayoutBytes gathers an entry by chained calls and End() closes it with the end word; this
// helper then parses it under the fixed name dlg.bin, which the refusal test looks for in the
// error. The accepted entries are checked field by field, in the order their records were written.
bool Parse(const archive::Bytes& b, ui::Layout& out, std::string& error) {
  return ui::ParseLayout(b.data(), b.size(), "dlg.bin", out, error);
}

TEST(LayoutReader, ReadsEveryRecordTypeInOrder) {
  LayoutBytes l(300, 200, 2);
  l.Word(1).Words({1, 2, 3, 4, 11, 0x400, 0x1FF});            // picture, fill colour (low byte)
  // Bit 0x800 in the last word announces a bitmap name behind the record; the picture above lacks
  // the bit and has no name.
  l.Word(1).Words({5, 6, 7, 8, 12, 0x800}).Name("pic.bmp");   // picture with bitmap
  l.Word(2).Words({9, 10, 20, 10}).Name("buttons.icn").Words({0, 1, 1, 28, 13, 0x2000});
  // The fifth word is the length of the text, 5 for "Hello". Of the colour word 0x107 only the low
  // byte counts, giving 7.
  l.Word(8).Words({0, 0, 50, 16, 5}).Text("Hello").Name("bigfont.fnt").Words({0x107, 2, 14, 0x200});
  l.Word(16).Words({3, 3, 8, 8}).Name("buttons.icn").Words({4, 0x101, 15, 0x80, 0x233});
  // The next type word follows at once, so a reader that skipped a payload here would lose its
  // place and misread the 32.
  l.Word(999);                                                // unknown: nothing more is read for it
  l.Word(32).Words({0, 0, 10, 10, 16, 7});
  l.Word(64).Words({1, 1, 9, 9, 17, 8});
  l.Edit(256, 10, 20, 100, 12, 4, "ab", 18);
  l.TextBox(30, 40, 120, 48, 6, 3, 19);
  l.Edit(514, 50, 60, 70, 12, 3, "xyz", 20);
  ui::Layout out;
  std::string error;
  ASSERT_TRUE(Parse(l.End(), out, error)) << error;

  EXPECT_EQ(out.width, 300);
  EXPECT_EQ(out.height, 200);
  EXPECT_EQ(out.flags, 2);
  // Eleven type words went in and the unknown one leaves no widget. The assertion also guards the
  // indexing below.
  ASSERT_EQ(out.widgets.size(), 10u);
  const auto& w = out.widgets;
  EXPECT_EQ(w[0].type, ui::LT_PICTURE);
  EXPECT_EQ(w[0].colour, 0xFF);
  EXPECT_EQ(w[1].resourceName, "pic.bmp");
  EXPECT_EQ(w[2].type, ui::LT_BUTTON);
  EXPECT_EQ(w[2].resourceName, "buttons.icn");
  EXPECT_EQ(w[2].pressedSprite, 1);
  EXPECT_EQ(w[2].closesWindow, 1);
  EXPECT_EQ(w[2].hotKey, 28);
  EXPECT_EQ(w[2].id, 13);
  EXPECT_EQ(w[2].style, 0x2000);
  EXPECT_EQ(w[3].text, "Hello");
  EXPECT_EQ(w[3].colour, 7);
  EXPECT_EQ(w[3].alignment, 2);
  EXPECT_EQ(w[3].style, 0x200);
  EXPECT_EQ(w[4].sprite, 4);
  EXPECT_EQ(w[4].mirror, 1);
  EXPECT_EQ(w[4].colour, 0x33);
  EXPECT_EQ(w[5].type, ui::LT_HOT_AREA);
  EXPECT_EQ(w[5].id, 16);
  EXPECT_EQ(w[6].type, ui::LT_SHADE);
  // Edit fields: the area and line count of one-line kinds come from their own rectangle.
  EXPECT_EQ(w[7].kind, 1);
  EXPECT_EQ(w[7].text, "ab");
  EXPECT_EQ(w[7].maxLength, 4);
  EXPECT_EQ(w[7].areaWidth, 100);
  EXPECT_EQ(w[7].maxLines, 1);
  // Type 256 starts empty when edited, so keepText is 0; the text box and type 514 give 1.
  EXPECT_EQ(w[7].keepText, 0);
  EXPECT_EQ(w[7].style, 0x4000);
  EXPECT_EQ(w[7].backgroundSprite, 2);
  EXPECT_EQ(w[8].kind, 2);
  // Unlike the one-line kinds, a text box carries its own line count, the 3 passed to TextBox
  // above.
  EXPECT_EQ(w[8].maxLines, 3);
  EXPECT_EQ(w[8].keepText, 1);
  EXPECT_EQ(w[8].id, 19);
  EXPECT_EQ(w[9].kind, 3);
  EXPECT_EQ(w[9].keepText, 1);
  EXPECT_EQ(w[9].text, "xyz");
}

TEST(LayoutReader, OnlyTheEndWordGivesAnEmptyWindowOfTheSizeRead) {
  ui::Layout out;
  std::string error;
  ASSERT_TRUE(Parse(LayoutBytes(123, 45, 0).End(), out, error));
  EXPECT_EQ(out.width, 123);
  EXPECT_EQ(out.height, 45);
  EXPECT_TRUE(out.widgets.empty());
}

TEST(LayoutReader, RefusesDamagedEntriesWithAMessageNamingThem) {
  struct Case {
    const char* what;
    std::function<archive::Bytes()> make;
  };
  // Takes its own copy of the bytes; drop must not exceed their number, or the subtraction wraps
  // round to a huge size.
  auto cut = [](archive::Bytes b, size_t drop) {
    b.resize(b.size() - drop);
    return b;
  };
  // Dropping 2 bytes removes just the end word and leaves the button whole; dropping 5 also takes
  // 3 bytes of the button, ending in the middle of a word. The lengths 60000 and 65535 would be
  // -5536 and -1 if read as signed 16-bit words, so they test the bounds check for both readings.
  const Case cases[] = {
      {"no end word", [&] { return cut(LayoutBytes(10, 10, 0).Button(0, 0, 1).End(), 2); }},
      {"button cut short", [&] { return cut(LayoutBytes(10, 10, 0).Button(0, 0, 1).End(), 5); }},
      {"header cut short", [] { return archive::Bytes{1, 0, 2}; }},
      {"label text longer than the entry",
       [] { return LayoutBytes(10, 10, 0).Word(8).Words({0, 0, 5, 5, 60000}).Text("abc").End(); }},
      {"edit length longer than the entry",
       [] { return LayoutBytes(10, 10, 0).Word(256).Words({0, 0, 5, 5, 65535}).Text("abc").End(); }},
      {"name without its zero", [] {
         LayoutBytes l(10, 10, 0);
         // The letters stand where the name belongs. The words after them contain zero bytes,
         // which must not be taken for the end of the name.
         l.Word(2).Words({0, 0, 5, 5}).Text("ABCDEFGHIJKLM").Words({0, 1, 0, -1, 1, 0});
         return l.End();
       }},
      {"picture bitmap name past the end", [] {
         // Takes the bytes without End(), so the entry stops after the one letter of the name that
         // 0x800 announces.
         archive::Bytes b = LayoutBytes(10, 10, 0).Word(1).Words({0, 0, 5, 5, 1, 0x800}).bytes;
         b.push_back('a');
         return b;
       }},
  };
  for (const Case& c : cases) {
    ui::Layout out;
    std::string error;
    archive::Bytes bytes = c.make();
    EXPECT_FALSE(Parse(bytes, out, error)) << c.what;
    EXPECT_NE(error.find("dlg.bin"), std::string::npos) << c.what << ": " << text::ToUtf8(error);
    // Holds even where a complete button was read before the damage was met: a refused entry hands
    // out no partial list.
    EXPECT_TRUE(out.widgets.empty()) << c.what;
  }
}

TEST(LayoutReader, EmptyInputIsRefused) {
  ui::Layout out;
  std::string error;
  // Called directly because Parse fixes the name and takes a byte vector; with size 0 the null
  // pointer must not be read.
  EXPECT_FALSE(ui::ParseLayout(nullptr, 0, "none.bin", out, error));
  EXPECT_NE(error.find("none.bin"), std::string::npos);
}

}  // namespace
