// The cell tool: which editor a click opens, the cell frame under the pointer, and the raw cell
// window with its fields, marks, Cancel and Escape.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/system.h"
#include "core/text.h"
#include "dialogs/dialog_fixture.h"
#include "editor/cell_info/events_manager.h"
#include "model/map_adjust.h"
#include "model/map_file.h"
#include "model/map_tables.h"

namespace {

using namespace dialogtest;
using events::CellEditor;

TEST(CellToolRouting, EachActionTypeOpensItsEditorAndEverythingElseTheRawWindow) {
  const struct {
    uint8_t type;
    CellEditor editor;
  } cases[] = {
      {0xA8, CellEditor::kTown},    {0xC0, CellEditor::kTown},    {0xC1, CellEditor::kTown},
      {0x9A, CellEditor::kMonster}, {0xBF, CellEditor::kMonster}, {0xC3, CellEditor::kMonster},
      {0xC6, CellEditor::kMonster}, {0xC7, CellEditor::kHero},    {0x28, CellEditor::kRawCell},
      {0x1A, CellEditor::kRawCell}, {0x47, CellEditor::kRawCell}, {0xC2, CellEditor::kRawCell},
      {0x00, CellEditor::kRawCell}, {0xFF, CellEditor::kRawCell},
  };
  for (const auto& c : cases) EXPECT_EQ(events::EditorFor(c.type), c.editor) << std::hex << int(c.type);
}

class CellTool : public DialogTest {
 protected:
  // A town anchored at (10, 20): its gate is (12, 20).
  void PlaceTown(Script& s) {
    Check(s, [] {
      FillLand(Map());
      ASSERT_EQ(PlaceObject(Map(), Rec("town_00"), 10, 20), PlaceResult::kPlaced);
      ASSERT_EQ(Map().CellAt(12, 20).primaryType, 0xA8);
      AsLoaded();
    });
  }
  static constexpr int kOk[4] = {110, 320, 72, 26}, kCancel[4] = {198, 320, 72, 26};
  static void Ok(Script& s) { ClickControl(s, kOk[0], kOk[1], kOk[2], kOk[3]); }
  static void Cancel(Script& s) { ClickControl(s, kCancel[0], kCancel[1], kCancel[2], kCancel[3]); }
  // Field 700 + k of the raw cell window.
  static void TypeByte(Script& s, int k, const char* keys) { TypeInto(s, 146, 44 + 22 * k, 48, 18, keys); }
};

TEST_F(CellTool, IsTheEventsManagerWithItsPanelListedAfterTheEditor) {
  Script s;
  SelectCellTool(s);
  Check(s, [] {
    EXPECT_EQ(Editor().tool, 2);
    ASSERT_NE(Editor().toolManager, nullptr);
    EXPECT_STREQ(Editor().toolManager->name, "eventsManager");
    EXPECT_EQ(Editor().toolManager->kind, KIND_EDITOR);
    EXPECT_EQ(Editor().toolManager->below, &Editor());
  });
  Key(s, 15);  // Tab to the eraser takes the tool and its panel away again
  Check(s, [] {
    EXPECT_NE(Editor().tool, 2);
    for (Widget* w = Editor().GetWindow()->first; w; w = w->next) {
      auto* sprite = dynamic_cast<SpriteWidget*>(w);
      EXPECT_FALSE(sprite && sprite->id == -1 && sprite->sprite == 37) << "panel left behind";
    }
  });
  Run(s);
}

TEST_F(CellTool, TheGateOpensTheTownEditorAndOtherTownCellsTheMessageOrTheRawWindow) {
  Script s;
  PlaceTown(s);
  SelectCellTool(s);
  Click(s, CellX(12), CellY(20));
  Check(s, [] { EXPECT_EQ(TopName(), "edittown.bin"); });
  ClickControl(s, 288, 340, 72, 26);  // the town editor's Cancel
  Check(s, [] { EXPECT_EQ(Top(), Editor().GetWindow()); });

  // Level 0: another cell of the town only explains.
  Click(s, CellX(10), CellY(20));
  Check(s, [&] {
    EXPECT_EQ(Top(), Editor().GetWindow());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Информация доступна только для клеток с героями, монстрами или ворот городов и замков."_cp);
    sys::Get().cellInfoLevel = 1;
  });
  Click(s, CellX(10), CellY(20));
  Check(s, [] {
    EXPECT_EQ(TopName(), "cellwin.bin");
    const Cell& c = Map().CellAt(10, 20);
    EXPECT_EQ(Text(700), std::to_string(c.ground));
    EXPECT_EQ(Text(708), std::to_string(c.primaryType));
    EXPECT_EQ(Label(710), std::to_string(Map().SerialsAt(10, 20).lowerSerial));
  });
  Cancel(s);
  Run(s);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(CellTool, ARightClickOpensNothing) {
  Script s;
  PlaceTown(s);
  SelectCellTool(s);
  RightClick(s, CellX(12), CellY(20));
  Check(s, [] {
    EXPECT_EQ(Top(), Editor().GetWindow());
    EXPECT_FALSE(Map().changed);
  });
  Run(s);
  // Only the editing screen's help on the map view.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].type, MSG_HELP);
}

TEST_F(CellTool, TheFrameFollowsCellsNotPixels) {
  Script s;
  int presents = 0;
  SelectCellTool(s);
  s.push_back(Move(CellX(3) - 6, CellY(4) - 6));
  Check(s, [&] {
    EXPECT_EQ(Editor().view.state.cursorColumn, 3);
    EXPECT_EQ(Editor().view.state.cursorRow, 4);
    presents = backend.presentCount;
  });
  s.push_back(Move(CellX(3) + 5, CellY(4) + 5));  // the same cell
  Check(s, [&] { EXPECT_EQ(backend.presentCount, presents); });
  s.push_back(Move(560, 420));                    // off the view, onto the command buttons
  s.push_back(Move(CellX(3), CellY(4)));          // and back onto the same cell
  Check(s, [&] { presents = backend.presentCount; });
  s.push_back(Move(CellX(3) + 1, CellY(4)));
  Check(s, [&] { EXPECT_EQ(backend.presentCount, presents); });
  s.push_back(Move(CellX(5), CellY(4)));
  Check(s, [&] {
    EXPECT_EQ(Editor().view.state.cursorColumn, 5);
    EXPECT_GT(backend.presentCount, presents);
  });
  Run(s);
}

TEST_F(CellTool, RawWindowStoresTypedBytesClampsGroupsAndIgnoresNegatives) {
  Script s;
  Check(s, [] {
    sys::Get().cellInfoLevel = 1;
    Map().CellAt(2, 3) = Cell{21, 1, 4, 0, kNoSprite, 0, 0, 0, 0x28, 0};
  });
  SelectCellTool(s);
  Click(s, CellX(2), CellY(3));
  TypeByte(s, 3, "20");   // a group byte: above 13, the last sprite group, becomes 13
  TypeByte(s, 2, "300");  // 300 keeps its low 8 bits
  TypeByte(s, 0, "-5");   // ignored
  TypeByte(s, 9, "x");    // not a number: 0
  Check(s, [] {
    const Cell& c = Map().CellAt(2, 3);
    EXPECT_EQ(c.upperGroup, 13);
    EXPECT_EQ(Text(703), "13");
    EXPECT_EQ(c.lowerSprite, 300 & 0xFF);
    EXPECT_EQ(c.ground, 21);
    EXPECT_EQ(Text(700), "21");
    EXPECT_EQ(c.recordIndex, 0);
  });
  Ok(s);
  Check(s, [] {
    EXPECT_EQ(Top(), Editor().GetWindow());
    EXPECT_TRUE(Map().changed);
  });
  Run(s);
}

// Whatever is typed, the cell stays one that a saved map reads back with: a ground tile of the
// terrain table, one of the fourteen sprite groups, and no reference to a record the map does not
// have (or one of another size).
TEST_F(CellTool, RawWindowKeepsTheCellOneAMapFileCanHold) {
  const struct {
    uint8_t recordIndex;  // of the cell before, whose type is plain scenery
    std::vector<std::pair<int, const char*>> typed;  // byte, text
    int byte;
    uint8_t stored;
  } cases[] = {
      {0, {{0, "200"}}, 0, 139},
      {0, {{0, "139"}}, 0, 139},
      {0, {{1, "14"}}, 1, 13},
      {0, {{1, "13"}}, 1, 13},
      {0, {{3, "255"}}, 3, 13},
      {1, {{8, "168"}}, 8, 168},             // a town gate naming record 1, a town's
      {1, {{8, "199"}}, 8, 0x28},            // a hero would name a town's record: not taken
      {0, {{8, "199"}}, 8, 199},             // a hero naming no record yet
      {0, {{8, "168"}, {9, "5"}}, 9, 0},     // there is no record 5
      {0, {{8, "168"}, {9, "1"}}, 9, 1},
      {6, {{8, "0"}, {8, "168"}}, 8, 0},     // a cell naming no record 6 as scenery stays scenery
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.typed.back().first) + " <- " + c.typed.back().second);
    Script s;
    Check(s, [&c] {
      sys::Get().cellInfoLevel = 1;
      ClearRecords(Map());
      AddRecord(Map(), std::vector<uint8_t>(kTownRecordSize));  // record 1: a town's
      Map().CellAt(2, 3) = Cell{21, 1, 4, 0, kNoSprite, 0, 0, 0, 0x28, c.recordIndex};
    });
    SelectCellTool(s);
    Click(s, CellX(2), CellY(3));
    for (const auto& [byte, text] : c.typed) TypeByte(s, byte, text);
    Ok(s);
    Check(s, [&c] {
      Cell cell = Map().CellAt(2, 3);
      uint8_t* bytes[] = {&cell.ground, &cell.lowerGroup, nullptr, &cell.upperGroup, nullptr, nullptr,
                          nullptr,      nullptr,          &cell.primaryType, &cell.recordIndex};
      EXPECT_EQ(*bytes[c.byte], c.stored);
      MapProblems problems;
      PreSaveAdjust(Map(), problems);
      const std::vector<uint8_t> file = EncodeMapFile(Map(), BuildDerivedTables(Map(), problems));
      std::string reason;
      EXPECT_NE(DecodeMapFile(file.data(), file.size(), reason), nullptr) << text::ToUtf8(reason);
    });
    Run(s);
  }
}

