// The random map settings: sliders dragged and stepped, the land share kept at 20, the shares
// scaled when the dialog closes, and the two marks.
#include <gtest/gtest.h>

#include <array>

#include "core/text.h"
#include "dialog_fixture.h"
#include "editor/dialogs/random_map_params.h"

namespace {

using namespace dialogtest;
using dialogs::NormalizeShares;
using dialogs::RandomMapParams;
using dialogs::RandomParams;

// The expected shares are written to one decimal, hence the tolerance: 30 of 170 is 17.647 percent
// and passes as 17.6.
void ExpectShares(const RandomMapParams& p, std::array<double, 7> expected) {
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(p.terrainShare[i], expected[static_cast<size_t>(i)], 0.05) << "share " << i;
}

TEST(NormalizeShares, PinnedTopsUpGrassAndClosingScalesToAHundredWithWaterCapped) {
  RandomMapParams p;
  ExpectShares(p, {30, 30, 20, 0, 0, 0, 20});
  p.terrainShare[0] = 100;
  // The pinned share keeps its value. Land already adds up to 30 + 20 + 20 = 70, above the 20 it
  // needs, so grass stays too and the total may stand at 170 for now.
  NormalizeShares(p, 0);
  ExpectShares(p, {100, 30, 20, 0, 0, 0, 20});
  // Without a pinned share the total of 170 is scaled to 100: water becomes 100 / 170 = 58.8
  // percent and grass 30 / 170 = 17.6.
  NormalizeShares(p, dialogs::kNoPinnedShare);
  ExpectShares(p, {58.8, 17.6, 11.8, 0, 0, 0, 11.8});

  RandomMapParams bare;
  for (double& share : bare.terrainShare) share = 0;
  bare.terrainShare[0] = 100;
  // With no land at all, grass is raised from 0 to 20 while the pinned water stays at 100.
  NormalizeShares(bare, 0);
  ExpectShares(bare, {100, 20, 0, 0, 0, 0, 0});
  // Water ends at its cap of 75 and grass at 20, so this result adds up to 95, not to 100.
  NormalizeShares(bare, dialogs::kNoPinnedShare);
  ExpectShares(bare, {75, 20, 0, 0, 0, 0, 0});

  RandomMapParams none;
  for (double& share : none.terrainShare) share = 0;
  NormalizeShares(none, dialogs::kNoPinnedShare);
  ExpectShares(none, {75, 20, 0, 0, 0, 0, 0});
}

// The parameters outlive a dialog and are shared by the tests, so they are reset on both sides of
// each test.
class RandomSettings : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dialogs::ResetRandomParams();
  }
  void TearDown() override {
    dialogs::ResetRandomParams();
    DialogTest::TearDown();
  }
  // The call returns only once the dialog is closed, so the steps that follow run while it is
  // still in progress. Until then `result` keeps the -1 it started with; afterwards it is 1 for OK
  // and 0 for Cancel.
  static void Open(Script& s, int& result) { Check(s, [&result] { result = dialogs::EditRandomSettings(); }); }
  // Relative to the dialog, unlike KnobCentre, which gives a screen position: for the value 30
  // this is 225, and KnobCentre gives 16 + 225 + 8 = 249.
  static int KnobX(int16_t id) { return Top()->FindWidget(id)->x; }
  // The window's offset of 16, the first row of the share or density sliders, 24 for each further
  // row, and 4 more to land inside the knob.
  static int RowY(int row, bool density) { return 16 + (density ? 225 : 29) + 24 * row + 4; }
  // Presses at screen x on slider `row` (the knob or the track, whichever lies there), moves to
  // `toX` and lets go.
  static void Drag(Script& s, int row, bool density, int fromX, int toX) {
    const int y = RowY(row, density);
    s.push_back(Move(fromX, y));
    s.push_back(ScriptStep::Pointer(fromX, y, platform::PTR_LEFT_DOWN));
    s.push_back(Move(toX, y));
    s.push_back(ScriptStep::Pointer(toX, y, platform::PTR_LEFT_UP));
  }
  // The knob's centre on the screen for a value.
  static int KnobCentre(double value) { return 16 + static_cast<int>(227 * value / 100 + 157) + 8; }
  static void Less(Script& s, int row, bool density) { ClickControl(s, 136, (density ? 222 : 26) + 24 * row, 16, 16); }
  static void More(Script& s, int row, bool density) { ClickControl(s, 406, (density ? 222 : 26) + 24 * row, 16, 16); }
  static void Ok(Script& s) { ClickControl(s, 145, 400, 72, 26); }
  static void Cancel(Script& s) { ClickControl(s, 233, 400, 72, 26); }
};

