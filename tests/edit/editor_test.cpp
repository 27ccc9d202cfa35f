// The editing screen driven through the real main loop: tools, keys, commands, undo, the status
// line and the view commands.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "base/frame_buffer.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/res/resource.h"
#include "base/ui/widgets.h"
#include "base/wait.h"
#include "core/random.h"
#include "core/text.h"
#include "editor/edit/edit_texts.h"
#include "editor/view/radar_picture.h"
#include "editor_fixture.h"
#include "model/map_file.h"
#include "model/map_folder.h"

namespace {

using namespace edittest;

TEST_F(EditorTest, OpensOnTheTerrainToolAndTabCyclesThroughAllFour) {
  UseFakeTools();
  platform::Script s;
  Check(s, [&] {
    EXPECT_EQ(Editor().tool, 0);
    EXPECT_STREQ(sys::Get().list->top->name, "fakeTool");  // listed right after the edit manager
    EXPECT_EQ(Editor().toolManager->below, &Editor());
  });
  for (int expected : {1, 2, 3, 0, 1}) {
    Key(s, 15);
    Check(s, [&, expected] { EXPECT_EQ(Editor().tool, expected); });
  }
  Run(s);
  EXPECT_EQ(log.made, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST_F(EditorTest, ToolButtonsSelectAndLightTheirTool) {
  UseFakeTools();
  platform::Script s;
  Click(s, ToolX(3), kToolY);
  Check(s, [&] {
    EXPECT_EQ(Editor().tool, 3);
    for (int i = 0; i < 4; ++i) {
      auto* sprite = static_cast<SpriteWidget*>(FindWidget(static_cast<int16_t>(103 + i)));
      EXPECT_EQ(sprite->sprite, 26 + 2 * i + (i == 3)) << "tool " << i;
    }
  });
  Run(s);
}

TEST_F(EditorTest, WithoutToolManagersNoToolIsSelectedAndNoButtonLit) {
  platform::Script s;
  Key(s, 15);
  Check(s, [&] {
    EXPECT_EQ(Editor().tool, -1);
    EXPECT_EQ(Editor().toolManager, nullptr);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(static_cast<SpriteWidget*>(FindWidget(static_cast<int16_t>(103 + i)))->sprite, 26 + 2 * i);
  });
  Run(s);
}

TEST_F(EditorTest, EscapeAnsweredNoKeepsRunningAndTheToolNeverSeesTheKey) {
  UseFakeTools();
  platform::Script s;
  Key(s, 1);
  Check(s, [&] { EXPECT_EQ(Editor().tool, 0); });
  Run(s);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, edit::QuitQuestion());
  EXPECT_EQ(boxes[0].type, MSG_QUESTION);
  for (const Event& e : log.seen) EXPECT_FALSE(e.type == EV_KEY_DOWN && e.code == 1);
  EXPECT_TRUE(log.SawType(EV_KEY_UP));  // other key events do reach it
}

TEST_F(EditorTest, EscapeAnsweredYesEndsTheProgram) {
  answers = {ID_YES};
  platform::Script s{ScriptStep::Wait(1000)};
  Key(s, 1);
  // The shutdown still lets messages through while it waits; by then the editor is going.
  bool runningAfter = true;
  Check(s, [&] { runningAfter = !sys::Get().shuttingDown; });
  EXPECT_EQ(harness::RunEditorWith(backend, s), 0);
  EXPECT_FALSE(runningAfter);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(EditorTest, ButtonUpsNeverReachTheToolButPressesAndReleasesOfWidgetsDo) {
  UseFakeTools();
  platform::Script s;
  Click(s, 200, 200);  // the map view
  s.push_back(ScriptStep::Pointer(200, 200, platform::PTR_RIGHT_DOWN));
  s.push_back(ScriptStep::Pointer(200, 200, platform::PTR_RIGHT_UP));
  Run(s);
  EXPECT_TRUE(log.SawWidget(WE_PRESSED, 9));
  EXPECT_TRUE(log.SawWidget(WE_RELEASED, 9));
  EXPECT_FALSE(log.SawType(EV_LEFT_UP));
  EXPECT_FALSE(log.SawType(EV_RIGHT_UP));
}

TEST_F(EditorTest, UndoSwapsWithTheSnapshotAndASecondUndoRedoes) {
  MapGrid before, after;
  platform::Script s;
  Check(s, [&] {
    MapModel& m = Editor().map;
    TakeSnapshot(m);
    before = m.grid;
    m.CellAt(5, 6).ground = 21;
    m.SerialsAt(5, 6).lowerSerial = 9;
    after = m.grid;
  });
  Click(s, kUndo[0], kUndo[1]);
  Check(s, [&] { EXPECT_TRUE(Editor().map.grid == before); });
  Click(s, kUndo[0], kUndo[1]);
  Check(s, [&] { EXPECT_TRUE(Editor().map.grid == after); });
  Run(s);
}

TEST_F(EditorTest, F3OnAllWaterChangesNothingAndUsesNoSerial) {
  MapGrid before;
  uint16_t counter = 0;
  platform::Script s;
  Check(s, [&] {
    before = Editor().map.grid;
    counter = Editor().map.placementCounter;
  });
  Key(s, 61);
  Check(s, [&] {
    EXPECT_TRUE(Editor().map.grid == before);
    EXPECT_EQ(Editor().map.placementCounter, counter);
  });
  Run(s);
}

TEST_F(EditorTest, SaveShowsTheProblemsFirstAndTheSavedMessageLast) {
  std::string name;
  platform::Script s;
  Check(s, [&] {
    SetMapName(Editor().map.info, "Остров"_cp);
    name = Editor().map.fileName;
  });
  Click(s, kSave[0], kSave[1]);
  Run(s);
  ASSERT_GE(boxes.size(), 2u);  // an empty map has problems (no castle, no hero)
  EXPECT_EQ(boxes.back().text, "'Остров' сохранена успешно"_cp);
  EXPECT_EQ(boxes.back().type, MSG_INFO);
  EXPECT_TRUE(std::filesystem::exists(MapFilePath(name)));
}

TEST_F(EditorTest, NewMapAnsweredYesClearsTheMapNoLeavesIt) {
  answers = {ID_NO, ID_YES};
  platform::Script s;
  // A map as it was loaded: without unsaved changes the new-map question comes alone.
  Check(s, [&] {
    Editor().map.CellAt(1, 1).ground = 30;
    Editor().StartFreshHistory(false);
  });
  Click(s, kNew[0], kNew[1]);
  Check(s, [&] { EXPECT_EQ(Editor().map.CellAt(1, 1).ground, 30); });
  Click(s, kNew[0], kNew[1]);
  Check(s, [&] { EXPECT_EQ(TerrainOf(Editor().map.CellAt(1, 1).ground), TERRAIN_WATER); });
  Run(s);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, edit::NewMapQuestion());
}

TEST_F(EditorTest, QuitAnsweredNoKeepsRunning) {
  platform::Script s;
  Click(s, kQuit[0], kQuit[1]);
  Run(s);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, edit::QuitQuestion());
}

TEST_F(EditorTest, StatusBeepClearsItselfAfterOneAndAHalfSeconds) {
  uint32_t shownAt = 0;
  platform::Script s;
  Check(s, [&] {
    Editor().StatusBeep("Нельзя"_cp);
    shownAt = GetTicks();
    EXPECT_TRUE(Editor().status.Showing());
    EXPECT_EQ(gFrameBuffer->pixels[470 * 640 + 470], 0);  // the strip is blanked
  });
  s.push_back(ScriptStep::Wait(1400));
  Check(s, [&] { EXPECT_TRUE(Editor().status.Showing()); });
  s.push_back(ScriptStep::Wait(200));
  Check(s, [&] {
    EXPECT_FALSE(Editor().status.Showing());
    EXPECT_GE(GetTicks() - shownAt, 1500u);
    EXPECT_EQ(Editor().status.ClearTime(), 0u);
  });
  Run(s);
  EXPECT_EQ(backend.beeps, 1);
}

TEST_F(EditorTest, StatusTextIsKeptAndShownAgainWithoutText) {
  platform::Script s;
  Check(s, [&] {
    const std::string longText(300, 'x');
    Editor().ShowStatus(longText.c_str());
    EXPECT_EQ(Editor().status.Text().size(), 199u);
    Editor().ShowStatus("abc");
    Editor().ShowStatus(nullptr);
    EXPECT_EQ(Editor().status.Text(), "abc");
    Editor().ClearStatus();
    EXPECT_FALSE(Editor().status.Showing());
  });
  Run(s);
}

// Dragging one scroll bar's thumb draws that bar again and shows it; the other bar, under the
// status line, is left as it is on the screen and in the frame buffer alike.
TEST_F(EditorTest, ThumbDragsShowEverythingTheyDraw) {
  platform::Script s;
  for (const auto& thumb : {std::array<int, 2>{472, 43}, std::array<int, 2>{43, 472}}) {
    Check(s, [] { Editor().ShowStatus("abc"); });
    Click(s, thumb[0], thumb[1]);
    Check(s, [this] {
      EXPECT_TRUE(Editor().status.Showing());
      EXPECT_EQ(0, std::memcmp(backend.frame.data(), gFrameBuffer->pixels, backend.frame.size()));
    });
  }
  Run(s);
}

TEST_F(EditorTest, HelpOnAreasAndButtons) {
  UseFakeTools();
  platform::Script s;
  RightClick(s, 200, 200);          // the map view
  RightClick(s, 560, 96);           // the radar
  RightClick(s, ToolX(1), kToolY);  // the object tool
  s.push_back(ScriptStep::Pointer(kZoom[0], kZoom[1], platform::PTR_RIGHT_DOWN));  // a command
  s.push_back(ScriptStep::Pointer(kZoom[0], kZoom[1], platform::PTR_RIGHT_UP));
  // The help took the tool button's release: a later click elsewhere must not select it.
  Click(s, 200, 200);
  Check(s, [&] { EXPECT_EQ(Editor().tool, 0); });
  Run(s);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, edit::AreaHelp(9));
  EXPECT_EQ(boxes[1].text, edit::AreaHelp(39));
  EXPECT_EQ(boxes[2].text, edit::AreaHelp(104));
  EXPECT_EQ(boxes[3].text, edit::ButtonHelp(102));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes[i].type, MSG_HELP);
}