TEST_F(CellTool, RawWindowMarksFlipBitsAndCancelRestoresAllTenBytes) {
  Script s;
  // Record index 0: the action bit makes the cell a town gate, which names no record yet.
  const Cell original{45, 2, 7, 3, 9, 0, 0x05, 0x80, 0x28, 0};
  Check(s, [&] {
    sys::Get().cellInfoLevel = 1;
    Map().CellAt(4, 5) = original;
    AsLoaded();
  });
  SelectCellTool(s);
  Click(s, CellX(4), CellY(5));
  Check(s, [] {
    for (int16_t k = 0; k < 8; ++k) EXPECT_EQ(Visible(static_cast<int16_t>(64 + k)), k == 0 || k == 2) << k;
    EXPECT_FALSE(Visible(72));
  });
  // Each click flips the bit and shows its new state.
  ClickControl(s, 226, 110, 16, 16);  // bit 2: 0x05 -> 0x01
  ClickControl(s, 226, 88, 16, 16);   // bit 1: -> 0x03
  ClickControl(s, 226, 250, 16, 16);  // the action bit: 0x28 -> 0xA8
  TypeByte(s, 1, "9");
  Check(s, [] {
    const Cell& c = Map().CellAt(4, 5);
    EXPECT_EQ(c.flags, 0x03);
    EXPECT_EQ(c.primaryType, 0xA8);
    EXPECT_EQ(c.lowerGroup, 9);
    EXPECT_FALSE(Visible(66));
    EXPECT_TRUE(Visible(65));
    EXPECT_TRUE(Visible(72));
  });
  Cancel(s);
  Check(s, [&] {
    EXPECT_EQ(Map().CellAt(4, 5), original);
    EXPECT_FALSE(Map().changed);
  });
  Run(s);
}

TEST_F(CellTool, EscapeClosesTheRawWindowKeepingTheChanges) {
  Script s;
  Check(s, [] { sys::Get().cellInfoLevel = 1; });
  SelectCellTool(s);
  Click(s, CellX(6), CellY(6));
  ClickControl(s, 226, 66, 16, 16);  // bit 0
  Key(s, 1);
  Check(s, [] {
    EXPECT_EQ(Top(), Editor().GetWindow());
    EXPECT_EQ(Map().CellAt(6, 6).flags & 1, 1);
    EXPECT_TRUE(Map().changed);
  });
  Run(s);
  EXPECT_TRUE(boxes.empty()) << "Escape in the dialog must not reach the editing screen's quit question";
}

}  // namespace