TEST_F(RandomSettings, DraggingWaterToTheEndGivesAHundredAndClosingScalesTheShares) {
  Script s;
  int result = -1;
  Open(s, result);
  Check(s, [] {
    EXPECT_EQ(TopName(), "editnew.bin");
    EXPECT_EQ(Label(300), "Вода:"_cp);
    EXPECT_EQ(Label(1400), "Сохранить без просмотра:"_cp);
    EXPECT_EQ(KnobX(500), 225);   // 30
    EXPECT_EQ(KnobX(503), 157);   // 0
    EXPECT_EQ(KnobX(1000), 270);  // 50
    EXPECT_TRUE(Visible(1100));
    EXPECT_FALSE(Visible(1101));
    EXPECT_FALSE(Visible(1300));
  });
  // The centre for 100 is at 16 + 384 + 8 = 408, so 630 lies well past the track's end and the
  // value must stop at 100.
  Drag(s, 0, false, KnobCentre(30), 630);
  Check(s, [] {
    EXPECT_EQ(RandomParams().terrainShare[0], 100);
    EXPECT_EQ(KnobX(500), 384);
    EXPECT_FALSE(Top()->FindWidget(500)->flags & WF_PRESSED);
  });
  Ok(s);
  Check(s, [&] {
    EXPECT_EQ(result, 1);
    ExpectShares(RandomParams(), {58.8, 17.6, 11.8, 0, 0, 0, 11.8});
  });
  Run(s);
}

TEST_F(RandomSettings, WithNoLandSettingWaterRaisesGrassAtOnceAndClosingCapsWater) {
  Script s;
  int result = -1;
  // Set before the dialog opens, so that the knob already stands at 40 when the drag looks for it
  // there.
  Check(s, [] {
    for (double& share : RandomParams().terrainShare) share = 0;
    RandomParams().terrainShare[0] = 40;
  });
  Open(s, result);
  Drag(s, 0, false, KnobCentre(40), 500);
  Check(s, [] { ExpectShares(RandomParams(), {100, 20, 0, 0, 0, 0, 0}); });
  Cancel(s);  // Cancel keeps the changes and still normalizes
  Check(s, [&] {
    EXPECT_EQ(result, 0);
    ExpectShares(RandomParams(), {75, 20, 0, 0, 0, 0, 0});
  });
  Run(s);
}

TEST_F(RandomSettings, TrackClicksDensityDragsStepsAndMarks) {
  Script s;
  int result = -1;
  Check(s, [] { RandomParams().density[4] = 100; });
  Open(s, result);
  Drag(s, 1, true, 16 + 157 + 8 + 113, 16 + 157 + 8 + 113);  // a click halfway along the trees' track
  Drag(s, 2, true, KnobCentre(50), 0);                        // mines dragged past the left end
  Less(s, 3, false);   // swamp at 0 stays 0
  More(s, 4, true);    // monsters at 100 stay 100
  Less(s, 0, true);    // mountains 49
  More(s, 5, false);   // desert 1
  ClickControl(s, 294, 348, 16, 16);  // land in the centre
  ClickControl(s, 294, 374, 16, 16);  // save without viewing
  // Checked before closing, which would scale the shares: with desert at 1 they add up to 101, and
  // desert would become 0.99.
  Check(s, [] {
    const RandomMapParams& p = RandomParams();
    EXPECT_EQ(p.density[1], 50);
    EXPECT_EQ(p.density[2], 0);
    EXPECT_EQ(p.terrainShare[3], 0);
    EXPECT_EQ(p.density[4], 100);
    EXPECT_EQ(p.density[0], 49);
    EXPECT_EQ(p.terrainShare[5], 1);
    EXPECT_EQ(p.scatterLand, 0);
    EXPECT_EQ(p.saveWithoutViewing, 1);
    EXPECT_FALSE(Visible(1100));
    EXPECT_TRUE(Visible(1101));
    EXPECT_TRUE(Visible(1300));
    EXPECT_EQ(KnobX(1002), 157);
  });
  ClickControl(s, 294, 374, 16, 16);  // and off again
  Ok(s);
  Check(s, [&] {
    EXPECT_EQ(result, 1);
    EXPECT_EQ(RandomParams().saveWithoutViewing, 0);
    double total = 0;
    for (double share : RandomParams().terrainShare) total += share;
    // Closing has brought the 101 back to 100; the tolerance only allows for floating-point
    // rounding in the sum.
    EXPECT_NEAR(total, 100, 1e-9);
  });
  Run(s);
}

}  // namespace
