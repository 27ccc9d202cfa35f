// The menu bar the backend draws: opening with the pointer and the keyboard, choosing, refusing
// greyed items, and how greyed items look.
#include <gtest/gtest.h>

#include <vector>

#include "core/text.h"
#include "editor/main_window.h"
#include "platform/menu_bar.h"

namespace {

using platform::MenuBar;
using platform::MenuKey;

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<platform::Menu> menus = DefaultMenu();
    menus[1].items[3].enabled = false;  // 1280 x 1024 greyed
    bar.SetMenus(menus);
  }
  // The middle of a box.
  static int Cx(const MenuBar::Box& b) { return b.x + b.w / 2; }
  static int Cy(const MenuBar::Box& b) { return b.y + b.h / 2; }

  MenuBar bar;
};

TEST_F(MenuBarTest, PointerOpensAMenuAndChoosesAnItem) {
  const MenuBar::Box screen = bar.TitleBox(1);
  EXPECT_TRUE(bar.PointerDown(Cx(screen), Cy(screen)).taken);
  EXPECT_EQ(bar.OpenMenu(), 1);
  EXPECT_EQ(bar.PointerUp(Cx(screen), Cy(screen)).command, 0);  // still open after the click
  EXPECT_EQ(bar.OpenMenu(), 1);

  // Sliding onto the next title opens that one instead.
  bar.PointerMove(Cx(bar.TitleBox(2)), Cy(bar.TitleBox(2)));
  EXPECT_EQ(bar.OpenMenu(), 2);
  bar.PointerMove(Cx(screen), Cy(screen));

  const MenuBar::Box item = bar.ItemBox(1);
  bar.PointerMove(Cx(item), Cy(item));
  EXPECT_EQ(bar.Highlighted(), 1);
  bar.PointerDown(Cx(item), Cy(item));
  const MenuBar::Outcome chosen = bar.PointerUp(Cx(item), Cy(item));
  EXPECT_EQ(chosen.command, CMD_SIZE_800);
  EXPECT_FALSE(bar.Engaged());
}

TEST_F(MenuBarTest, GreyedItemsAreRefusedAndClicksElsewhereCloseTheMenu) {
  bar.PointerDown(Cx(bar.TitleBox(1)), Cy(bar.TitleBox(1)));
  bar.PointerUp(Cx(bar.TitleBox(1)), Cy(bar.TitleBox(1)));
  const MenuBar::Box greyed = bar.ItemBox(3);
  bar.PointerDown(Cx(greyed), Cy(greyed));
  EXPECT_EQ(bar.PointerUp(Cx(greyed), Cy(greyed)).command, 0);
  EXPECT_EQ(bar.OpenMenu(), 1);

  // A click in the picture only closes the menu: the program does not see it.
  EXPECT_TRUE(bar.PointerDown(600, 400).taken);
  EXPECT_FALSE(bar.Engaged());
  EXPECT_FALSE(bar.PointerDown(600, 400).taken);
}