TEST_F(EditorTest, ZoomButtonAndRadarClickMoveTheView) {
  platform::Script s;
  Check(s, [&] {
    EXPECT_EQ(Editor().view.state.zoom, 1);
    Editor().view.state.originX = Editor().view.state.originY = 5;
  });
  Click(s, kZoom[0], kZoom[1]);
  Check(s, [&] {
    EXPECT_EQ(Editor().view.state.zoom, 0);
    EXPECT_EQ(Editor().view.state.originX, 15);
  });
  Click(s, 560, 96);
  Check(s, [&] {
    EXPECT_EQ(Editor().view.state.originX, 33);
    EXPECT_EQ(Editor().view.state.originY, 33);
    EXPECT_EQ(FindWidget(12)->x, 35 + static_cast<int>(33 * 402.0 / 59));
  });
  Run(s);
}

TEST_F(EditorTest, RadarDragFollowsThePointerUntilTheButtonGoesUp) {
  platform::Script s;
  s.push_back(Move(500, 40));
  s.push_back(ScriptStep::Pointer(500, 40, platform::PTR_LEFT_DOWN));
  s.push_back(Move(600, 140));
  Check(s, [&] { EXPECT_EQ(Editor().view.state.originX, 44); });  // (600 - 480) / 2 - 14 = 46, clamped
  s.push_back(Move(520, 60));
  s.push_back(ScriptStep::Pointer(520, 60, platform::PTR_LEFT_UP));
  s.push_back(Move(600, 140));  // after the release the view stays
  Check(s, [&] {
    EXPECT_EQ(Editor().view.state.originX, 6);
    EXPECT_EQ(Editor().view.state.originY, 8);
  });
  Run(s);
}

