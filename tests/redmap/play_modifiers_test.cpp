// redmap play reaching every tool: keys held around clicks and drags (the single-cell and 2 x 2
// brushes), the cell information level, and presses on marks that are hidden but take clicks.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "editor/map_io.h"
#include "../map/map_fixture.h"
#include "tool_run.h"

using namespace maptest;
using namespace toolrun;
namespace fs = std::filesystem;

namespace {

// The editing screen starts zoomed out: 16-pixel cells from (16, 16), origin (0, 0).
constexpr int Px(int cell) { return 16 + 16 * cell + 8; }

class PlayModifiers : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("DATA");
    fs::create_symlink(fs::path(REDEDIT_TEST_ARCHIVE), "DATA/valdor.agg");
    fs::create_directory("MAPS");
    // Grass with a monster on every cell of columns 1..8, rows 1..6, each placed on its own.
    BoxRecorder quiet;
    auto map = EmptyMap();
    for (Cell& c : map->grid.cells) c.ground = 20;
    uint16_t serial = 1;
    for (int x = 1; x <= 8; ++x)
      for (int y = 1; y <= 6; ++y) Put(*map, x, y, 12, 3, 0x9A, serial++);
    map->placementCounter = serial;
    ASSERT_EQ(SaveMapToPath(*map, "MAPS/FIELD.MAP"), MapFileStatus::kOk);
  }

  ToolRun Play(const std::string& script, const std::string& extra = "") {
    std::ofstream("script.txt", std::ios::binary) << script;
    return Redmap("play script.txt " + extra);
  }

  // The cells of the saved map that lost their monster.
  static std::set<std::pair<int, int>> Removed() {
    BoxRecorder quiet;
    auto map = EmptyMap();
    EXPECT_EQ(LoadMapFromPath(*map, "MAPS/OUT.MAP"), MapFileStatus::kOk);
    std::set<std::pair<int, int>> gone;
    for (int x = 1; x <= 8; ++x)
      for (int y = 1; y <= 6; ++y)
        if (map->CellAt(x, y).lowerSprite == kNoSprite) gone.insert({x, y});
    return gone;
  }

  TempWorkingDir tmp;
};

std::string Drag(const std::string& mods, int x1, int y1, int x2, int y2) {
  return "drag " + mods + std::to_string(Px(x1)) + " " + std::to_string(Px(y1)) + " " + std::to_string(Px(x2)) + " " +
         std::to_string(Px(y2)) + "\n";
}

