// The terrain tool driven through the editor's main loop on the headless backend: the palette,
// its help texts, the three brushes, what a stroke draws, terrain repair after it, the R key and
// undo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "base/frame_buffer.h"
#include "base/ui/widgets.h"
#include "core/text.h"
#include "edit/editor_fixture.h"
#include "editor/terrain/terrain_manager.h"
#include "model/fix_terrain.h"

namespace {

using namespace edittest;
using terrain::TerrainManager;

constexpr int kShift = 42, kCtrl = 29;

class TerrainToolTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    terrain::RememberedTerrain() = 0;
    // The terrain tool as the first tool, whatever the editor's own factory holds for the others.
    edit::SetToolFactory([](int t, EditManager& editor) -> std::unique_ptr<Manager> {
      if (t == edit::TOOL_TERRAIN) return std::make_unique<TerrainManager>(editor);
      return edit::CreateToolManager(t, editor);
    });
  }
  void TearDown() override {
    terrain::RememberedTerrain() = 0;
    EditorTest::TearDown();
  }

  static TerrainManager& Tool() { return *static_cast<TerrainManager*>(Editor().toolManager.get()); }
  static MapModel& Map() { return Editor().map; }
  static int TerrainAt(int x, int y) { return TerrainOf(Map().CellAt(x, y).ground); }

  // The centre of a map cell on the screen at the starting zoom (16-pixel cells), for an origin.
  static int CellX(int x, int originX = 0) { return 16 + 16 * (x - originX) + 8; }
  static int CellY(int y, int originY = 0) { return 16 + 16 * (y - originY) + 8; }
  static int SwatchX() { return 536; }
  static int SwatchY(int t) { return 213 + 18 * t; }

  // A stroke from one cell over others; the checks run while the button is still held.
  static void Press(platform::Script& s, int x, int y) {
    s.push_back(Move(x, y));
    s.push_back(ScriptStep::Pointer(x, y, platform::PTR_LEFT_DOWN));
  }
  static void Release(platform::Script& s, int x, int y) {
    s.push_back(ScriptStep::Pointer(x, y, platform::PTR_LEFT_UP));
  }
  // The pixels the display last showed of a map cell's top-left corner.
  uint8_t Shown(int x, int y) const { return backend.frame[CellY(y) * 640 + CellX(x)]; }
};

TEST_F(TerrainToolTest, PaletteShowsTheSwatchesAndTheRememberedChoiceAcrossSelections) {
  platform::Script s;
  Check(s, [&] {
    EXPECT_STREQ(Tool().name, "terrainManager");
    EXPECT_EQ(Tool().kind, KIND_EDITOR);
    for (int16_t id = 51; id <= 57; ++id) ASSERT_NE(FindWidget(id), nullptr) << id;
    EXPECT_EQ(FindWidget(25)->y, 204);
  });
  Click(s, SwatchX(), SwatchY(2));
  Check(s, [&] {
    EXPECT_EQ(Tool().CurrentTerrain(), TERRAIN_SNOW);
    EXPECT_EQ(FindWidget(25)->y, 204 + 36);
    EXPECT_EQ(terrain::RememberedTerrain(), TERRAIN_SNOW);
  });
  Click(s, ToolX(3), kToolY);  // another tool: the palette goes
  Check(s, [&] {
    for (int16_t id : {25, 51, 54, 57}) EXPECT_EQ(FindWidget(id), nullptr) << id;
  });
  Click(s, ToolX(0), kToolY);  // and the terrain tool again
  Check(s, [&] {
    ASSERT_EQ(Editor().tool, 0);
    EXPECT_EQ(Tool().CurrentTerrain(), TERRAIN_SNOW);
    EXPECT_EQ(FindWidget(25)->y, 204 + 36);
  });
  Run(s);
}

TEST_F(TerrainToolTest, RightButtonOnASwatchShowsItsHelpTheSelectedOneIncluded) {
  platform::Script s;
  RightClick(s, SwatchX(), SwatchY(0));  // water, under the selection frame
  RightClick(s, SwatchX(), SwatchY(5));
  Check(s, [&] { EXPECT_EQ(Tool().CurrentTerrain(), 0) << "help does not choose"; });
  Run(s);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Вода\n\nЗдесь можно путешествовать только на корабле."_cp);
  EXPECT_EQ(boxes[1].text, "Пустыня\n\n Все герои, кроме варвара, за 1 шаг тратят 2 единицы движения."_cp);
  EXPECT_EQ(boxes[1].type, MSG_HELP);
}

