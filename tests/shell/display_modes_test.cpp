// The two presentation modes and the switch between them, the repaint of a window region and the
// display's error report.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <vector>

#include "core/text.h"
#include "shell/shell_fixture.h"

namespace {

// Drives the editor's shell against the fixture's backend and checks what reached that backend,
// the display state and the settings record. The tests fill the settings or the backend's switches
// before Start, which opens the window from them, then change mode directly or through menu
// messages, pumping the queue before reading the outcome of a direct switch. The helpers below
// supply a known picture and palette, so a round trip through full screen can be compared byte by
// byte. The last tests cover the rectangle a paint request presents and the wording of a failed
// present.
std::vector<uint8_t> Pattern() {
  std::vector<uint8_t> p(640 * 480);
  // Values run from 10 to 245, so the picture holds no zero byte and cannot match a cleared frame.
  // The row term shifts each row against the one above.
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(10 + (i * 7 + i / 640) % 236);
  return p;
}

std::vector<uint8_t> GreyPalette() {
  std::vector<uint8_t> pal(768);
  // Components stay within 0 to 63, so the grey ramp repeats four times over the 256 entries.
  for (int i = 0; i < 256; ++i) pal[i * 3] = pal[i * 3 + 1] = pal[i * 3 + 2] = static_cast<uint8_t>(i % 64);
  return pal;
}

bool SameColours(const platform::Rgb* a, const platform::Rgb* b) {
  for (int i = 0; i < 256; ++i)
    if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
  return true;
}

TEST_F(ShellTest, FullScreenAndBackKeepPicturePaletteAndWindowPlace) {
  GetSettings().editor.clientWidth = 800;
  GetSettings().editor.clientHeight = 600;
  GetSettings().editor.left = 40;
  GetSettings().editor.top = 30;
  Start();
  const std::vector<uint8_t> picture = Pattern();
  std::memcpy(wingraph::FramePixels(), picture.data(), picture.size());
  const std::vector<uint8_t> palette = GreyPalette();
  SetDisplayPalette(palette.data());
  platform::Rgb shown[256];
  // The reference is what the display holds after taking the palette, not the 0 to 63 input, so
  // both later comparisons are in the display's own values.
  std::memcpy(shown, display::Get().colours, sizeof shown);

  ASSERT_TRUE(wingraph::SetFullScreen(true));
  Pump();
  EXPECT_TRUE(backend.fullScreen);
  EXPECT_TRUE(display::IsFullScreen());
  EXPECT_EQ(GetSettings().editor.fullScreen, 1);
  EXPECT_EQ(sys::Get().clientWidth, 640);  // one to one
  EXPECT_EQ(sys::Get().clientHeight, 480);
  EXPECT_EQ(backend.frame, picture);
  EXPECT_TRUE(SameColours(backend.lastColours, shown));
  // The window's record is not touched by the full-screen size, nor by moves meanwhile.
  MainWindowProc({platform::Msg::Moved, 0, 0});
  EXPECT_EQ(GetSettings().editor.clientWidth, 800);
  EXPECT_EQ(GetSettings().editor.left, 40);
  EXPECT_FALSE(wingraph::SetFullScreen(true));  // already there

  // With the backend's copy wiped, the match further down proves that leaving full screen
  // presented the picture again.
  std::fill(backend.frame.begin(), backend.frame.end(), 0);
  ASSERT_TRUE(wingraph::SetFullScreen(false));
  Pump();
  EXPECT_FALSE(backend.fullScreen);
  EXPECT_EQ(GetSettings().editor.fullScreen, 0);
  EXPECT_TRUE(backend.framed);
  EXPECT_FALSE(backend.menus.empty());
  EXPECT_EQ(backend.clientWidth, 800);
  EXPECT_EQ(backend.clientHeight, 600);
  EXPECT_EQ(backend.left, 40);
  EXPECT_EQ(backend.top, 30);
  EXPECT_EQ(sys::Get().clientWidth, 800);
  EXPECT_EQ(backend.frame, picture);
  EXPECT_TRUE(SameColours(backend.lastColours, shown));
}

TEST_F(ShellTest, FullScreenRecordStartsFullScreenUnlessTheServiceIsMissing) {
  GetSettings().editor.fullScreen = 1;
  Start();
  EXPECT_TRUE(backend.fullScreen);
  EXPECT_TRUE(display::IsFullScreen());
  MainWindowProc({platform::Msg::MenuCommand, CMD_FULL_SCREEN});
  EXPECT_FALSE(display::IsFullScreen());
}

TEST_F(ShellTest, WithoutFullScreenServiceTheWindowIsUsedAndTheItemGreyed) {
  backend.SetFullScreenAvailable(false);
  GetSettings().editor.fullScreen = 1;
  Start();
  EXPECT_FALSE(backend.fullScreen);
  EXPECT_FALSE(display::IsFullScreen());
  EXPECT_TRUE(MenuItemGreyed(CMD_FULL_SCREEN));
  EXPECT_FALSE(wingraph::SetFullScreen(true));
  EXPECT_FALSE(backend.fullScreen);
}

TEST_F(ShellTest, PaintRepaintsOneToOneRegionsAlignedOrTheWholeStretchedPicture) {
  Start();
  struct Case {
    int clientW, clientH;
    int left, top, right, bottom;  // paint request, right and bottom exclusive
    int x, y, w, h;                // frame rectangle presented
  } cases[] = {
      {640, 480, 13, 20, 50, 60, 12, 20, 39, 41},  // left edge down to a multiple of 4, one to spare
      {640, 480, 600, 400, 640, 480, 600, 400, 40, 80},
      {800, 600, 13, 20, 50, 60, 0, 0, 640, 480},  // stretched: everything
  };
  // In the first case the width is 50 + 1 - 12 = 39 and the height 60 + 1 - 20 = 41. The second
  // already ends at the frame's edge, so the spare column and row are cut off: 640 - 600 = 40 and
  // 480 - 400 = 80.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    sys::Get().clientWidth = c.clientW;
    sys::Get().clientHeight = c.clientH;
    MainWindowProc({platform::Msg::Paint, c.left, c.top, c.right, c.bottom});
    EXPECT_EQ(backend.lastX, c.x);
    EXPECT_EQ(backend.lastY, c.y);
    EXPECT_EQ(backend.lastW, c.w);
    EXPECT_EQ(backend.lastH, c.h);
  }
}

TEST_F(ShellTest, FirstDisplayErrorBeepsLeavesFullScreenAndEnds) {
  GetSettings().editor.fullScreen = 1;
  Start();
  // Set only after Start, so the start itself presents without failing; the 1 comes back as the
  // number in the message.
  backend.SetPresentFailure(1);
  const std::optional<int> code = harness::RunUntilExit([] { ShowFrameRect(0, 0, 640, 480); });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(backend.beeps, 3);
  EXPECT_FALSE(backend.fullScreen);
  ASSERT_EQ(backend.boxes.size(), 1u);
  // The line number is matched as digits only, so edits to the module that move the reporting line
  // do not break the test.
  EXPECT_TRUE(std::regex_match(backend.boxes[0].text,
                               std::regex(R"(Direct Draw Error #1 in file 'Editor\\wingraph' at Line #\d+)")))
      << backend.boxes[0].text;
  EXPECT_EQ(backend.boxes[0].caption, "Неожиданное прерывание программы"_cp);
}

TEST(DisplayErrorText, NamesNumberModuleAndLine) {
  EXPECT_EQ(wingraph::DisplayErrorText(16, 321), "Direct Draw Error #16 in file 'Editor\\wingraph' at Line #321");
}

}  // namespace
