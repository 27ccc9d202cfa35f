// The eraser driven through the editor's main loop on the headless backend: its panel and help,
// the one-cell and rectangle brushes, whole objects going by their serials, the category mask of
// the eraser options, and undo.
#include <gtest/gtest.h>

#include <memory>

#include "core/text.h"
#include "edit/editor_fixture.h"
#include "editor/dialogs/dialogs.h"
#include "editor/eraser/clear_manager.h"
#include "model/catalogue/catalogue.h"
#include "model/placement.h"

namespace {

using namespace edittest;
using eraser::ClearManager;

// A scan code; while this key is held the eraser uses its one-cell brush instead of the rectangle.
constexpr int kShift = 42;

// Runs the real eraser in the editor. The helpers only queue script steps or look at the map; the
// queued steps take effect in Run, so the map may be read or changed only inside a Check step.
class EraserTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The options are shared state that outlives a test, so each test starts from the defaults and
    // TearDown puts them back.
    dialogs::ClearOptions() = dialogs::kDefaultClearOptions;
    edit::SetToolFactory([](int t, EditManager& editor) -> std::unique_ptr<Manager> {
      // Only the eraser is made here; the other tools come from the editor's own factory, so
      // switching tools works as usual.
      if (t == edit::TOOL_ERASER) return std::make_unique<ClearManager>(editor);
      return edit::CreateToolManager(t, editor);
    });
  }
  void TearDown() override {
    dialogs::ClearOptions() = dialogs::kDefaultClearOptions;
    EditorTest::TearDown();
  }

  static MapModel& Map() { return Editor().map; }
  // The centre of a map cell on the screen, for zoom 1 with the origin at (0, 0): cell 10 is at 16
  // + 160 + 8 = 184. Cells past 27 are out of view and cannot be clicked this way.
  static int CellX(int x) { return 16 + 16 * x + 8; }
  static int CellY(int y) { return 16 + 16 * y + 8; }

  // A grass map with objects placed the way the object tool places them.
  struct Placed {
    const char* name;
    int x, y;  // anchor: the bottom-left cell
  };
  static void Lay(const std::vector<Placed>& objects) {
    // The whole map is emptied first, so Lay can be called again for each case without remains of
    // the last one.
    ClearRegion(Map(), ProcessRandom(), 0, 0, kMapWidth, kMapHeight);
    // The ground matters to the category tests: a tree is erased by the terrain it stands on.
    for (Cell& c : Map().grid.cells) c.ground = TERRAIN_GRASS * 20;
    for (const Placed& p : objects) {
      const ObjectRecord* r = FindObjectRecord(p.name);
      ASSERT_NE(r, nullptr) << p.name;
      ASSERT_EQ(PlaceObject(Map(), *r, p.x, p.y), PlaceResult::kPlaced) << p.name;
    }
  }
  // Selects the eraser and lays the objects.
  static void Start(platform::Script& s, std::vector<Placed> objects) {
    Click(s, ToolX(3), kToolY);
    // The list is captured by value because the step runs after Start has returned.
    Check(s, [objects] {
      ASSERT_EQ(Editor().tool, 3);
      Lay(objects);
    });
  }
  static bool HasLower(int x, int y) { return Map().CellAt(x, y).lowerSprite != kNoSprite; }
  static bool HasUpper(int x, int y) { return Map().CellAt(x, y).upperSprite != kNoSprite; }

  static void Drag(platform::Script& s, int x0, int y0, int x1, int y1) {
    // The pointer jumps from corner to corner without entering the cells between; that is enough
    // for a rectangle, but the one-cell brush has to be moved cell by cell.
    s.push_back(Move(CellX(x0), CellY(y0)));
    s.push_back(ScriptStep::Pointer(CellX(x0), CellY(y0), platform::PTR_LEFT_DOWN));
    s.push_back(Move(CellX(x1), CellY(y1)));
    s.push_back(ScriptStep::Pointer(CellX(x1), CellY(y1), platform::PTR_LEFT_UP));
  }
};