// The brushes are told where a new user looks: the panel's right-click help, and the status line
// whenever the tool is chosen with its button. The start (and a load or a new map, which choose the
// tool too) leave the status line empty.
TEST_F(TerrainToolTest, ThePanelAndTheStatusLineTellHowTheBrushesWork) {
  platform::Script s;
  Check(s, [&] { EXPECT_FALSE(Editor().status.Showing()); });
  RightClick(s, 604, 320);  // the panel beside the swatches
  Click(s, ToolX(3), kToolY);
  Check(s, [&] { EXPECT_FALSE(Editor().status.Showing()); });
  Click(s, ToolX(0), kToolY);
  Check(s, [&] {
    EXPECT_TRUE(Editor().status.Showing());
    EXPECT_STREQ(Editor().status.Text().c_str(), terrain::BrushNote());
  });
  s.push_back(ScriptStep::Wait(3100));
  Check(s, [&] { EXPECT_FALSE(Editor().status.Showing()) << "the note goes by itself"; });
  Run(s);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, terrain::BrushHelp());
  EXPECT_EQ(boxes[0].type, MSG_HELP);
  for (const char* word : {"Shift", "Ctrl", "2 x 2"}) {
    EXPECT_NE(std::string(terrain::BrushHelp()).find(word), std::string::npos) << word;
    EXPECT_NE(std::string(terrain::BrushNote()).find(word), std::string::npos) << word;
  }
}

TEST_F(TerrainToolTest, SingleCellBrushPaintsEachCellEnteredThenRepairTakesTheLineBack) {
  platform::Script s;
  Click(s, SwatchX(), SwatchY(1));  // grass
  uint8_t before = 0;
  Check(s, [&] { before = Shown(12, 10); });
  s.push_back(ScriptStep::Key(kShift, true));
  Press(s, CellX(10), CellY(10));
  s.push_back(Move(CellX(11), CellY(10)));
  s.push_back(Move(CellX(12), CellY(10)));
  Check(s, [&] {
    EXPECT_EQ(TerrainAt(10, 10), TERRAIN_WATER) << "the start cell was never entered";
    EXPECT_EQ(TerrainAt(11, 10), TERRAIN_GRASS);
    EXPECT_EQ(Map().CellAt(12, 10).ground, 20) << "the first plain grass tile while painting";
    EXPECT_NE(Shown(12, 10), before) << "painted cells are shown at once";
    EXPECT_EQ(TerrainOf(Map().snapshot.cells[CellIndex(11, 10)].ground), TERRAIN_WATER);
  });
  Release(s, CellX(12), CellY(10));
  s.push_back(ScriptStep::Key(kShift, false));
  Check(s, [&] {
    // A line one cell wide cannot be drawn with the tiles, so it goes back to water, and the
    // status line says why nothing is left.
    EXPECT_EQ(TerrainAt(11, 10), TERRAIN_WATER);
    EXPECT_EQ(TerrainAt(12, 10), TERRAIN_WATER);
    EXPECT_EQ(Tool().LastCell(), (stroke::MapCell{-1, -1}));
    EXPECT_STREQ(Editor().status.Text().c_str(), terrain::NothingPaintedNote());
    Editor().status.Clear();
  });
  // A stroke that leaves a block says nothing; nor does one over land that is already grass.
  s.push_back(ScriptStep::Key(kCtrl, true));
  Press(s, CellX(20), CellY(20));
  s.push_back(Move(CellX(20) + 2, CellY(20) + 2));
  Release(s, CellX(20) + 2, CellY(20) + 2);
  Check(s, [&] { EXPECT_EQ(TerrainAt(20, 20), TERRAIN_GRASS); });
  s.push_back(ScriptStep::Key(kCtrl, false));
  s.push_back(ScriptStep::Key(kShift, true));
  Press(s, CellX(20), CellY(20));
  s.push_back(Move(CellX(21), CellY(21)));
  Release(s, CellX(21), CellY(21));
  s.push_back(ScriptStep::Key(kShift, false));
  Check(s, [&] { EXPECT_FALSE(Editor().status.Showing()); });
  Run(s);
}