TEST_F(EditorTest, ScrollArrowsAndTheBarDragMoveTheOrigin) {
  platform::Script s;
  Click(s, 456, 472);  // right arrow
  Click(s, 472, 456);  // down arrow
  Click(s, 472, 456);
  Check(s, [&] {
    EXPECT_EQ(Editor().view.state.originX, 1);
    EXPECT_EQ(Editor().view.state.originY, 2);
  });
  // Drag the horizontal thumb to the far end.
  s.push_back(Move(40, 472));
  s.push_back(ScriptStep::Pointer(40, 472, platform::PTR_LEFT_DOWN));
  s.push_back(Move(300, 472));
  s.push_back(Move(700, 472));
  s.push_back(ScriptStep::Pointer(700, 472, platform::PTR_LEFT_UP));
  Check(s, [&] {
    // The thumb stops at 428: trunc((428 - 35) / (402 / 45)) = 43.
    EXPECT_EQ(Editor().view.state.originX, 43);
    EXPECT_EQ(FindWidget(12)->flags & WF_PRESSED, 0);
  });
  Run(s);
}

TEST_F(EditorTest, AnimatedCellsInViewChangeFrameWhileIdle) {
  int frame = -1;
  platform::Script s;
  Check(s, [&] { frame = Editor().view.state.frame; });
  s.push_back(ScriptStep::Wait(500));
  Check(s, [&] {
    EXPECT_EQ(Editor().view.state.frame, frame) << "nothing animated, nothing redrawn";
    Cell& c = Editor().map.CellAt(30, 5);  // outside the view at the origin
    c.lowerGroup = 12;
    c.lowerSprite = 0;
    c.flags = CELL_LOWER_ANIMATED;
  });
  s.push_back(ScriptStep::Wait(500));
  Check(s, [&] {
    EXPECT_EQ(Editor().view.state.frame, frame);
    Editor().view.state.originX = 10;  // now it is in view
  });
  s.push_back(ScriptStep::Wait(500));
  Check(s, [&] {
    // About three beats in half a second.
    const int beats = (Editor().view.state.frame - frame + 6) % 6;
    EXPECT_GE(beats, 2);
    EXPECT_LE(beats, 4);
  });
  Run(s);
}

