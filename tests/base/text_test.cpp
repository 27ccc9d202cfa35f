#include <gtest/gtest.h>

#include <cstring>

#include "core/text.h"

TEST(Text, LiteralsBecomeCodePage1251Bytes) {
  EXPECT_STREQ("\xCE\xCA", "ОК"_cp);
  EXPECT_STREQ("\xA8\xB8", "Ёё"_cp);
  EXPECT_STREQ("A 1\n", "A 1\n"_cp);
  EXPECT_EQ(24u, std::strlen("Вы хотите выйти из игры?"_cp));
}

TEST(Text, Utf8RoundTrip) {
  const char* cp = "Редактор Rededezid №1"_cp;
  EXPECT_EQ("Редактор Rededezid №1", text::ToUtf8(cp));
  EXPECT_EQ(cp, text::FromUtf8(text::ToUtf8(cp)));
  EXPECT_EQ("?", text::FromUtf8("\xE4\xB8\xAD"));  // a character the code page lacks
  EXPECT_EQ("?", text::FromUtf8("\xD0"));          // cut off in the middle
}

// File names come from the system in UTF-8 and are shown in the code page; a name already in the
// code page (one the program made) stays as it is.
TEST(Text, FileNamesAreShownInTheCodePage) {
  const struct {
    const char* name;
    std::string shown;
  } cases[] = {
      {"MAPS/A.MAP", "MAPS/A.MAP"},
      {"MAPS/Карта.MAP", "MAPS/Карта.MAP"_cp},
      {"MAPS/地図.MAP", "MAPS/??.MAP"},
      {"MAPS/Ёж.MAP"_cp, "MAPS/Ёж.MAP"_cp},
      {"MAPS/\xC3\x28.MAP", "MAPS/\xC3\x28.MAP"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::ShownFileName(c.name), c.shown) << c.name;
}