TEST_F(TerrainToolTest, TwoByTwoBrushLeavesABlockWithCornersAndUndoTakesItAway) {
  auto before = std::make_unique<MapGrid>();
  platform::Script s;
  Click(s, SwatchX(), SwatchY(1));
  Check(s, [&] { *before = Map().grid; });
  s.push_back(ScriptStep::Key(kCtrl, true));
  Press(s, CellX(10), CellY(10));
  s.push_back(Move(CellX(10) + 2, CellY(10) + 2));  // a move within the start cell paints it
  Release(s, CellX(10) + 2, CellY(10) + 2);
  s.push_back(ScriptStep::Key(kCtrl, false));
  Check(s, [&] {
    const struct {
      int x, y, mirror;
    } corners[] = {{10, 10, 2}, {11, 10, 0}, {10, 11, 3}, {11, 11, 1}};
    for (const auto& c : corners) {
      const Cell& cell = Map().CellAt(c.x, c.y);
      EXPECT_GE(cell.ground, 28) << c.x << "," << c.y;
      EXPECT_LE(cell.ground, 31) << c.x << "," << c.y;
      EXPECT_EQ(cell.flags & 3, c.mirror) << c.x << "," << c.y;
    }
    EXPECT_EQ(Map().CellAt(10, 9).ground / 4, 1) << "the water above gets an edge";
    EXPECT_EQ(Map().CellAt(9, 9).ground / 4, 4) << "and at the diagonal an inner corner";
    EXPECT_EQ(Map().snapshot, *before);
  });
  Click(s, kUndo[0], kUndo[1]);
  Check(s, [&] { EXPECT_EQ(Map().grid, *before); });
  Run(s);
}

TEST_F(TerrainToolTest, TwoByTwoBrushAtTheRightEdgePaintsOneColumnThatTheEdgeKeeps) {
  platform::Script s;
  Click(s, SwatchX(), SwatchY(4));  // lava
  Check(s, [&] { Editor().view.ScrollBy(100, 0); });
  Check(s, [&] { ASSERT_EQ(Editor().view.state.originX, 44); });
  s.push_back(ScriptStep::Key(kCtrl, true));
  Press(s, CellX(71, 44), CellY(20));
  s.push_back(Move(CellX(71, 44) + 1, CellY(20)));
  Release(s, CellX(71, 44) + 1, CellY(20));
  s.push_back(ScriptStep::Key(kCtrl, false));
  Check(s, [&] {
    EXPECT_EQ(TerrainAt(71, 20), TERRAIN_LAVA);
    EXPECT_EQ(TerrainAt(71, 21), TERRAIN_LAVA);
    EXPECT_EQ(TerrainAt(70, 20), TERRAIN_WATER);
    EXPECT_EQ(TerrainAt(71, 22), TERRAIN_WATER);
  });
  Run(s);
}

TEST_F(TerrainToolTest, RectangleDragOutlinesWhileHeldAndFillsOnRelease) {
  platform::Script s;
  Click(s, SwatchX(), SwatchY(5));  // desert
  Press(s, CellX(5), CellY(5));
  s.push_back(Move(CellX(3), CellY(7)));
  Check(s, [&] {
    const view::CellRect& r = Editor().view.state.dragged;
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.w, 3);
    EXPECT_EQ(r.h, 3);
    EXPECT_EQ(TerrainAt(4, 6), TERRAIN_WATER) << "nothing is painted before the release";
    // The outline's left bar, one pixel wide at this zoom, as the display shows it.
    EXPECT_EQ(backend.frame[(16 + 5 * 16 + 8) * 640 + 16 + 3 * 16], 180);
  });
  s.push_back(Move(CellX(2), CellY(8)));
  Release(s, CellX(2), CellY(8));
  Check(s, [&] {
    EXPECT_FALSE(Editor().view.state.dragged.Set());
    for (int x = 0; x < 10; ++x)
      for (int y = 0; y < 12; ++y) {
        const bool inside = x >= 2 && x <= 5 && y >= 5 && y <= 8;
        EXPECT_EQ(TerrainAt(x, y), inside ? TERRAIN_DESERT : TERRAIN_WATER) << x << "," << y;
      }
  });
  Run(s);
}