TEST_F(EditorTest, TrackPointerNotesTheHoveredWidgetAndTheCursorCell) {
  platform::Script s;
  s.push_back(Move(16 + 16 * 5 + 3, 16 + 16 * 7 + 15));  // view cell (5, 7) at zoom 1
  Check(s, [] {
    Event hover = WidgetEvent(WE_HOVER, ID_MAP_VIEW);
    EXPECT_EQ(Editor().TrackPointer(hover), 1);
    EXPECT_EQ(Editor().hoveredWidget, ID_MAP_VIEW);
    EXPECT_EQ(Editor().view.state.cursorColumn, 5);
    EXPECT_EQ(Editor().view.state.cursorRow, 7);
    Event radar = WidgetEvent(WE_HOVER, ID_RADAR);
    EXPECT_EQ(Editor().TrackPointer(radar), 1);
    EXPECT_EQ(Editor().hoveredWidget, ID_RADAR);
    EXPECT_EQ(Editor().view.state.cursorColumn, 5);  // only the map view moves the cursor
  });
  Run(s);
}

TEST_F(EditorTest, AMapHeldBackForSavingShowsCoverTilesAndABlankRadar) {
  auto viewPixels = [] {
    std::vector<uint8_t> v;
    for (int y = 16; y < 464; ++y) v.insert(v.end(), gFrameBuffer->pixels + y * 640 + 16, gFrameBuffer->pixels + y * 640 + 464);
    return v;
  };
  auto radarPixel = [] { return gFrameBuffer->pixels[(16 + 2 * 60) * 640 + 480 + 2 * 60]; };
  platform::Script s;
  Check(s, [&] {
    EditManager& e = Editor();
    e.view.pendingSave = true;
    e.RedrawView();
    const std::vector<uint8_t> water = viewPixels();
    for (Cell& c : e.map.grid.cells) c.ground = 21;
    e.RedrawView();
    EXPECT_TRUE(viewPixels() == water) << "the held-back map shows through";
    e.DrawRadar();
    EXPECT_EQ(radarPixel(), ColourMap[0]);
    e.view.pendingSave = false;
    e.RedrawView();
    EXPECT_FALSE(viewPixels() == water);
    e.DrawRadar();
    EXPECT_EQ(radarPixel(), ColourMap[99]);  // grass
  });
  Run(s);
}

