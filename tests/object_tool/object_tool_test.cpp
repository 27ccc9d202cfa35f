// The object tool driven through the whole editor on the headless backend: choosing a tool, paging
// the palette, the picker, the preview over the map, placing with a click, refusals and undo.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/frame_buffer.h"
#include "base/input/input_manager.h"
#include "base/message_box.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/res/resource.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widget.h"
#include "base/ui/window.h"
#include "core/text.h"
#include "editor/edit/edit_manager.h"
#include "editor/map_io.h"
#include "editor/object_tool/object_palette.h"
#include "editor/object_tool/overlay_manager.h"
#include "model/catalogue/catalogue.h"
#include "support/headless_harness.h"

namespace {

using platform::ScriptStep;
using platform::PTR_LEFT_DOWN;
using platform::PTR_LEFT_UP;
using platform::PTR_MOVE;
using platform::PTR_RIGHT_DOWN;
using platform::PTR_RIGHT_UP;

EditManager& Editor() { return *TheEditManager(); }
overlay::OverlayManager* Tool() { return dynamic_cast<overlay::OverlayManager*>(Editor().toolManager.get()); }

void Click(platform::Script& s, int x, int y) {
  s.push_back(ScriptStep::Pointer(x, y, PTR_MOVE));
  s.push_back(ScriptStep::Pointer(x, y, PTR_LEFT_DOWN));
  s.push_back(ScriptStep::Pointer(x, y, PTR_LEFT_UP));
}
void Key(platform::Script& s, int scanCode) {
  s.push_back(ScriptStep::Key(scanCode, true));
  s.push_back(ScriptStep::Key(scanCode, false));
}
void Check(platform::Script& s, std::function<void()> f) { s.push_back(ScriptStep::Run(std::move(f))); }

// Screen points of the editing screen and the picker.
constexpr int kObjectToolX = 530, kObjectToolY = 178;
constexpr int kBoxX = 550, kBoxY = 260;
constexpr int kNextX = 611, kPrevX = 492, kArrowY = 320;
int SlotX(int col) { return col * 69 + 30; }
int SlotY(int row) { return row * 53 + 25; }
// The middle of a view cell at the editor's zoom (1: 16-pixel cells).
int ViewX(int column, int size = 16) { return 16 + column * size + size / 2; }
int ViewY(int row, int size = 16) { return 16 + row * size + size / 2; }

class ObjectTool : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    overlay::Palette() = {};
    SetMessageResponder([this](const char* text, int type) -> int {
      boxes.push_back({text, type});
      return ID_OK;
    });
  }
  void TearDown() override {
    SetMessageResponder({});
    overlay::Palette() = {};
    HeadlessTest::TearDown();
  }
  // Runs the editor with the object tool chosen by a click on its button, then `steps`.
  void Run(platform::Script steps) {
    platform::Script s;
    Click(s, kObjectToolX, kObjectToolY);
    Check(s, [] {
      ASSERT_NE(Tool(), nullptr);
      for (Cell& c : Editor().map.grid.cells) c.ground = TERRAIN_GRASS * 20;
      Editor().StartFreshHistory(false);  // a grass map as it was loaded, without unsaved changes
    });
    for (auto& step : steps) s.push_back(std::move(step));
    Check(s, [this] { finished = true; });
    EXPECT_EQ(harness::RunEditorWith(backend, std::move(s)), 0);
    EXPECT_TRUE(finished) << "the script did not run to its end";
  }

  struct Box {
    std::string text;
    int type;
  };
  std::vector<Box> boxes;
  bool finished = false;
};

TEST_F(ObjectTool, ButtonListsTheToolAfterTheEditorWithItsPanel) {
  Run({ScriptStep::Run([] {
    EXPECT_EQ(Editor().tool, 1);
    Manager* tool = Tool();
    EXPECT_STREQ(tool->name, "overlayManager");
    EXPECT_EQ(tool->active, 1);
    EXPECT_EQ(sys::Get().list->top, tool);
    Window* w = Editor().GetWindow();
    for (int id : {38, 40, 41}) EXPECT_NE(w->FindWidget(static_cast<int16_t>(id)), nullptr) << id;
    // The panel background is drawn once, not kept in the list.
    EXPECT_EQ(w->FindWidget(-1), nullptr);
    EXPECT_EQ(Tool()->Entries().size(), 8u);  // page 0, water
  })});
}