// Painting removes the objects under the brush (and one-cell dots of terrain revert), so the
// monsters that went show the cells each brush painted or erased.
TEST_F(PlayModifiers, HeldKeysChooseTheBrushes) {
  using Cells = std::set<std::pair<int, int>>;
  struct Case {
    const char* what;
    std::string steps;
    Cells removed;
  };
  const std::string terrain = "press 103\npress 52\n", eraser = "press 106\n";
  const Case cases[] = {
      {"terrain, shift: one cell", terrain + Drag("shift+ ", 3, 2, 3, 2), {{3, 2}}},
      {"terrain, ctrl: 2 x 2", terrain + Drag("ctrl+ ", 3, 2, 3, 2), {{3, 2}, {4, 2}, {3, 3}, {4, 3}}},
      {"terrain, shift over a path: the cells it crosses", terrain + Drag("shift+ ", 2, 2, 5, 2),
       {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
      {"terrain, ctrl over a path: 2 x 2 at each", terrain + Drag("ctrl+ ", 2, 2, 3, 2),
       {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}},
      {"terrain, held shift", terrain + "hold shift\n" + Drag("", 3, 2, 3, 2) + "release\n", {{3, 2}}},
      {"terrain, shift and ctrl: shift wins", terrain + Drag("shift+ctrl+ ", 3, 2, 3, 2), {{3, 2}}},
      {"terrain, no key: the rectangle", terrain + Drag("", 2, 2, 4, 3),
       {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}},
      {"terrain, released before the drag: the rectangle", terrain + "hold ctrl\nrelease ctrl\n" + Drag("", 2, 2, 3, 3),
       {{2, 2}, {3, 2}, {2, 3}, {3, 3}}},
      {"eraser, shift over a path", eraser + Drag("shift+ ", 2, 4, 2, 6), {{2, 4}, {2, 5}, {2, 6}}},
      {"eraser, shift, one cell", eraser + Drag("shift+ ", 7, 1, 7, 1), {{7, 1}}},
      {"eraser, no key: the rectangle", eraser + Drag("", 6, 5, 7, 6), {{6, 5}, {7, 5}, {6, 6}, {7, 6}}},
      {"eraser, click with shift held", eraser + "click shift+ " + std::to_string(Px(5)) + " " + std::to_string(Px(5)) + "\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("MAPS/OUT.MAP");
    const ToolRun r = Play("load FIELD\n" + c.steps + "save OUT\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Removed(), c.removed);
  }
}

// Snow painted with each brush: the 2 x 2 block stays, what the single-cell brush paints in one
// stroke is a dot or a thin line the repair takes back (its monsters are gone all the same), the
// rectangle stays whole.
TEST_F(PlayModifiers, TheBrushesPaintTerrainAsTheyShould) {
  using Cells = std::set<std::pair<int, int>>;
  struct Case {
    std::string drag;
    Cells snow;
  };
  const Case cases[] = {
      {Drag("ctrl+ ", 3, 2, 3, 2), {{3, 2}, {4, 2}, {3, 3}, {4, 3}}},
      {Drag("shift+ ", 3, 2, 3, 2), {}},
      {Drag("shift+ ", 2, 2, 6, 2), {}},  // a line one cell wide goes back as well
      {Drag("", 3, 2, 5, 4), {{3, 2}, {4, 2}, {5, 2}, {3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4}, {5, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    fs::remove("MAPS/OUT.MAP");
    const ToolRun r = Play("load FIELD\npress 103\npress 53\n" + c.drag + "save OUT\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    BoxRecorder quiet;
    auto map = EmptyMap();
    ASSERT_EQ(LoadMapFromPath(*map, "MAPS/OUT.MAP"), MapFileStatus::kOk);
    Cells snow;
    for (int x = 0; x < kMapWidth; ++x)
      for (int y = 0; y < kMapHeight; ++y)
        if (TerrainOf(map->CellAt(x, y).ground) == TERRAIN_SNOW) snow.insert({x, y});
    EXPECT_EQ(snow, c.snow);
  }
}

TEST_F(PlayModifiers, ModifierWordsAreCheckedBeforeTheRun) {
  const char* bad[] = {"click shift+ 10\n",         "drag ctrl+ 1 2 3\n", "click super+ 1 2\n", "click shift+ctrl 1 2\n",
                       "hold\n",                    "hold meta\n",        "release shift ctrl\n", "move + 1 2\n",
                       "hold shift+ctrl+alt+x\n"};
  for (const char* script : bad) {
    const ToolRun r = Play(std::string("load FIELD\n") + script);
    EXPECT_EQ(r.exit, 2) << script;
    EXPECT_NE(r.err.find("line 2: "), std::string::npos) << script << r.err;
  }
  for (const char* script : {"hold shift+ctrl\nrelease shift\nrelease\n", "move alt+ 1 2\nrclick ctrl+ 300 300\n", "release\n"})
    EXPECT_EQ(Play(script).exit, 0) << script;
}

// The cell information level: the raw cell window opens on a cell without a record only from 1.
TEST_F(PlayModifiers, DebugLevelLetsTheRawCellWindowOpen) {
  const std::string script = "load FIELD\npress 105\nclick " + std::to_string(Px(20)) + " " + std::to_string(Px(20)) +
                             "\nkey Escape\n";
  const ToolRun plain = Play(script);
  ASSERT_EQ(plain.exit, 0) << plain.err;
  EXPECT_NE(plain.out.find("box: "), std::string::npos);
  for (const char* level : {"1", "9"}) {
    const ToolRun raw = Play(script, std::string("--debug-level ") + level);
    ASSERT_EQ(raw.exit, 0) << raw.err;
    EXPECT_EQ(raw.out, "") << level;
  }
  EXPECT_EQ(Play(script, "--debug-level 0").out, plain.out);
  for (const char* bad : {"", "10", "-1", "x"}) EXPECT_EQ(Play(script, std::string("--debug-level ") + bad).exit, 64) << bad;
}

// A freshly placed town shows only its customise mark, and that one hidden: pressed, it takes the
// click and customises the town.
TEST_F(PlayModifiers, PressReachesAHiddenMarkThatTakesClicks) {
  {
    BoxRecorder quiet;
    auto map = EmptyMap();
    for (Cell& c : map->grid.cells) c.ground = 20;
    PutTown(*map, 10, 10, 34, 0xA8, false);
    ASSERT_EQ(SaveMapToPath(*map, "MAPS/TOWN.MAP"), MapFileStatus::kOk);
  }
  const std::string open = "load TOWN\npress 105\nclick " + std::to_string(Px(10)) + " " + std::to_string(Px(10)) + "\n";
  const ToolRun r = Play(open + "press 503\npress 30722\nsave OUT\n");
  ASSERT_EQ(r.exit, 0) << r.err;
  BoxRecorder quiet;
  auto map = EmptyMap();
  ASSERT_EQ(LoadMapFromPath(*map, "MAPS/OUT.MAP"), MapFileStatus::kOk);
  ASSERT_TRUE(map->RecordOf(map->CellAt(10, 10)));
  EXPECT_NE((*map->RecordOf(map->CellAt(10, 10)))[0], 0);
  // A widget the window does not have is still refused.
  const ToolRun missing = Play(open + "press 4999\n");
  EXPECT_EQ(missing.exit, 4);
  EXPECT_NE(missing.err.find("line 4: "), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("no widget 4999"), std::string::npos) << missing.err;
}

}  // namespace