// The radar keeps its picture between redraws and repaints only the cells that changed: after
// every change (a cell, the whole map, the held-back state, something drawn over the radar, the
// view marker moving) the radar must look as if every cell's dot and the marker were drawn anew.
TEST_F(EditorTest, TheRadarLooksAsIfEveryDotWereDrawnAnew) {
  auto radar = [] {
    std::vector<uint8_t> v;
    for (int y = 16; y < 160; ++y) v.insert(v.end(), gFrameBuffer->pixels + y * 640 + 480, gFrameBuffer->pixels + y * 640 + 624);
    return v;
  };
  auto drawnAnew = [&radar](EditManager& e) {
    Icon* icon = Resources().GetIcon("buttons.icn");
    const auto colours = RadarColours(e.map, e.view.pendingSave);
    for (int i = 0; i < kCellCount; ++i)
      DrawIconInColour(icon, static_cast<int16_t>(480 + 2 * (i % 72)), static_cast<int16_t>(16 + 2 * (i / 72)), 21,
                       colours[i], false);
    DrawIconInColour(icon, static_cast<int16_t>(480 + 2 * e.view.state.originX),
                     static_cast<int16_t>(16 + 2 * e.view.state.originY), e.view.state.zoom == 0 ? 22 : 23, 190, false);
    Resources().Release(icon);
    return radar();
  };
  platform::Script s;
  Check(s, [&] {
    EditManager& e = Editor();
    auto same = [&](const char* what) {
      e.DrawRadar();
      const std::vector<uint8_t> shown = radar();
      EXPECT_TRUE(shown == drawnAnew(e)) << what;
    };
    same("the first redraw");
    e.map.CellAt(10, 10).ground = 20;
    e.map.CellAt(71, 71).ground = 45;
    same("two cells painted");
    e.map.CellAt(30, 5).lowerGroup = 10;
    e.map.CellAt(30, 5).lowerSprite = 3;
    same("a town");
    for (Cell& c : e.map.grid.cells) c.ground = 100;
    same("the whole map");
    FillRect(gFrameBuffer, 470, 10, 100, 100, 7);
    same("something drawn over the radar");
    e.view.state.originX = 40, e.view.state.originY = 12;
    same("the marker moved");
    e.view.pendingSave = true;
    same("held back");
    e.view.pendingSave = false;
    e.view.state.zoom = 1 - e.view.state.zoom;
    same("shown again, the other zoom");
  });
  Run(s);
}