TEST_F(ObjectTool, ArrowsTurnThePagesRoundAndClearTheChoice) {
  platform::Script s;
  Click(s, kPrevX, kArrowY);
  Check(s, [] { EXPECT_EQ(overlay::Palette().currentPage, 10); });
  Click(s, kNextX, kArrowY);
  Check(s, [] { EXPECT_EQ(overlay::Palette().currentPage, 0); });
  Click(s, kNextX, kArrowY);
  Check(s, [] {
    EXPECT_EQ(overlay::Palette().currentPage, 1);
    EXPECT_EQ(overlay::Palette().selection, -1);
    // The list is rebuilt only when the picker opens.
    EXPECT_EQ(Tool()->Entries().size(), 8u);
  });
  Run(std::move(s));
}

TEST_F(ObjectTool, PickerChoosesAcrossPagesAndEscapeChoosesNothing) {
  platform::Script s;
  Click(s, kBoxX, kBoxY);  // page 0 opens
  Key(s, 77);              // Right: page 1
  Key(s, 15);              // Tab: page 2
  Key(s, 75);              // Left: page 1
  Key(s, 80);              // Down does nothing on a page of fewer than 81 entries
  Key(s, 81);
  Click(s, SlotX(2), SlotY(1));
  Check(s, [] {
    const overlay::PaletteState& p = overlay::Palette();
    EXPECT_EQ(p.currentPage, 1);
    EXPECT_EQ(p.builtPage, 1);
    EXPECT_EQ(p.selection, 11);
    ASSERT_EQ(Tool()->Entries().size(), 76u);
    EXPECT_EQ(Tool()->Entries()[11].Name(), overlay::BuildPage(1)[11].Name());
  });
  // A click on an empty slot keeps the picker open; Escape leaves it with nothing chosen.
  Click(s, kBoxX, kBoxY);
  Click(s, SlotX(8), SlotY(8));
  Check(s, [] { EXPECT_NE(TheScreenManager()->top, Editor().GetWindow()); });
  Key(s, 1);
  Check(s, [] {
    EXPECT_EQ(overlay::Palette().selection, -1);
    EXPECT_EQ(TheScreenManager()->top, Editor().GetWindow());
  });
  Run(std::move(s));
}

TEST_F(ObjectTool, PickerShowsEveryPictureWholeWithItsOutlineAPixelAway) {
  // Page 1 (grass) has objects of many sizes. For each slot: the picture as the entry alone draws
  // it on the empty slot must show unchanged, and right around it nothing but the slot itself.
  platform::Script s;
  Click(s, kNextX, kArrowY);
  Click(s, kBoxX, kBoxY);
  s.push_back(ScriptStep::Pointer(630, 475, PTR_MOVE));  // the picker has drawn its first screen
  Check(s, [] {
    const std::vector<uint8_t> shown(gFrameBuffer->pixels, gFrameBuffer->pixels + 640 * 480);
    Icon* overlayIcons = Resources().GetIcon("overlay.icn");
    const auto& entries = Tool()->Entries();
    int outlined = 0;
    for (size_t k = 0; k < entries.size() && k < 81; ++k) {
      const int x0 = static_cast<int>(k % 9) * 69, y0 = static_cast<int>(k / 9) * 53;
      const overlay::FootprintSpot at{x0 + 2, y0 + 34, 4, 3, 1};
      auto slotPixels = [&] {
        std::vector<uint8_t> v;
        for (int y = y0; y < y0 + 53; ++y)
          for (int x = x0; x < x0 + 69; ++x) v.push_back(gFrameBuffer->pixels[y * 640 + x]);
        return v;
      };
      for (int y = y0; y < y0 + 53; ++y)
        for (int x = x0; x < x0 + 69; ++x) gFrameBuffer->pixels[y * 640 + x] = 0;
      DrawIcon(overlayIcons, static_cast<int16_t>(x0), static_cast<int16_t>(y0), 3, false);
      const std::vector<uint8_t> slot = slotPixels();
      overlay::DrawObject(entries[k], at, 0);
      const std::vector<uint8_t> picture = slotPixels();
      auto inPicture = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 69 && y < 53 && picture[y * 69 + x] != slot[y * 69 + x];
      };
      int covered = 0, crowded = 0;
      for (int y = 0; y < 53; ++y)
        for (int x = 0; x < 69; ++x) {
          const uint8_t p = shown[(y0 + y) * 640 + x0 + x];
          bool near = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) near = near || inPicture(x + dx, y + dy);
          if (inPicture(x, y)) covered += p != picture[y * 69 + x];
          else if (near) crowded += p != slot[y * 69 + x];
          else outlined += p != slot[y * 69 + x];
        }
      EXPECT_EQ(covered, 0) << entries[k].Name();
      EXPECT_EQ(crowded, 0) << entries[k].Name();
    }
    EXPECT_GT(outlined, 0) << "the outlines are still drawn";
    Resources().Release(overlayIcons);
    std::copy(shown.begin(), shown.end(), gFrameBuffer->pixels);
  });
  Key(s, 1);
  Run(std::move(s));
}

