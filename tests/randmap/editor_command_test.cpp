// The random map button of the editing screen, through the whole editor on the headless backend:
// the settings dialog, the generated map, and a map saved without being seen.
#include <cctype>
#include <filesystem>

#include "base/ui/screen_manager.h"
#include "core/random.h"
#include "core/text.h"
#include "edit/editor_fixture.h"
#include "editor/dialogs/random_map_params.h"
#include "model/randmap/generator.h"

namespace {

using platform::Script;

class RandomMapButton : public edittest::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    dialogs::ResetRandomParams();
  }
  void TearDown() override {
    dialogs::ResetRandomParams();
    EditorTest::TearDown();
  }
  static void Press(Script& s) { Click(s, 520, 461); }
  // OK of the settings dialog and of the map details dialog (both open at 16, 16).
  static void SettingsOk(Script& s) { Click(s, 16 + 145 + 36, 16 + 400 + 13); }
  static void SettingsCancel(Script& s) { Click(s, 16 + 233 + 36, 16 + 400 + 13); }
  static void DetailsOk(Script& s) { Click(s, 16 + 180 + 36, 16 + 330 + 13); }
  static int Land(const MapModel& m) {
    int n = 0;
    for (const Cell& c : m.grid.cells) n += c.ground >= 20;
    return n;
  }
};

TEST_F(RandomMapButton, OkMakesAMapWithFourCastlesAndCancelKeepsTheOldOne) {
  Script s;
  Check(s, [] { SeedRandom(21); });
  Press(s);
  SettingsCancel(s);
  Check(s, [] {
    EXPECT_EQ(Land(Editor().map), 0);
    EXPECT_EQ(TheScreenManager()->top, Editor().GetWindow());
  });
  Press(s);
  SettingsOk(s);
  Check(s, [] {
    const MapModel& m = Editor().map;
    EXPECT_GE(randmap::CountCastles(m), 4);
    EXPECT_GT(Land(m), 0);
    EXPECT_EQ(MapName(m.info).rfind("Случайная "_cp, 0), 0u);
    EXPECT_FALSE(Editor().status.Showing());
    EXPECT_FALSE(Editor().view.pendingSave);
  });
  Run(std::move(s));
}

TEST_F(RandomMapButton, AMapSavedUnseenIsWrittenAnnouncedAndClearedAway) {
  dialogs::RandomParams().saveWithoutViewing = 1;
  std::string file;
  Script s;
  Check(s, [] { SeedRandom(21); });
  Press(s);
  SettingsOk(s);
  Check(s, [&file] {
    // The details dialog is open over a map the view keeps covered.
    EXPECT_TRUE(Editor().view.pendingSave);
    EXPECT_NE(TheScreenManager()->top, Editor().GetWindow());
    file = Editor().map.fileName;
  });
  DetailsOk(s);
  Check(s, [] {
    EXPECT_EQ(Land(Editor().map), 0);
    EXPECT_FALSE(Editor().view.pendingSave);
  });
  Run(std::move(s));
  ASSERT_FALSE(file.empty());
  auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  bool written = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "MAPS"))
    written = written || (lower(entry.path().filename().string()) == lower(file) && entry.file_size() > 0);
  EXPECT_TRUE(written) << file;
  bool announced = false;
  for (const auto& b : boxes)
    announced = announced || b.text.find("сохранена успешно"_cp) != std::string::npos;
  EXPECT_TRUE(announced);
}

}  // namespace
