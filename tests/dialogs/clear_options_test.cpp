// The eraser options: the marks' rules, and erasing the whole map when the dialog ends with OK.
#include <gtest/gtest.h>

#include "core/text.h"
#include "dialog_fixture.h"

namespace {

using namespace dialogtest;
using dialogs::ClearOptions;
using dialogs::ToggleClearOption;

TEST(ClearOptionMarks, AllSetsTheLowTwentyAndAnyOfThemSwitchesAllOff) {
  const struct {
    uint32_t before;
    int bit;
    uint32_t after;
  } cases[] = {
      {0x0, 20, 0x1FFFFF},          // all on: bits 0..19 with it
      {0x1FFFFF, 20, 0x0FFFFF},     // all off again: the others stay
      {0x1FFFFF, 8, 0x0FFEFF},      // a low mark turns all off
      {0x100000, 3, 0x000008},
      {0x3FFF, 21, 0x203FFF},       // update the map
      {0x203FFF, 21, 0x3FFF},
      {0x3FFF, 25, 0x2003FFF},      // a mark with no meaning is only stored
      {0x3FFF, 31, 0x80003FFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToggleClearOption(c.before, c.bit), c.after) << std::hex << c.before << " bit " << std::dec << c.bit;
}

class ClearOptionsDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ClearOptions() = dialogs::kDefaultClearOptions;
  }
  void TearDown() override {
    ClearOptions() = dialogs::kDefaultClearOptions;
    DialogTest::TearDown();
  }
  // A fixture map with a monster, a tree and a town; opens the dialog inside a script step.
  void Open(Script& s, int& result) {
    Check(s, [] {
      FillLand(Map());
      ASSERT_EQ(PlaceObject(Map(), RecOfType(0x9A), 3, 3), PlaceResult::kPlaced);
      ASSERT_EQ(PlaceObject(Map(), RecOfType(0x9A), 20, 40), PlaceResult::kPlaced);
      ASSERT_EQ(PlaceObject(Map(), Rec("town_00"), 10, 20), PlaceResult::kPlaced);
      TakeSnapshot(Map());
    });
    Check(s, [&result] { result = dialogs::EditClearOptions(); });
  }
  static int Monsters() {
    int n = 0;
    for (const Cell& c : Map().grid.cells) n += c.primaryType == 0x9A;
    return n;
  }
  static void Mark(Script& s, int bit) {
    if (bit < 7) ClickControl(s, 150, 40 + 32 * bit, 16, 16);
    else if (bit < 11) ClickControl(s, 370, 40 + 32 * (bit - 7), 16, 16);
    else ClickControl(s, 370, bit == 20 ? 176 : 208, 16, 16);
  }
  static void Ok(Script& s) { ClickControl(s, 130, 290, 72, 26); }
  static void Cancel(Script& s) { ClickControl(s, 218, 290, 72, 26); }
};

TEST_F(ClearOptionsDialog, OkWithUpdateAndOnlyMonstersErasesEveryMonsterAndNothingElse) {
  Script s;
  int result = -1;
  MapGrid before;
  Open(s, result);
  // Inside the dialog: the marks show the options, then only monsters and "update the map".
  Check(s, [&] {
    before = Map().grid;
    EXPECT_EQ(Label(104), "Обновить карту:"_cp);
    for (int16_t b = 0; b < 11; ++b) EXPECT_TRUE(Visible(static_cast<int16_t>(64 + b))) << b;
    EXPECT_FALSE(Visible(84));
    EXPECT_FALSE(Visible(85));
    ClearOptions() = 0;
    Top()->Redraw(false);
  });
  Mark(s, 8);
  Mark(s, 21);
  Check(s, [] {
    EXPECT_EQ(ClearOptions(), (1u << 8) | (1u << 21));
    EXPECT_TRUE(Visible(72));
    EXPECT_TRUE(Visible(85));
    EXPECT_FALSE(Visible(71));
  });
  Ok(s);
  Check(s, [&] {
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Monsters(), 0);
    EXPECT_EQ(Map().CellAt(12, 20).primaryType, 0xA8);  // the town stays
    EXPECT_TRUE(Map().snapshot == before);             // undo brings the monsters back
    EXPECT_TRUE(Map().changed);
  });
  Run(s);
}

TEST_F(ClearOptionsDialog, CancelErasesNothingEvenWithUpdateSet) {
  Script s;
  int result = -1;
  ClearOptions() = (1u << 8) | (1u << 21);
  Open(s, result);
  Mark(s, 20);  // all: sets the low twenty
  Cancel(s);
  Check(s, [&] {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Monsters(), 2);
    EXPECT_FALSE(Map().changed);
    // The options are one word for the run; Cancel does not put them back.
    EXPECT_EQ(ClearOptions(), 0x3FFFFFu);
  });
  Run(s);
}

}  // namespace