// Picks the first town (page 7, slot 0) through the picker.
void PickFirstTown(platform::Script& s) {
  Click(s, kPrevX, kArrowY);  // 10
  Click(s, kPrevX, kArrowY);  // 9
  Click(s, kPrevX, kArrowY);  // 8
  Click(s, kPrevX, kArrowY);  // 7: towns
  Click(s, kBoxX, kBoxY);
  Click(s, SlotX(0), SlotY(0));
  Check(s, [] {
    ASSERT_EQ(overlay::Palette().selection, 0);
    EXPECT_EQ(Tool()->Entries()[0].Name(), "town_00");
  });
}

// Whether the 480 x 16 line at y holds a name: the fill and one text colour, and some text.
bool NameLineAt(int y) {
  const uint8_t* px = gFrameBuffer->pixels;
  const uint8_t fill = px[y * 640 + 479];
  int text = 0;
  for (int row = y; row < y + 16; ++row)
    for (int x = 0; x < 480; ++x) {
      const uint8_t v = px[row * 640 + x];
      if (v == fill) continue;
      if (v != ColourMap[1]) return false;
      ++text;
    }
  return text > 20;
}

TEST_F(ObjectTool, HoveredObjectsAreNamedInThePickerAndOnTheBox) {
  platform::Script s;
  PickFirstTown(s);
  s.push_back(ScriptStep::Pointer(kBoxX, kBoxY, PTR_MOVE));
  Check(s, [] { EXPECT_EQ(text::ToUtf8(Editor().status.Text()), "Город (синий)"); });
  Click(s, kBoxX, kBoxY);
  for (int i = 0; i < 5; ++i) Key(s, 77);  // page 1: 76 entries, the last row partly filled
  Check(s, [] {
    ASSERT_EQ(overlay::Palette().currentPage, 1);
    EXPECT_FALSE(NameLineAt(464));
  });
  s.push_back(ScriptStep::Pointer(SlotX(1), SlotY(0), PTR_MOVE));
  Check(s, [] {
    EXPECT_TRUE(NameLineAt(464)) << "a name line at the bottom";
    EXPECT_FALSE(NameLineAt(0));
  });
  s.push_back(ScriptStep::Pointer(SlotX(0), SlotY(8), PTR_MOVE));  // the bottom row: the line goes up
  Check(s, [] {
    EXPECT_TRUE(NameLineAt(0));
    EXPECT_FALSE(NameLineAt(464));
  });
  s.push_back(ScriptStep::Pointer(SlotX(8), SlotY(8), PTR_MOVE));  // an empty slot: no name
  Check(s, [] { EXPECT_FALSE(NameLineAt(0) || NameLineAt(464)); });
  Key(s, 1);
  Run(std::move(s));
}

