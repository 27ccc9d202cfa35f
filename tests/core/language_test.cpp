// The interface language: the catalogue read from a .mo file, texts translated where shown and
// put together from pieces, and the language of a first start read from the locale variables.
#include "core/language.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/text.h"

namespace {

// A .mo file as msgfmt writes it (little-endian), of the given pairs, sorted as msgfmt sorts them.
std::vector<uint8_t> Mo(const std::map<std::string, std::string>& pairs) {
  // A 28-byte header comes first, then two tables with 8 bytes per entry, originals before
  // translations, and the strings last. For two pairs the tables start at 28 and 44 and the
  // strings at 60.
  std::vector<uint8_t> out(28 + 16 * pairs.size());
  // Writes the low byte first whatever the host's byte order; the four bytes must already exist in
  // the buffer.
  auto put = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
  };
  // The header fields not set here stay zero from the vector's construction, so the file declares
  // revision 0 and no hash table.
  put(0, 0x950412de);
  put(8, static_cast<uint32_t>(pairs.size()));
  put(12, 28);
  put(16, static_cast<uint32_t>(28 + 8 * pairs.size()));
  size_t i = 0;
  // Pairs each string with the position of its table entry, so one loop can fill both tables while
  // the text is appended.
  std::vector<std::pair<size_t, std::string>> strings;
  for (const auto& [k, v] : pairs) {
    strings.push_back({28 + 8 * i, k});
    strings.push_back({28 + 8 * (pairs.size() + i), v});
    ++i;
  }
  for (const auto& [table, s] : strings) {
    // The length leaves out the closing zero byte, and the offset must be taken before the string
    // is appended.
    put(table, static_cast<uint32_t>(s.size()));
    put(table + 4, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
  }
  return out;
}

class LanguageTest : public testing::Test {
 protected:
  // The language and the catalogue outlive a test, so both are put back for whichever test runs
  // next.
  void TearDown() override {
    lang::Set(lang::Language::kRussian);
    lang::ClearCatalogue();
  }
};

TEST_F(LanguageTest, CatalogueTranslatesOnlyInEnglishAndFallsBackToTheRussian) {
  const std::vector<uint8_t> mo = Mo({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                      {"Выйти", "Quit"},
                                      {"Файл: ", "File: "},
                                      {"Нет", ""}});  // untranslated: no entry
  ASSERT_TRUE(lang::LoadCatalogue(mo.data(), mo.size()));
  EXPECT_EQ(lang::CatalogueSize(), 2u);  // neither the header nor the empty translation
  const char* quit = "Выйти"_cp;
  // Compares pointers, not characters: Tr must hand back its own argument, not an equal copy. The
  // same holds for the missing translation below.
  EXPECT_EQ(lang::Tr(quit), quit);  // Russian: the very text
  lang::Set(lang::Language::kEnglish);
  EXPECT_STREQ(lang::Tr(quit), "Quit");
  const char* no = "Нет"_cp;
  EXPECT_EQ(lang::Tr(no), no);
  EXPECT_EQ(lang::Tr(std::string("Карта"_cp)), "Карта"_cp);
}

TEST_F(LanguageTest, DamagedCatalogueIsRefusedWhole) {
  const std::vector<uint8_t> good = Mo({{"Выйти", "Quit"}, {"Да", "Yes"}});
  // Loaded first so that the size of 0 after the first refused case shows the earlier catalogue is
  // dropped too.
  ASSERT_TRUE(lang::LoadCatalogue(good.data(), good.size()));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {{"empty", {}}, {"header only", {good.begin(), good.begin() + 20}}};
  // The cuts fall after the header, inside the first table, just before the strings, and before
  // the very last byte, so even a missing final terminator is refused.
  for (size_t cut : {28u, 40u, 60u, static_cast<unsigned>(good.size() - 1)})
    cases.push_back({"cut short", {good.begin(), good.begin() + cut}});
  Case magic{"not a .mo file", good};
  magic.bytes[0] ^= 0xFF;
  cases.push_back(magic);
  Case count{"more entries than the tables hold", good};
  // The entry count goes from 2 to 65535.
  count.bytes[8] = 0xFF, count.bytes[9] = 0xFF;
  cases.push_back(count);
  Case offset{"a string beyond the end", good};
  // Bytes 32 to 35 hold the offset of the first original; changing the lowest and highest turns 60
  // into 0x7F0000F0.
  offset.bytes[28 + 4] = 0xF0, offset.bytes[28 + 7] = 0x7F;
  cases.push_back(offset);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(lang::LoadCatalogue(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(lang::CatalogueSize(), 0u);
  }
}

TEST_F(LanguageTest, TextsOfPiecesAreRussianAndShowInEnglish) {
  const std::vector<uint8_t> mo = Mo({{"Сохранено: ", "Saved: "},
                                      {"Лимит городов (%d) достигнут.", "Town limit (%d)."},
                                      {"Вода", "Water"}});
  ASSERT_TRUE(lang::LoadCatalogue(mo.data(), mo.size()));
  // Made the same in either language; shown in the one of the moment.
  for (lang::Language made : {lang::Language::kRussian, lang::Language::kEnglish}) {
    lang::Set(made);
    const std::string note = lang::Format(0, "%s%s", lang::Text("Сохранено: "_cp), "MAPS/A.MAP");
    // The catalogue knows the pattern with %d, not the finished text, so Tr must still find the
    // pattern and the 36 from the result.
    const std::string limit = lang::Format(0, "Лимит городов (%d) достигнут."_cp, 36);
    // A program text in English; data (a map named like a program text) as it is.
    const std::string named = lang::Format(0, "%s - %s", lang::Text("Вода"_cp), "Вода"_cp);
    EXPECT_EQ(note, "Сохранено: MAPS/A.MAP"_cp);
    EXPECT_EQ(limit, "Лимит городов (36) достигнут."_cp);
    lang::Set(lang::Language::kEnglish);
    EXPECT_STREQ(lang::Tr(note.c_str()), "Saved: MAPS/A.MAP");
    EXPECT_STREQ(lang::Tr(limit.c_str()), "Town limit (36).");
    EXPECT_EQ(lang::Tr(named), "Water - "_cp + std::string("Вода"_cp));
    lang::Set(lang::Language::kRussian);
    EXPECT_EQ(lang::Tr(note.c_str()), note.c_str());
  }
  // As a buffer of that size held it, in both languages.
  lang::Set(lang::Language::kEnglish);
  // A size of 8 counts the terminator, so 7 of the 11 bytes of the first piece remain and X is
  // lost. The English is cut to the same size, which "Saved: " just fills.
  const std::string cut = lang::Format(8, "%s%s", lang::Text("Сохранено: "_cp), "X");
  EXPECT_EQ(cut, std::string("Сохранено: "_cp).substr(0, 7));
  EXPECT_STREQ(lang::Tr(cut.c_str()), "Saved: ");
}

TEST(LanguageChoice, FirstStartFollowsTheLocaleVariables) {
  struct Case {
    // In the order they are consulted; nullptr stands for an unset variable.
    const char *language, *lcAll, *lcMessages, *lang;
    lang::Language expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, lang::Language::kRussian},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", lang::Language::kEnglish},
      {nullptr, nullptr, nullptr, "C.UTF-8", lang::Language::kRussian},
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", lang::Language::kRussian},
      {nullptr, nullptr, nullptr, "english", lang::Language::kRussian},  // not a locale of English
      {nullptr, nullptr, "en_GB", "ru_RU.UTF-8", lang::Language::kEnglish},
      {nullptr, "de_DE.UTF-8", "en_GB", "en_US", lang::Language::kRussian},  // LC_ALL decides
      {nullptr, "", "en@quot", nullptr, lang::Language::kEnglish},           // empty counts as unset
      {"en", nullptr, nullptr, "ru_RU.UTF-8", lang::Language::kEnglish},
      {"de:fr:en_US:ru", nullptr, nullptr, nullptr, lang::Language::kEnglish},  // first one we have
      {"de:ru:en", nullptr, nullptr, "en_US", lang::Language::kRussian},
      {"de:fr", nullptr, nullptr, "en_US", lang::Language::kEnglish},  // none we have: the locale
      {"", nullptr, nullptr, "en_US", lang::Language::kEnglish},
  };
  for (const Case& c : cases) {
    // A std::string cannot be built from a null pointer, so unset variables are traced as a dash.
    SCOPED_TRACE(std::string(c.language ? c.language : "-") + " " + (c.lcAll ? c.lcAll : "-") + " " +
                 (c.lcMessages ? c.lcMessages : "-") + " " + (c.lang ? c.lang : "-"));
    // The lookup is passed in, so the cases don't depend on the environment the tests run in.
    const lang::Language got = lang::FromEnvironment([&](const char* name) -> const char* {
      if (!std::strcmp(name, "LANGUAGE")) return c.language;
      if (!std::strcmp(name, "LC_ALL")) return c.lcAll;
      if (!std::strcmp(name, "LC_MESSAGES")) return c.lcMessages;
      if (!std::strcmp(name, "LANG")) return c.lang;
      return nullptr;
    });
    EXPECT_EQ(got, c.expected);
  }
}

TEST(LanguageVariant, EnglishEntryNamesFitTheArchive) {
  // The base name gives way so that it has at most eight characters with "en" added: "buttons"
  // keeps six letters, while "x" has room to spare. The extension is unchanged.
  EXPECT_EQ(lang::VariantName("buttons.icn"), "buttonen.icn");
  EXPECT_EQ(lang::VariantName("terrains.icn"), "terraien.icn");
  EXPECT_EQ(lang::VariantName("bordedit.bmp"), "bordeden.bmp");
  EXPECT_EQ(lang::VariantName("x.icn"), "xen.icn");
}

}  // namespace
