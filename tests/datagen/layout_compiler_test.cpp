// The layout compiler: text layouts become the binary records the window toolkit reads, and a
// mistake in a layout file stops the build with its file and line.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "layout_compiler.h"
#include "layout_reader.h"

namespace {

using datagen::CompileLayout;
using datagen::ReadLayout;

TEST(LayoutCompiler, EveryWidgetKindComesOutAsTheToolkitReadsIt) {
  // Window and comment lines make no widget, so the records number nine and stand in source order.
  const std::string src = R"(# a dialog with one of everything
window 300 200 flags 2
picture 0 0 300 200 bitmap "back.bmp"
picture 10 10 20 20 colour 7 id 5
button 20 150 72 26 set "buttons.icn" normal 38 pressed 39 hotkey 28 id ID_OK style 0x1000
label 20 20 240 40 text "Загрузить:" font "bigfont.fnt" colour 59 align centre id 1 style 0x200
sprite 5 5 16 16 set "escroll.icn" index 3 mirror 1 id 12 style 0x80 colour 190
hotarea 0 0 50 50 id 9
shade 60 60 10 10
edit 30 60 190 20 kind keep max 40 text "abc" font "bigfont.fnt" colour 1 background "scroll.icn" bgindex 6 id 15
edit 30 90 190 60 kind box max 100 font "smalfont.fnt" background "scroll.icn" lines 4 keep 1 id 16
)";
  const datagen::CompiledLayout c = CompileLayout(src, "test.txt");
  const datagen::LayoutRecords r = ReadLayout(c.bytes);
  EXPECT_EQ(r.width, 300);
  EXPECT_EQ(r.height, 200);
  EXPECT_EQ(r.flags, 2);
  ASSERT_EQ(r.widgets.size(), 9u);

  EXPECT_EQ(r.widgets[0].type, 1);
  // Neither picture line gives a style: bitmap brings 0x800 and colour brings 0x400.
  EXPECT_EQ(r.widgets[0].style, 0x800);
  EXPECT_EQ(r.widgets[0].resource, "back.bmp");
  EXPECT_EQ(r.widgets[1].style, 0x400);
  EXPECT_EQ(r.widgets[1].colour, 7);
  EXPECT_EQ(r.widgets[1].id, 5);

  const datagen::LayoutWidget& b = r.widgets[2];
  EXPECT_EQ(b.type, 2);
  EXPECT_EQ(b.resource, "buttons.icn");
  EXPECT_EQ(b.index, 38);
  EXPECT_EQ(b.pressed, 39);
  EXPECT_EQ(b.hotkey, 28);
  // The symbolic ID_OK comes out as a number, while the other lines give their ids directly.
  EXPECT_EQ(b.id, 30722);
  EXPECT_EQ(b.style, 0x1000);

  const datagen::LayoutWidget& l = r.widgets[3];
  EXPECT_EQ(l.type, 8);
  EXPECT_EQ(l.text, "Загрузить:"_cp);  // stored in code page 1251
  EXPECT_EQ(l.colour, 59);
  EXPECT_EQ(l.align, 1);
  EXPECT_EQ(l.style, 0x200);

  const datagen::LayoutWidget& s = r.widgets[4];
  EXPECT_EQ(s.type, 16);
  EXPECT_EQ(s.index, 3);
  EXPECT_EQ(s.mirror, 1);
  EXPECT_EQ(s.style, 0x80);
  EXPECT_EQ(s.colour, 190);

  EXPECT_EQ(r.widgets[5].type, 32);
  EXPECT_EQ(r.widgets[5].id, 9);
  EXPECT_EQ(r.widgets[6].type, 64);
  // A widget without an id field gets -1.
  EXPECT_EQ(r.widgets[6].id, -1);

  const datagen::LayoutWidget& e = r.widgets[7];
  // The kind is folded into the type: keep gives 514 here, box gives 513 below. The background's
  // bgindex lands in index, the same field that holds a button's normal picture. Style 0x4000
  // comes without a style field in the source.
  EXPECT_EQ(e.type, 514);
  EXPECT_EQ(e.maxLength, 40);
  EXPECT_EQ(e.text, "abc");
  EXPECT_EQ(e.background, "scroll.icn");
  EXPECT_EQ(e.index, 6);
  EXPECT_EQ(e.style, 0x4000);
  EXPECT_EQ(r.widgets[8].type, 513);
  EXPECT_EQ(r.widgets[8].lines, 4);

  // Each resource is listed once however many widgets name it: bigfont.fnt and scroll.icn are both
  // used twice above. This set covers bitmaps, sheets and fonts alike.
  EXPECT_EQ(c.resources, (std::set<std::string>{"back.bmp", "buttons.icn", "bigfont.fnt",
                                                "escroll.icn", "scroll.icn", "smalfont.fnt"}));
  EXPECT_TRUE(c.ids.count(30722) && c.ids.count(15) && c.ids.count(9));
}

TEST(LayoutCompiler, MistakesNameTheFileAndLine) {
  const std::string head = "window 100 100\n";
  // Each body breaks one rule. The hotarea at 95 is 10 wide and ends at 105, past the window's
  // 100; id 70000 is above 65535; "abcd" has four characters where max allows three. The label
  // with an unclosed quote is checked for its place alone, since the text after that quote can be
  // read in more than one way.
  const struct {
    std::string body;
    std::string expected;
  } cases[] = {
      {"frame 0 0 10 10\n", "x.txt:2: unknown widget 'frame'"},
      {"button 0 0 10 10 set \"b.icn\" normal 1\n", "x.txt:2: field 'pressed' is missing"},
      {"hotarea 0 0 10 10 colour 3\n", "x.txt:2: unknown field 'colour'"},
      {"hotarea 95 0 10 10\n", "x.txt:2: hotarea does not lie inside the window"},
      {"\n\nsprite 0 0 8 8 set \"a-very-long-name.icn\" index 0\n", "x.txt:4: set"},
      {"label 0 0 50 20 text \"中\" font \"bigfont.fnt\"\n", "outside code page 1251"},
      {"label 0 0 50 20 text \"open font \"bigfont.fnt\"\n", "x.txt:2:"},
      {"hotarea 0 0 10 10 id 70000\n", "does not fit 16 bits"},
      {"edit 0 0 50 20 max 3 text \"abcd\" font \"f.fnt\" background \"b.icn\"\n", "x.txt:2: edit needs max"},
      {"window 50 50\n", "x.txt:2: a layout has one window line"},
  };
  for (const auto& c : cases) {
    try {
      CompileLayout(head + c.body, "x.txt");
      ADD_FAILURE() << "accepted: " << c.body;
    } catch (const std::runtime_error& e) {
      // A part of the message is enough, so a case may pin the place, the reason or both. Another
      // exception type is not caught here and fails the test.
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
          << c.body << " gave: " << e.what();
    }
  }
  // A widget can't come before the window line, and a file with comments alone is refused as well.
  EXPECT_THROW(CompileLayout("hotarea 0 0 1 1\n", "x.txt"), std::runtime_error);  // no window line
  EXPECT_THROW(CompileLayout("# nothing\n", "x.txt"), std::runtime_error);
}

}  // namespace