TEST_F(ObjectTool, ClickPlacesTheChosenObjectAtThePreviewedCell) {
  platform::Script s;
  PickFirstTown(s);
  s.push_back(ScriptStep::Pointer(ViewX(12), ViewY(10), PTR_MOVE));
  Check(s, [] {
    EXPECT_TRUE(Tool()->PreviewShown());
    EXPECT_EQ(Editor().view.state.cursorColumn, 12);
    EXPECT_EQ(Editor().view.state.cursorRow, 10);
  });
  auto before = std::make_shared<MapGrid>();
  Check(s, [before] {
    *before = Editor().map.grid;
    EXPECT_FALSE(Editor().map.changed);
  });
  Click(s, ViewX(12), ViewY(10));
  Check(s, [before] {
    MapModel& map = Editor().map;
    EXPECT_EQ(map.snapshot, *before);  // undo goes back to the map before the click
    EXPECT_TRUE(map.changed);
    EXPECT_EQ(map.CellAt(14, 10).primaryType, 0xA8);
    EXPECT_EQ(map.CellAt(14, 10).recordIndex, 1);
    EXPECT_EQ(map.recordCount, 2u);
    EXPECT_EQ(map.SerialsAt(12, 10).lowerSerial, map.placementCounter);
    EXPECT_EQ(overlay::Palette().lastPlacedX, 12);
    EXPECT_EQ(overlay::Palette().lastPlacedY, 10);
    EXPECT_FALSE(Editor().status.Showing());
    // Undo takes the town away, and pressed again brings it back.
    Editor().Undo();
    EXPECT_EQ(map.CellAt(14, 10).primaryType, 0);
    Editor().Undo();
    EXPECT_EQ(map.CellAt(14, 10).primaryType, 0xA8);
  });
  // The same cell again is taken: refused on the status line with a beep, the map unchanged.
  auto placed = std::make_shared<MapGrid>();
  auto beeps = std::make_shared<int>();
  Check(s, [=, this] {
    *placed = Editor().map.grid;
    *beeps = backend.beeps;
  });
  s.push_back(ScriptStep::Pointer(ViewX(12), ViewY(10), PTR_LEFT_DOWN));
  s.push_back(ScriptStep::Pointer(ViewX(12), ViewY(10), PTR_LEFT_UP));
  Check(s, [=, this] {
    EXPECT_EQ(Editor().map.grid, *placed);
    EXPECT_EQ(Editor().map.snapshot, *placed);
    EXPECT_TRUE(Editor().status.Showing());
    EXPECT_EQ(Editor().status.Text(), "Неподходящее место"_cp);
    EXPECT_EQ(backend.beeps, *beeps + 1);
    EXPECT_EQ(Editor().map.recordCount, 2u);
  });
  Run(std::move(s));
}

// Over a place the object cannot take, its preview shows shaded; the refusal keeps its words.
TEST_F(ObjectTool, PreviewOverARefusedPlaceIsShaded) {
  platform::Script s;
  PickFirstTown(s);
  auto accepted = std::make_shared<std::vector<uint8_t>>();
  // The gate cell (12, 10) of a town anchored there, at 16 pixels a cell.
  auto gateCell = [] {
    std::vector<uint8_t> px;
    for (int y = 176; y < 192; ++y)
      for (int x = 208; x < 224; ++x) px.push_back(gFrameBuffer->pixels[y * 640 + x]);
    return px;
  };
  s.push_back(ScriptStep::Pointer(ViewX(12), ViewY(10), PTR_MOVE));
  Check(s, [=] { *accepted = gateCell(); });
  // The next cell of the bottom row taken: the same place is refused, the gate cell's ground unchanged.
  Check(s, [] { Editor().map.CellAt(13, 10).lowerSprite = 0; });
  s.push_back(ScriptStep::Pointer(ViewX(5), ViewY(5), PTR_MOVE));
  s.push_back(ScriptStep::Pointer(ViewX(12), ViewY(10), PTR_MOVE));
  Check(s, [=] {
    const std::vector<uint8_t> refused = gateCell();
    ASSERT_EQ(refused.size(), accepted->size());
    for (size_t i = 0; i < refused.size(); ++i) ASSERT_EQ(refused[i], ShadeTable[(*accepted)[i]]) << i;
  });
  Click(s, ViewX(12), ViewY(10));
  Check(s, [] { EXPECT_EQ(Editor().status.Text(), "Неподходящее место"_cp); });
  Run(std::move(s));
}