TEST_F(EraserTest, PanelHasTheOptionsButtonWithItsHelpAndGoesWithTheTool) {
  platform::Script s;
  Click(s, ToolX(3), kToolY);
  Check(s, [&] {
    ASSERT_EQ(Editor().tool, 3);
    EXPECT_STREQ(Editor().toolManager->name, "clearManager");
    ASSERT_NE(FindWidget(eraser::ID_OPTIONS), nullptr);
  });
  RightClick(s, 551, 280);
  Click(s, ToolX(0), kToolY);
  Check(s, [&] { EXPECT_EQ(FindWidget(eraser::ID_OPTIONS), nullptr); });
  Run(s);
  ASSERT_EQ(boxes.size(), 1u);
  // The single box is the right click's help; choosing the tools shows none.
  EXPECT_EQ(boxes[0].text, "Обеспечивает более детальное управление процессом удаления объектов."_cp);
  EXPECT_EQ(boxes[0].type, MSG_HELP);
}

TEST_F(EraserTest, SingleCellBrushErasesEveryCellEnteredAfterTheFirst) {
  platform::Script s;
  Start(s, {{"chest", 10, 10}, {"chest", 11, 10}, {"chest", 12, 10}, {"chest", 20, 20}});
  s.push_back(ScriptStep::Key(kShift, true));
  Click(s, CellX(20), CellY(20));  // a press and release on one cell removes nothing
  Check(s, [&] { EXPECT_TRUE(HasLower(20, 20)); });
  s.push_back(Move(CellX(10), CellY(10)));
  // The press only marks where the stroke begins, so the chest on cell 10 survives to the end
  // while those on 11 and 12 go as the pointer enters them.
  s.push_back(ScriptStep::Pointer(CellX(10), CellY(10), platform::PTR_LEFT_DOWN));
  s.push_back(Move(CellX(11), CellY(10)));
  Check(s, [&] {
    EXPECT_FALSE(HasLower(11, 10)) << "erased while the button is held";
    EXPECT_TRUE(HasLower(12, 10));
  });
  s.push_back(Move(CellX(12), CellY(10)));
  s.push_back(ScriptStep::Pointer(CellX(12), CellY(10), platform::PTR_LEFT_UP));
  s.push_back(ScriptStep::Key(kShift, false));
  Check(s, [&] {
    EXPECT_TRUE(HasLower(10, 10));
    EXPECT_FALSE(HasLower(12, 10));
    EXPECT_FALSE(Editor().view.state.dragged.Set());
    // The cast holds because SetUp's factory made this tool and the eraser is still selected.
    auto& tool = *static_cast<ClearManager*>(Editor().toolManager.get());
    EXPECT_EQ(tool.LastCell(), (stroke::MapCell{-1, -1}));
  });
  Run(s);
}

TEST_F(EraserTest, RectangleClickErasesTheClickedCellAndADragTheWholeObjectsItTouches) {
  platform::Script s;
  Start(s, {{"chest", 5, 5}, {"chest", 6, 5}, {"town_00", 10, 20}});
  Click(s, CellX(5), CellY(5));
  Check(s, [&] {
    EXPECT_FALSE(HasLower(5, 5));
    EXPECT_TRUE(HasLower(6, 5));
  });
  // The town stands on x 10..13, y 18..20 with its top row in the upper layer; the rectangle
  // reaches only its bottom-left cell.
  s.push_back(Move(CellX(8), CellY(20)));
  s.push_back(ScriptStep::Pointer(CellX(8), CellY(20), platform::PTR_LEFT_DOWN));
  s.push_back(Move(CellX(10), CellY(22)));
  Check(s, [&] {
    const view::CellRect& r = Editor().view.state.dragged;
    EXPECT_EQ(r.x, 8);
    EXPECT_EQ(r.y, 20);
    // Both end cells count: 8 to 10 is 3 wide, 20 to 22 is 3 high.
    EXPECT_EQ(r.w, 3);
    EXPECT_EQ(r.h, 3);
    EXPECT_TRUE(HasLower(10, 20)) << "a rectangle erases on release";
  });
  s.push_back(ScriptStep::Pointer(CellX(10), CellY(22), platform::PTR_LEFT_UP));
  Check(s, [&] {
    // All twelve cells must be empty, though the rectangle covered one: two rows in the lower
    // layer and the top row in the upper.
    for (int x = 10; x < 14; ++x) {
      for (int y = 19; y <= 20; ++y) EXPECT_FALSE(HasLower(x, y)) << x << "," << y;
      EXPECT_FALSE(HasUpper(x, 18)) << x;
    }
    EXPECT_FALSE(Editor().view.state.dragged.Set());
  });
  Run(s);
}

