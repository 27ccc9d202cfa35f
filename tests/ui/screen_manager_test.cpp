// The screen manager: opening with its frame buffer, presenting, fades, screenshots and the
// colour cycling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <fstream>
#include <iterator>

#include "base/res/palette.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;
namespace fs = std::filesystem;

// The screen manager opened by the fixture is driven directly, and its effects are read from the
// frame buffer, the working palette and what the backend was given. Screenshots go to a temporary
// folder named after the process id, so test processes running side by side do not share files.
// The base SetUp has to run first, because it makes the screen manager whose folder is set here.
class ScreenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    folder = fs::temp_directory_path() / ("ui_shots_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    screen().screenshotFolder = folder.string();
  }
  void TearDown() override {
    fs::remove_all(folder);
    UiTest::TearDown();
  }
  std::vector<uint8_t> Read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    // A missing file gives an empty vector, which the size check in the test then catches.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path folder;
};

TEST_F(ScreenTest, OpenMakesTheFrameBufferAndRegisters) {
  EXPECT_EQ(screen().kind, KIND_SCREEN);
  EXPECT_STREQ(screen().name, "valdorWindowManager");
  ASSERT_EQ(gFrameBuffer, screen().frameBuffer);
  EXPECT_EQ(gFrameBuffer->tag, 33);
  EXPECT_EQ(gFrameBuffer->width, 640);
  EXPECT_EQ(gFrameBuffer->height, 480);
  // TearDown closes the screen again, so Close must bear a second call.
  screen().Close();
  EXPECT_EQ(gFrameBuffer, nullptr);
  EXPECT_EQ(screen().active, 0);
}

TEST_F(ScreenTest, UpdateRectShowsTheRectangleAndNeverReportsTheCursorInTheWay) {
  FillScreen(77);
  // The whole screen, a square around its centre, and a rectangle ending exactly at the right and
  // bottom edges.
  for (auto r : {std::array<int16_t, 4>{0, 0, 640, 480}, {300, 220, 40, 40}, {630, 470, 10, 10}}) {
    EXPECT_EQ(screen().UpdateRect(r[0], r[1], r[2], r[3]), 0);
    EXPECT_EQ(backend.frame[(r[1] + 1) * 640 + r[0] + 1], 77);
  }
}

TEST_F(ScreenTest, ScreenshotsGetConsecutiveNumbersAndHoldPaletteThenPixels) {
  for (int i = 0; i < 640 * 480; ++i) gFrameBuffer->pixels[i] = static_cast<uint8_t>(i % 256);
  screen().Screenshot();
  // Shift+F12 takes the next one through the input manager.
  sys::Get().input->PostKeyMessage(true, 42);
  sys::Get().input->PostKeyMessage(true, 88);
  EXPECT_EQ(sys::Get().input->QueuedCount(), 0);  // a screenshot empties the queue
  std::vector<uint8_t> first = Read("shot0000.raw"), second = Read("shot0001.raw");
  ASSERT_EQ(first.size(), 768u + 307200u);
  EXPECT_EQ(first, second);
  // The fixture's working palette is a grey ramp in which byte 1 would be 0, so these bytes can
  // only come from the archive entry.
  for (int i = 0; i < 768; ++i) ASSERT_EQ(first[i], i % 64) << i;  // "combat.pal" as stored
  // A step of 997 is odd, so the 309 samples still meet all 256 pixel values.
  for (int i = 0; i < 307200; i += 997) ASSERT_EQ(first[768 + i], i % 256) << i;

  // Four digits are a minimum width, not a limit: the number grows to five.
  screen().screenshotCounter = 10000;
  screen().Screenshot();
  EXPECT_TRUE(fs::exists(folder / "shot10000.raw"));
}

TEST_F(ScreenTest, FadeWithABadDirectionIsAnAssertion) {
  std::optional<int> code = harness::RunUntilExit([&] { screen().FadePalette(2, 8); });
  ASSERT_TRUE(code.has_value());
  // The checks below call back(), which needs at least one box.
  ASSERT_FALSE(backend.boxes.empty());
  EXPECT_NE(backend.boxes.back().text.find("Base\\WINMGR"), std::string::npos);
  EXPECT_NE(backend.boxes.back().text.find("551"), std::string::npos);
}

TEST_F(ScreenTest, FadeInWithAPaletteMakesItTheWorkingPalette) {
  Palette* p = resources->GetPalette("combat.pal");
  screen().FadePalette(0, 16, p);
  // Byte 300 is 300 % 64 = 44 in the archive's palette but 36 in the fixture's grey one, so a
  // match shows that the palette was replaced.
  EXPECT_EQ(WorkingPalette()->data[3 * 100], p->data[3 * 100]);
  resources->Release(p);
}

TEST_F(ScreenTest, ColourCyclingRotatesEachGroupEvery150ms) {
  uint8_t block[768];
  // Each colour holds its own index modulo 64, so a value tells which colour it came from.
  for (int i = 0; i < 256; ++i) block[i * 3] = block[i * 3 + 1] = block[i * 3 + 2] = static_cast<uint8_t>(i % 64);
  SetWorkingPalette(block, true);
  backend.SetTicks(1000);
  screen().ColourCycleTick();
  const uint8_t* shown = WorkingPalette()->data;
  // One step: each colour of a group takes its neighbour's; the last takes the group's first.
  EXPECT_EQ(shown[214 * 3], 215 % 64);
  // The wrap shows at a group's end: 221 takes from 214, 240 from 230 and 245 from 241.
  EXPECT_EQ(shown[221 * 3], 214 % 64);
  EXPECT_EQ(shown[240 * 3], 230 % 64);
  EXPECT_EQ(shown[245 * 3], 241 % 64);
  EXPECT_EQ(shown[213 * 3], 213 % 64);  // outside the cycling colours nothing moves
  // Palette values run from 0 to 63 and are multiplied by 4 for the display: 23 becomes 92.
  EXPECT_EQ(backend.lastColours[214].r, (215 % 64) * 4);
  backend.SetTicks(1100);
  screen().ColourCycleTick();
  EXPECT_EQ(shown[214 * 3], 215 % 64);  // too soon for the next step
  // 150 ms after the first step. The early call at 1100 must not restart the wait, or this step
  // would not happen either.
  backend.SetTicks(1150);
  screen().ColourCycleTick();
  EXPECT_EQ(shown[214 * 3], 216 % 64);
}

TEST_F(ScreenTest, CloseTakesEveryWindowOffTheStack) {
  auto base = CreateDefaultWindow();
  auto dialog = FromLayout(10, 10, LayoutBytes(40, 40, 2).Button(0, 0, 1).End());
  screen().AddWindow(base.get(), -1, false);
  screen().AddWindow(dialog.get(), -1, true);
  screen().Close();
  // The test owns both windows and the screen was given plain pointers, so they can still be asked
  // after Close.
  EXPECT_FALSE(base->IsOpen());
  EXPECT_FALSE(dialog->IsOpen());
  EXPECT_EQ(dialog->WidgetCount(), 0);
}

}  // namespace