// A town placed, then taken back with Ctrl+Z (the undo button then swaps nothing back) and brought
// back with Ctrl+Y: each map saves and loads again, its record going and coming with it.
TEST_F(ObjectTool, ATownUndoneAndRedoneThroughTheHistoryKeepsAMapThatLoads) {
  auto chord = [](platform::Script& s, int key) {
    s.push_back(ScriptStep::Key(SC_CTRL, true));
    Key(s, key);
    s.push_back(ScriptStep::Key(SC_CTRL, false));
  };
  auto savesAndLoads = [](uint32_t records) {
    MapModel saved = Editor().map;
    ASSERT_EQ(saved.recordCount, records);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rededit-town-history-" + std::to_string(getpid()) + ".MAP");
    ASSERT_EQ(SaveMapToPath(saved, file), MapFileStatus::kOk);
    MapModel reread;
    EXPECT_EQ(LoadMapFromPath(reread, file), MapFileStatus::kOk);
    EXPECT_EQ(reread.grid, saved.grid);
    EXPECT_EQ(reread.recordCount, records);
    std::filesystem::remove(file);
  };
  platform::Script s;
  PickFirstTown(s);
  Click(s, ViewX(12), ViewY(10));
  Click(s, ViewX(22), ViewY(10));  // its snapshot holds the first town
  Check(s, [] {
    ASSERT_EQ(Editor().map.CellAt(14, 10).primaryType, 0xA8);
    ASSERT_EQ(Editor().map.CellAt(24, 10).primaryType, 0xA8);
  });
  chord(s, SC_Z);
  chord(s, SC_Z);
  Check(s, [&] {
    EXPECT_EQ(Editor().map.CellAt(14, 10).primaryType, 0);
    EXPECT_EQ(Editor().map.CellAt(24, 10).primaryType, 0);
    savesAndLoads(1);
  });
  // The undo button's snapshot was retaken: it cannot bring back a town without its record.
  Click(s, 520, 356);
  Check(s, [&] {
    EXPECT_EQ(Editor().map.CellAt(14, 10).primaryType, 0);
    savesAndLoads(1);
  });
  chord(s, SC_Y);
  Check(s, [&] {
    EXPECT_EQ(Editor().map.CellAt(14, 10).primaryType, 0xA8);
    EXPECT_EQ(Editor().map.CellAt(24, 10).primaryType, 0);
    savesAndLoads(2);
  });
  Run(std::move(s));
}

TEST_F(ObjectTool, PreviewKeepsTheObjectInsideTheView) {
  platform::Script s;
  PickFirstTown(s);
  Check(s, [] { Editor().view.ToggleZoom(); });  // 32-pixel cells, 14 to a side
  s.push_back(ScriptStep::Pointer(ViewX(12, 32), ViewY(0, 32), PTR_MOVE));
  Check(s, [] {
    ASSERT_EQ(Editor().view.state.zoom, 0);
    EXPECT_EQ(Editor().view.state.cursorColumn, 10);
    EXPECT_EQ(Editor().view.state.cursorRow, 2);
  });
  // Leaving the map view takes the preview away.
  s.push_back(ScriptStep::Pointer(kBoxX, kBoxY, PTR_MOVE));
  Check(s, [] { EXPECT_FALSE(Tool()->PreviewShown()); });
  Run(std::move(s));
}

// Pixels of one physical colour in a frame-buffer rectangle.
int CountColour(int x, int y, int w, int h, uint8_t colour) {
  int n = 0;
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) n += gFrameBuffer->pixels[row * gFrameBuffer->width + col] == colour;
  return n;
}