TEST_F(EraserTest, OnlyTheCategoriesOfTheOptionsAreErased) {
  struct Case {
    uint32_t options;
    // What still stands after the stroke: true means the object was spared.
    bool town, tree, monster, chest;
  } cases[] = {
      {dialogs::kDefaultClearOptions, false, false, false, false},
      {CATEGORY_TOWNS, false, true, true, true},
      {1u << TERRAIN_GRASS, true, false, true, true},  // the tree stands on grass
      {1u << TERRAIN_SNOW, true, true, true, true},
      {CATEGORY_MONSTERS | CATEGORY_TREASURE, true, true, false, false},
  };
  platform::Script s;
  Click(s, ToolX(3), kToolY);
  for (const Case& c : cases) {
    // The options are set inside the step; set in the loop body, they would all be overwritten by
    // the last case before the script runs.
    Check(s, [c] {
      Lay({{"town_00", 10, 20}, {"pine-04", 16, 20}, {"mon-01", 18, 19}, {"chest", 19, 21}});
      dialogs::ClearOptions() = c.options;
    });
    // The rectangle takes in the anchors of all four objects, so the options alone decide what
    // goes.
    Drag(s, 8, 18, 20, 22);
    Check(s, [c] {
      SCOPED_TRACE(c.options);
      EXPECT_EQ(HasLower(10, 20), c.town);
      EXPECT_EQ(HasLower(16, 20), c.tree);
      EXPECT_EQ(HasLower(18, 19), c.monster);
      EXPECT_EQ(HasLower(19, 21), c.chest);
    });
  }
  Run(s);
}

TEST_F(EraserTest, OptionsButtonOpensTheOptionsWhoseWholeMapEraseTheStrokesThenFollow) {
  platform::Script s;
  // The second town lies outside the 28 cells in view and far from the stroke below, so only an
  // erase of the whole map can remove it.
  Start(s, {{"town_00", 10, 20}, {"town_00", 40, 60}, {"pine-04", 16, 20}, {"chest", 19, 21}});
  // Set before the window opens, so that pressing OK is enough to erase the towns everywhere.
  Check(s, [&] { dialogs::ClearOptions() = CATEGORY_TOWNS | dialogs::kClearWholeMap; });
  Click(s, 551, 280);   // the options button
  Click(s, 182, 319);   // the window's OK
  Check(s, [&] {
    EXPECT_TRUE(Editor().OnTop());
    EXPECT_FALSE(HasLower(10, 20));
    EXPECT_FALSE(HasLower(40, 60));
    EXPECT_TRUE(HasLower(16, 20));
    // Strokes use the options as they now stand.
    dialogs::ClearOptions() = 1u << TERRAIN_GRASS;
  });
  // Both the tree and the chest lie in this rectangle and on grass.
  Drag(s, 15, 19, 20, 22);
  Check(s, [&] {
    EXPECT_FALSE(HasLower(16, 20));
    EXPECT_TRUE(HasLower(19, 21)) << "treasure is not counted under the grass";
  });
  Run(s);
}

TEST_F(EraserTest, UndoRightAfterAStrokeBringsEverythingBack) {
  auto before = std::make_unique<MapGrid>();
  platform::Script s;
  Start(s, {{"town_00", 10, 20}, {"pine-04", 16, 20}, {"chest", 19, 21}});
  // Copied in a step of its own, once the objects are laid and before the stroke.
  Check(s, [&] { *before = Map().grid; });
  Drag(s, 8, 18, 20, 22);
  // Without this check a stroke that erased nothing would pass the undo test too.
  Check(s, [&] { EXPECT_NE(Map().grid, *before); });
  Click(s, kUndo[0], kUndo[1]);
  // One click on undo must restore the whole stroke, all three objects, with the grid equal to the
  // copy.
  Check(s, [&] { EXPECT_EQ(Map().grid, *before); });
  Run(s);
}

}  // namespace