TEST_F(EditorTest, RulersHighlightTheCursorCellOnlyWhileThePointerIsOverTheView) {
  // Pixels of the highlight colour in the label of top-ruler column c (zoom 1).
  auto lit = [](int c) {
    int n = 0;
    for (int y = 2; y < 15; ++y)
      for (int x = 16 * c + 19; x < 16 * c + 32; ++x) n += gFrameBuffer->pixels[y * 640 + x] == ColourMap[1];
    return n;
  };
  int highlighted = 0;
  platform::Script s;
  s.push_back(Move(16 + 16 * 3 + 5, 100));
  Check(s, [&] {
    Event hover = WidgetEvent(WE_HOVER, ID_MAP_VIEW);
    Editor().TrackPointer(hover);
    highlighted = lit(3);
    EXPECT_GT(highlighted, lit(4));
  });
  s.push_back(Move(560, 96));  // over the radar
  Check(s, [&] {
    Editor().view.DrawRulers();
    EXPECT_LT(lit(3), highlighted);
    EXPECT_EQ(Editor().view.state.cursorColumn, 3);  // kept for when the pointer comes back
  });
  Run(s);
}

TEST_F(EditorTest, TheDraggedRectangleIsOutlinedInsideItsCells) {
  auto px = [](int x, int y) { return gFrameBuffer->pixels[y * 640 + x]; };
  platform::Script s;
  Check(s, [&] {
    view::MapView& v = Editor().view;
    v.state.originX = 1;
    v.state.dragged = {3, 3, 2, 1};  // cells (3..4, 3) seen from origin x 1: pixels 48..79, 64..79
    v.RedrawView();
    for (auto [x, y] : {std::pair{48, 64}, {78, 64}, {48, 78}, {79, 64}, {79, 78}, {60, 79}, {48, 70}})
      EXPECT_EQ(px(x, y), 180) << x << "," << y;
    const uint8_t inside = px(60, 70), outside = px(80, 70);
    v.state.dragged = {};
    v.RedrawView();
    EXPECT_EQ(px(60, 70), inside);
    EXPECT_EQ(px(80, 70), outside);
    EXPECT_NE(px(48, 64), 180);
    // At zoom 0 the bars are two pixels thick.
    v.state.zoom = 0;
    v.state.originX = 0;
    v.state.dragged = {1, 1, 1, 1};  // pixels 48..79, 48..79
    v.RedrawView();
    EXPECT_EQ(px(49, 60), 180);
    EXPECT_EQ(px(78, 60), 180);
    EXPECT_NE(px(50, 60), 180);
  });
  Run(s);
}

// Every resource the editing screen takes when it opens goes back when it closes, and it opens
// again as it was.
TEST_F(EditorTest, CloseGivesBackWhatOpenTookAndTheScreenReopens) {
  auto held = [] {
    int n = 0;
    for (Resource* r = Resources().cache; r; r = r->next) n += r->refCount;
    return n;
  };
  platform::Script s;
  Check(s, [&] {
    ManagerList& list = *sys::Get().list;
    const int open = held();
    RemoveManager(list, &Editor());
    EXPECT_EQ(Editor().active, 0);
    EXPECT_EQ(Editor().GetWindow(), nullptr);
    EXPECT_LT(held(), open);
    ASSERT_EQ(AddManager(list, &Editor(), -1), 0);
    EXPECT_EQ(held(), open);
    EXPECT_EQ(Editor().active, 1);
  });
  Click(s, kZoom[0], kZoom[1]);  // the reopened screen still answers
  Check(s, [] { EXPECT_EQ(Editor().view.state.zoom, 0); });
  Run(s);
}

}  // namespace

TEST_F(EditorTest, SavingShowsTheBusyPointerAndPutsItBack) {
  std::vector<int> cursors;
  platform::Script s;
  Check(s, [&] {
    sys::Get().hooks.setMouseCursor = [&](int index) { cursors.push_back(index); };
  });
  Click(s, kSave[0], kSave[1]);
  Run(s);
  // 1000 only repeats the pointer already shown (the input manager asks for it on pointer moves).
  std::erase(cursors, 1000);
  EXPECT_EQ(cursors, (std::vector<int>{1, 0}));
}
