// The names the status line gives catalogue objects: every record has one of its own family,
// taken from the dialogs' tables for monsters and artifacts.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "editor/dialogs/dialogs.h"
#include "editor/object_tool/object_names.h"
#include "editor/object_tool/object_palette.h"
#include "model/catalogue/catalogue.h"

namespace {

using overlay::ObjectName;

const ObjectRecord& Named(const char* name) {
  for (const ObjectRecord& r : Catalogue())
    if (r.Name() == name) return r;
  ADD_FAILURE() << "no record " << name;
  return Catalogue().front();
}

TEST(ObjectNames, FirstObjectOfEveryPage) {
  const char* const expected[overlay::kPageCount] = {
      "Буй", "Горы", "Горы", "Горы", "Горы", "Горы", "Горы",
      "Город (синий)", "Крестьянин", "Ожерелье тайной магии", "Древесина",
  };
  for (int page = 0; page < overlay::kPageCount; ++page) {
    SCOPED_TRACE(page);
    const auto entries = overlay::BuildPage(page);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(text::ToUtf8(ObjectName(entries.front())), expected[page]);
  }
}

TEST(ObjectNames, FamiliesMinesTownsAndTheDialogsNames) {
  const struct {
    const char* record;
    const char* name;
  } cases[] = {
      {"town_01", "Замок (синий)"}, {"town_06", "Город (черный)"}, {"xcast", "Случайный замок"},
      {"nmine0d0", "Шахта: руда"},  {"nmine3d4", "Шахта: золото"}, {"sawmill", "Лесопилка"},
      {"alch-02", "Лаборатория алхимика"}, {"mon-23", "Дракон"},  {"mon-30", "Случайный монстр, уровень 2"},
      {"mon-33", "Герой"},          {"art-36", "Астролябия"},    {"xart", "Случайный артефакт"},
      {"rsrc-06", "Золото"},        {"windmill", "Ветряная мельница"}, {"mill", "Водяная мельница"},
      {"rocks-01", "Камни"},        {"rock-00", "Скала"},        {"obelisk4", "Обелиск"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::ToUtf8(ObjectName(Named(c.record))), c.name) << c.record;
  // The same texts as the monster and hero dialogs, not copies of them.
  for (int kind = 0; kind < dialogs::kMonsterKinds; ++kind) {
    char name[9];
    std::snprintf(name, sizeof name, "mon-%02d", kind);
    EXPECT_EQ(ObjectName(Named(name)), dialogs::CapitalFirst(dialogs::MonsterName(kind)));
  }
}

// No record is left with its catalogue name: every family has a Russian name.
TEST(ObjectNames, EveryRecordHasARussianName) {
  for (const ObjectRecord& r : Catalogue()) {
    const std::string name = ObjectName(r);
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name, std::string(r.Name())) << r.Name();
    EXPECT_GE(static_cast<unsigned char>(name[0]), 0xC0u) << r.Name() << ": starts with a Cyrillic letter";
  }
}

}  // namespace