TEST_F(ObjectTool, ChosenObjectIsShownInTheBoxAndOutlinedOverTheMap) {
  auto emptyBox = std::make_shared<std::vector<uint8_t>>();
  auto lowerOutline = std::make_shared<int>();
  platform::Script s;
  Check(s, [emptyBox, lowerOutline] {
    ASSERT_NE(gFrameBuffer, nullptr);
    for (int row = 227; row < 297; ++row)
      for (int col = 509; col < 595; ++col) emptyBox->push_back(gFrameBuffer->pixels[row * 640 + col]);
    // The town's lower rows at view cells 12..15, 9..10 (16-pixel cells).
    *lowerOutline = CountColour(16 + 12 * 16, 16 + 9 * 16, 64, 32, ColourMap[199]);
  });
  PickFirstTown(s);
  s.push_back(ScriptStep::Pointer(ViewX(12), ViewY(10), PTR_MOVE));
  Check(s, [emptyBox, lowerOutline] {
    std::vector<uint8_t> box;
    for (int row = 227; row < 297; ++row)
      for (int col = 509; col < 595; ++col) box.push_back(gFrameBuffer->pixels[row * 640 + col]);
    EXPECT_NE(box, *emptyBox);
    EXPECT_GT(CountColour(16 + 12 * 16, 16 + 9 * 16, 64, 32, ColourMap[199]), *lowerOutline + 16);
    // The upper row is outlined in its own colour.
    EXPECT_GT(CountColour(16 + 12 * 16, 16 + 8 * 16, 64, 16, ColourMap[101]), 16);
  });
  Run(std::move(s));
}

TEST_F(ObjectTool, RightButtonOnTheBoxExplainsItAndOpensNothing) {
  platform::Script s;
  s.push_back(ScriptStep::Pointer(kBoxX, kBoxY, PTR_MOVE));
  s.push_back(ScriptStep::Pointer(kBoxX, kBoxY, PTR_RIGHT_DOWN));
  s.push_back(ScriptStep::Pointer(kBoxX, kBoxY, PTR_RIGHT_UP));
  // A later left click elsewhere must not be taken for a release of the box.
  Click(s, ViewX(3), ViewY(3));
  Check(s, [this] {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Выбранный объект."_cp);
    EXPECT_EQ(boxes[0].type, MSG_HELP);
    EXPECT_EQ(TheScreenManager()->top, Editor().GetWindow());
    EXPECT_EQ(overlay::Palette().selection, -1);
  });
  Run(std::move(s));
}

TEST_F(ObjectTool, ClosingGivesBackEveryResourceAndWidget) {
  auto held = [] {
    int n = 0;
    for (Resource* r = Resources().cache; r; r = r->next) n += r->refCount;
    return n;
  };
  platform::Script s;
  PickFirstTown(s);
  s.push_back(ScriptStep::Pointer(ViewX(12), ViewY(10), PTR_MOVE));
  Check(s, [&] {
    const int widgets = Editor().GetWindow()->WidgetCount();
    Editor().SelectTool(-1);
    const int without = held();
    EXPECT_EQ(Editor().GetWindow()->WidgetCount(), widgets - 3);
    EXPECT_EQ(Editor().GetWindow()->FindWidget(38), nullptr);
    Editor().SelectTool(1);
    Editor().SelectTool(-1);
    EXPECT_EQ(held(), without);
    EXPECT_FALSE(Editor().afterAnimation);
  });
  Run(std::move(s));
}

TEST_F(ObjectTool, PageAndChoiceSurviveSwitchingTools) {
  platform::Script s;
  PickFirstTown(s);
  Check(s, [] {
    Editor().SelectTool(-1);
    EXPECT_EQ(Editor().toolManager, nullptr);
    Editor().SelectTool(1);
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(overlay::Palette().currentPage, 7);
    EXPECT_EQ(overlay::Palette().selection, 0);
    EXPECT_EQ(Tool()->Entries().size(), 10u);
    EXPECT_EQ(Tool()->SelectedWidth(), 4);
    EXPECT_EQ(Tool()->SelectedHeight(), 3);
    EXPECT_EQ(overlay::Palette().lastPlacedX, -1);
  });
  Run(std::move(s));
}

}  // namespace