TEST_F(MenuBarTest, AltAndTheUnderlinedLetterWorkTheMenu) {
  // Alt+П opens the help menu on its first item; Down skips the separator; Enter chooses.
  EXPECT_TRUE(bar.Key(MenuKey::Letter, "П"_cp[0], true).taken);
  EXPECT_EQ(bar.OpenMenu(), 2);
  EXPECT_EQ(bar.Highlighted(), 0);
  bar.Key(MenuKey::Down);
  EXPECT_EQ(bar.Highlighted(), 2);
  EXPECT_EQ(bar.Key(MenuKey::Enter).command, CMD_ABOUT);
  EXPECT_FALSE(bar.Engaged());

  // Alt+э (either case), then the item's letter.
  bar.Key(MenuKey::Letter, "э"_cp[0], true);
  EXPECT_EQ(bar.OpenMenu(), 1);
  EXPECT_EQ(bar.Key(MenuKey::Letter, '8').command, CMD_SIZE_800);

  // The letter of a greyed item is refused and the menu stays open.
  bar.Key(MenuKey::Letter, "Э"_cp[0], true);
  EXPECT_EQ(bar.Key(MenuKey::Letter, '2').command, 0);
  EXPECT_EQ(bar.OpenMenu(), 1);
  bar.Key(MenuKey::Escape);  // back to the title
  EXPECT_EQ(bar.OpenMenu(), -1);
  EXPECT_TRUE(bar.Engaged());
  bar.Key(MenuKey::Escape);
  EXPECT_FALSE(bar.Engaged());

  // Alt alone, then the arrows; without Alt a letter is the program's.
  EXPECT_FALSE(bar.Key(MenuKey::Letter, 'f').taken);
  bar.Key(MenuKey::AltTap);
  EXPECT_TRUE(bar.Engaged());
  bar.Key(MenuKey::Left);  // wraps to the last title
  bar.Key(MenuKey::Down);
  EXPECT_EQ(bar.OpenMenu(), 3);
  bar.Key(MenuKey::Right);  // and round to the first
  EXPECT_EQ(bar.OpenMenu(), 0);
  EXPECT_EQ(bar.Key(MenuKey::Enter).command, CMD_NEW_MAP);
}

TEST_F(MenuBarTest, GreyedItemsAreDrawnEngravedEnabledOnesInText) {
  bar.Key(MenuKey::Letter, "э"_cp[0], true);
  bar.Key(MenuKey::Up);  // the highlight away from the items looked at
  platform::Canvas canvas;
  canvas.Resize(640, 480);
  bar.Draw(canvas, 640);
  auto count = [&](const MenuBar::Box& b, uint32_t colour) {
    int n = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
      for (int x = b.x; x < b.x + b.w; ++x) n += canvas.At(x, y) == colour;
    return n;
  };
  const MenuBar::Box greyed = bar.ItemBox(3), enabled = bar.ItemBox(1);
  EXPECT_GT(count(greyed, platform::kShadow), 20);
  EXPECT_GT(count(greyed, platform::kHighlight), 20);
  EXPECT_EQ(count(greyed, platform::kText), 0);
  EXPECT_GT(count(enabled, platform::kText), 20);
  EXPECT_EQ(count(enabled, platform::kShadow), 0);
  EXPECT_EQ(canvas.At(1, bar.Height() / 2), platform::kFace);  // the bar across the top
  EXPECT_EQ(canvas.At(639, bar.Height() + 30), 0u);            // and nothing over the picture
}

TEST(MenuBarScale, HiDpiDoublesTheBar) {
  MenuBar bar;
  EXPECT_EQ(bar.Height(), 0);  // no menu, no bar
  bar.SetMenus(DefaultMenu());
  const int single = bar.Height();
  bar.SetScale(2);
  EXPECT_EQ(bar.Height(), 2 * single);
  EXPECT_EQ(bar.TitleBox(1).w, 2 * [&] {
    MenuBar one;
    one.SetMenus(DefaultMenu());
    return one.TitleBox(1).w;
  }());
}

}  // namespace

// The chrome laid over the picture: opaque pixels replace it, transparent ones leave it, and a
// half-transparent dimming darkens each channel by itself (no channel's rounding spills into the
// next), only inside the rectangle asked for.
TEST(ChromeOverPicture, LaysPixelsOverByTheirAlpha) {
  platform::Canvas chrome;
  chrome.Resize(4, 2);
  chrome.pixels = {0x00000000u, 0xFF112233u, 0x80000000u, 0x80FFFFFFu,
                   0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u};
  std::vector<uint32_t> picture(8, 0xFF8040C0u);
  platform::LayOver(chrome, picture.data(), 4, 0, 0, 4, 1);
  EXPECT_EQ(picture[0], 0xFF8040C0u);
  EXPECT_EQ(picture[1], 0xFF112233u);
  EXPECT_EQ(picture[2], 0xFF402060u);
  EXPECT_EQ(picture[3], 0xFFC0A0E0u);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(picture[i], 0xFF8040C0u) << "outside the rectangle";
}
