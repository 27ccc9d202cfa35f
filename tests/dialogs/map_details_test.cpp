// The map details behind the editing screen's command, and the file prefix rule.
#include <gtest/gtest.h>

#include <cstring>

#include "base/res/font.h"
#include "core/text.h"
#include "dialog_fixture.h"

namespace {

using namespace dialogtest;

// The first four characters of the name are replaced whatever was typed: a character outside the
// set leaves a hyphen in its place, missing ones are filled with hyphens and those past the fourth
// are dropped. So "x-yz9" over "VAAA1234.MAP" gives "x-yz", and "1234.MAP" behind it stays.
TEST(FilePrefix, TakesLettersDigitsCyrillicAndHyphensAndPadsWithHyphens) {
  const struct {
    const char* typed;
    const char* name;
    const char* expected;
  } cases[] = {
      {"a?", "VAAA1234.MAP", "a---1234.MAP"},
      {"", "VAAA1234.MAP", "----1234.MAP"},
      {"AB12", "VAAA1234.MAP", "AB121234.MAP"},
      {"x-yz9", "VAAA1234.MAP", "x-yz1234.MAP"},
      {" b.c", "VAAA1234.MAP", "-b-c1234.MAP"},
      {"\xB8\xA8\xC0\xFF", "VAAA1234.MAP", "\xB8\xA8\xC0\xFF" "1234.MAP"},  // yo, Yo, A, ya
      {"\xB9q", "VAAA1234.MAP", "-q--1234.MAP"},                          // the numero sign
      {"zz", "AB", "zz--"},  // a name shorter than the prefix ends right after it
  };
  for (const auto& c : cases) {
    // Zero-filled, and copied one byte short, so that the name is terminated however long the case
    // is.
    char name[16] = {};
    std::strncpy(name, c.name, sizeof name - 1);
    dialogs::ApplyFilePrefix(name, sizeof name, c.typed);
    EXPECT_STREQ(name, c.expected) << "typed " << c.typed;
  }
}

class MapDetails : public DialogTest {
 protected:
  static void Open(Script& s) {
    Click(s, 520, 391);  // the map details command
    Check(s, [] { ASSERT_EQ(TopName(), "dtlwind.bin"); });
  }
  static void Difficulty(Script& s, int d) { ClickControl(s, 160, 40 + 32 * d, 16, 16); }
  static void Size(Script& s, int z) { ClickControl(s, 440, 40 + 32 * z, 16, 16); }
  // The fields keep their text: rub out what is there, then type.
  static void Replace(Script& s, int x, int y, int w, int h, int rubOut, const char* keys) {
    ClickControl(s, x, y, w, h);
    for (int i = 0; i < rubOut; ++i) Key(s, 14);
    for (const char* k = keys; *k; ++k) Key(s, ScanOf(*k));
    Key(s, 28);
  }
  static void Name(Script& s, int rubOut, const char* keys) { Replace(s, 160, 170, 150, 18, rubOut, keys); }
  static void Description(Script& s, int rubOut, const char* keys) { Replace(s, 160, 196, 336, 74, rubOut, keys); }
  static void Prefix(Script& s, int rubOut, const char* keys) { Replace(s, 160, 276, 64, 18, rubOut, keys); }
  static void Ok(Script& s) { ClickControl(s, 180, 330, 72, 26); }
  static void Cancel(Script& s) { ClickControl(s, 268, 330, 72, 26); }
  bool compared_ = false;
};

TEST_F(MapDetails, ShowsTheMapAndCancelPutsDifficultyNameAndPrefixBack) {
  Script s;
  MapInfo info;
  std::string file;
  // Read in a step, because the editor only starts in Run, after the whole script has been built.
  Check(s, [&] {
    info = Map().info;
    file = Map().fileName;
  });
  Open(s);
  Check(s, [&] {
    EXPECT_EQ(Label(101), "Легкая:\n\nОбычная:\n\nТяжелая:\n\nНепроходимая:"_cp);
    for (int16_t d = 0; d < 4; ++d) EXPECT_EQ(Visible(static_cast<int16_t>(500 + d)), d == info.difficulty);
    for (int16_t z = 0; z < 3; ++z) EXPECT_EQ(Visible(static_cast<int16_t>(600 + z)), z == info.sizeClass);
    EXPECT_EQ(Text(800), MapName(info));
    EXPECT_EQ(Text(801), MapDescription(info));
    EXPECT_EQ(Text(802), file.substr(0, 4));
  });
  Difficulty(s, 3);
  Name(s, 20, "fb");     // Cyrillic "аи" on the Russian layout
  Prefix(s, 4, "1");
  // The dialog is still open here: edits reach the map as they are made, before OK, so Cancel has
  // to put the old values back.
  Check(s, [] {
    EXPECT_EQ(Map().info.difficulty, 3);
    EXPECT_TRUE(Visible(503));
    EXPECT_FALSE(Visible(501));
    for (const auto& slot : Map().info.names) EXPECT_STREQ(slot, "аи"_cp);
    EXPECT_EQ(std::string(Map().fileName, 4), "1---");
    EXPECT_EQ(Text(802), "1---");
  });
  Cancel(s);
  Check(s, [&] {
    EXPECT_TRUE(Map().info == info);
    EXPECT_EQ(std::string(Map().fileName), file);
    EXPECT_EQ(Top(), Editor().GetWindow());
  });
  Run(s);
}

TEST_F(MapDetails, OkKeepsTheChangesAndTextsNeverOutgrowTheirSlots) {
  Script s;
  std::string rest;
  Check(s, [&] { rest = std::string(Map().fileName + 4); });
  Open(s);
  Size(s, 2);
  Name(s, 20, "qwertyuiopasdfghjkl");  // 19 keys; the slot holds 14 characters
  Description(s, 200, "");
  Prefix(s, 4, "");                    // empty: four hyphens
  Key(s, 1);                           // Escape is not handled: the dialog stays
  Check(s, [] { EXPECT_EQ(TopName(), "dtlwind.bin"); });
  Ok(s);
  // The slot's last byte must stay zero as the terminator, even after more keys than fit.
  Check(s, [&] {
    const MapInfo& info = Map().info;
    EXPECT_EQ(info.sizeClass, 2);
    EXPECT_EQ(MapName(info).size(), 14u);
    for (const auto& slot : info.names) EXPECT_EQ(slot[MapInfo::kNameBytes - 1], 0);
    EXPECT_EQ(MapDescription(info), "");
    EXPECT_EQ(std::string(Map().fileName), "----" + rest);
  });
  Run(s);
}

// The description box takes a character only while the text still breaks into its four lines at
// the box's own width, as the box draws it: a first line exactly as wide as the box stays one line,
// then long words of one line each fill the rest; the box keeps exactly what that rule allows.
TEST_F(MapDetails, DescriptionKeepsWhatItsLinesHoldAtTheBoxWidth) {
  Script s;
  Open(s);
  Check(s, [&] {
    auto* box = dynamic_cast<EditWidget*>(Top()->FindWidget(801));
    ASSERT_TRUE(box && box->font);
    const Font& font = *box->font;
    // ш, а (the keys I and F on the Russian layout) and the digit 1, combined into a line of the
    // box's width (few characters, so that the length limit is not what ends the text).
    const char sh = '\xF8', a = '\xE0';
    const int width = box->width, shW = font.TextWidth("\xF8"), aW = font.TextWidth("\xE0"),
              oneW = font.TextWidth("1");
    std::string line;
    for (int first = width / (2 * shW); first > 0 && line.empty(); --first) {
      const int rest = width - first * shW - font.TextWidth(" ");
      for (int p = 0; p * shW <= rest && line.empty(); ++p)
        for (int q = 0; p * shW + q * aW <= rest && line.empty(); ++q)
          if ((rest - p * shW - q * aW) % oneW == 0)
            line = std::string(first, sh) + " " + std::string(p, sh) + std::string(q, a) +
                   std::string((rest - p * shW - q * aW) / oneW, '1');
    }
    ASSERT_EQ(font.TextWidth(line.c_str()), width);
    std::string typed = line;
    for (int word = 0; word < 6; ++word) typed += " " + std::string(21 + word % 2, sh);
    std::string expected;
    for (char c : typed) {
      if (static_cast<int>(expected.size()) >= box->maxLength - 1) break;
      if (font.CountLines((expected + c).c_str(), width) <= box->maxLines) expected += c;
    }
    ASSERT_EQ(font.CountLines(expected.c_str(), width), box->maxLines);
    std::string keys;
    for (char c : typed) keys += c == sh ? 'i' : c == a ? 'f' : c;
    Script t;
    Description(t, 200, keys.c_str());
    Check(t, [expected, this] {
      EXPECT_EQ(Text(801), expected);
      compared_ = true;
    });
    backend.AddSteps(std::move(t));
  });
  Run(s);
  EXPECT_TRUE(compared_);
}

}  // namespace