TEST_F(TerrainToolTest, APressWithoutAMoveChangesNothing) {
  auto before = std::make_unique<MapGrid>();
  platform::Script s;
  Click(s, SwatchX(), SwatchY(1));
  Check(s, [&] { *before = Map().grid; });
  for (int key : {0, kShift, kCtrl}) {
    if (key) s.push_back(ScriptStep::Key(key, true));
    Click(s, CellX(20), CellY(20));
    if (key) s.push_back(ScriptStep::Key(key, false));
    Check(s, [&, key] { EXPECT_EQ(Map().grid, *before) << "modifier key " << key; });
  }
  Run(s);
}

TEST_F(TerrainToolTest, PaintingRemovesWholeLowerObjectsAndLeavesUpperOnes) {
  platform::Script s;
  Click(s, SwatchX(), SwatchY(1));
  Check(s, [&] {
    // A tree of two lower cells with a crown above, serial 7; an upper-layer piece of another
    // object (serial 8) on a cell the brush covers.
    for (int x : {20, 21}) {
      Map().CellAt(x, 20).lowerGroup = 9;
      Map().CellAt(x, 20).lowerSprite = 4;
      Map().SerialsAt(x, 20).lowerSerial = 7;
    }
    Map().CellAt(20, 19).upperGroup = 9;
    Map().CellAt(20, 19).upperSprite = 1;
    Map().SerialsAt(20, 19).upperSerial = 7;
    Map().CellAt(21, 21).upperGroup = 8;
    Map().CellAt(21, 21).upperSprite = 3;
    Map().SerialsAt(21, 21).upperSerial = 8;
  });
  s.push_back(ScriptStep::Key(kCtrl, true));
  Press(s, CellX(21), CellY(20));
  s.push_back(Move(CellX(21) + 1, CellY(20)));
  Release(s, CellX(21) + 1, CellY(20));
  s.push_back(ScriptStep::Key(kCtrl, false));
  Check(s, [&] {
    // The brush covered (21..22, 20..21): the tree went whole, its cell outside the brush too.
    EXPECT_EQ(Map().CellAt(20, 20).lowerSprite, kNoSprite);
    EXPECT_EQ(Map().CellAt(21, 20).lowerSprite, kNoSprite);
    EXPECT_EQ(Map().CellAt(20, 19).upperSprite, kNoSprite);
    EXPECT_EQ(Map().CellAt(21, 21).upperSprite, 3);
    EXPECT_EQ(Map().SerialsAt(21, 21).upperSerial, 8);
    EXPECT_EQ(TerrainAt(22, 21), TERRAIN_GRASS);
  });
  Run(s);
}

TEST_F(TerrainToolTest, RepairKeyKeepsARepairedMapAndRevertsToTheLastSnapshot) {
  auto repaired = std::make_unique<MapGrid>();
  platform::Script s;
  Check(s, [&] {
    terrain::FillTerrain(Map(), 10, 10, 6, 5, TERRAIN_SWAMP);
    terrain::FillTerrain(Map(), 30, 30, 3, 3, TERRAIN_DIRT);
    FixTerrain(Map(), ProcessRandom(), TERRAIN_SWAMP, false, false, false);
    for (int x = 40; x < 44; ++x) Map().CellAt(x, 40).ground = 0;  // first plain variants
    TakeSnapshot(Map());
    *repaired = Map().grid;
    // A dot of lava put in without a stroke, so without a snapshot.
    Map().CellAt(50, 50).ground = TERRAIN_LAVA * 20 + 1;
  });
  Key(s, terrain::kRepairKey);
  Check(s, [&] {
    EXPECT_EQ(TerrainAt(50, 50), TERRAIN_WATER);
    for (int i = 0; i < kCellCount; ++i) {
      const Cell& was = repaired->cells[i];
      const Cell& now = Map().grid.cells[i];
      if (was.ground % 20 == 0) {
        EXPECT_GE(now.ground, was.ground) << i;
        EXPECT_LE(now.ground, was.ground + 3) << i;
      } else if (std::abs(i / kMapHeight - 50) > 1 || std::abs(i % kMapHeight - 50) > 1) {
        // Around the dot the shapes changed twice (shore while it stood, plain once it went).
        EXPECT_EQ(now.ground, was.ground) << i;
      }
      EXPECT_EQ(now.flags, was.flags) << i;
    }
  });
  Run(s);
}

}  // namespace
