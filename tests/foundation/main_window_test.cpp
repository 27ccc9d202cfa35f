// The window procedure as the backend drives it, and the translation of the backend's key codes.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "base/input/input_manager.h"
#include "base/message_box.h"
#include "base/system.h"
#include "core/text.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "platform/scancodes.h"
#include "support/headless_harness.h"

namespace {

using platform::Message;
using platform::Msg;

class MainWindowTest : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetSettings();
    GetSettings().editor.fullScreen = 0;
    sys::Get().input = std::make_unique<InputManager>();
    sys::Get().input->Open(-1);
    ASSERT_TRUE(CreateMainWindow());
  }
  void TearDown() override {
    SetMessageResponder({});
    HeadlessTest::TearDown();
  }
  // Lets the backend deliver what it has posted (resizes, moves).
  void Pump() { backend.DeliverPosted(); }
};

TEST_F(MainWindowTest, CreationStartsTimerAndTakesClientSize) {
  EXPECT_TRUE(backend.windowExists);
  ASSERT_EQ(backend.timers.size(), 1u);
  EXPECT_EQ(backend.timers[0], std::make_pair(1, 10));
  EXPECT_EQ(sys::Get().clientWidth, GetSettings().editor.clientWidth);
  EXPECT_FALSE(backend.hasPointerImage);  // the system arrow
}

TEST_F(MainWindowTest, ResizesAreRecordedOrSnappedBack) {
  MainWindowProc({Msg::Resized, 1280, 960, platform::SIZE_NORMAL});
  EXPECT_EQ(sys::Get().clientWidth, 1280);
  EXPECT_EQ(GetSettings().editor.clientWidth, 1280);
  EXPECT_EQ(GetSettings().editor.clientHeight, 960);

  MainWindowProc({Msg::Resized, 100, 100, platform::SIZE_NORMAL});
  EXPECT_EQ(sys::Get().clientWidth, 1280);  // nothing else is done
  Pump();
  EXPECT_EQ(backend.clientWidth, 240);
  EXPECT_EQ(backend.clientHeight, 160);
  EXPECT_EQ(sys::Get().clientWidth, 240);

  // Maximised and minimised sizes are used but not recorded; zero counts as one.
  MainWindowProc({Msg::Resized, 1900, 1000, platform::SIZE_MAXIMISED});
  EXPECT_EQ(sys::Get().clientWidth, 1900);
  EXPECT_EQ(GetSettings().editor.clientWidth, 240);
  MainWindowProc({Msg::Resized, 0, 0, platform::SIZE_MINIMISED});
  EXPECT_EQ(sys::Get().clientWidth, 1);
  EXPECT_EQ(sys::Get().clientHeight, 1);
  EXPECT_TRUE(GetMainWindowState().minimised);
}

TEST_F(MainWindowTest, MovesAreRecordedOutsideFullScreenOnly) {
  MainWindowProc({Msg::Moved, 33, 44});
  EXPECT_EQ(GetSettings().editor.left, 33);
  EXPECT_EQ(GetSettings().editor.top, 44);
  GetSettings().editor.fullScreen = 1;
  MainWindowProc({Msg::Moved, 0, 0});
  EXPECT_EQ(GetSettings().editor.left, 33);
}

TEST_F(MainWindowTest, KeysAndPointerReachTheInputQueue) {
  MainWindowProc({Msg::Resized, 1280, 960, platform::SIZE_NORMAL});
  EXPECT_TRUE(MainWindowProc({Msg::Key, 0xE048, 1, 0}));
  EXPECT_TRUE(MainWindowProc({Msg::Pointer, 640, 480, platform::PTR_RIGHT_DOWN}));
  Event key = sys::Get().input->GetEvent();
  EXPECT_EQ(key.type, EV_KEY_DOWN);
  EXPECT_EQ(key.code, 72);
  Event click = sys::Get().input->GetEvent();
  EXPECT_EQ(click.type, EV_RIGHT_DOWN);
  EXPECT_EQ(click.code, 320);
  EXPECT_EQ(click.param, 240);
  // With the input manager closed the messages go to the default handling.
  sys::Get().input->Close();
  EXPECT_FALSE(MainWindowProc({Msg::Key, 30, 1, 0}));
  EXPECT_FALSE(MainWindowProc({Msg::Pointer, 1, 1, platform::PTR_MOVE}));
}

TEST_F(MainWindowTest, CloseAsksAndANoLeavesEverything) {
  const char* asked = nullptr;
  SetMessageResponder([&](const char* text, int type) {
    asked = text;
    EXPECT_EQ(type, MSG_QUESTION);
    return 30726;  // ID_NO
  });
  MainWindowProc({Msg::Close});
  ASSERT_NE(asked, nullptr);
  EXPECT_STREQ(asked, "Вы хотите выйти из игры?"_cp);
  EXPECT_TRUE(backend.windowExists);
  Pump();

  // The Exit menu command asks the same question; yes destroys the window and ends the program.
  SetMessageResponder([](const char*, int) { return 30725; });
  EXPECT_TRUE(MainWindowProc({Msg::MenuCommand, CMD_EXIT}));
  EXPECT_EQ(harness::RunUntilExit([&] { Pump(); }), 0);
  EXPECT_FALSE(backend.windowExists);
  EXPECT_TRUE(sys::Get().shuttingDown);
}

TEST_F(MainWindowTest, QuitMessageEndsTheProgram) {
  EXPECT_EQ(harness::RunUntilExit([] { MainWindowProc({Msg::Quit}); }), 0);
}

TEST(Scancodes, BackendKeysBecomeSetOneCodes) {
  struct Case {
    int usage, set1;
  };
  const Case cases[] = {
      {4, 30},       // A
      {29, 44},      // Z
      {20, 16},      // Q
      {30, 2},       // 1
      {39, 11},      // 0
      {40, 28},      // Enter
      {88, 0xE01C},  // Enter on the numeric pad keeps the low byte 28
      {41, 1},       // Escape
      {58, 59},      // F1
      {61, 62},      // F4
      {67, 68},      // F10
      {68, 87},      // F11
      {69, 88},      // F12
      {82, 0xE048},  // up
      {80, 0xE04B},  // left
      {79, 0xE04D},  // right
      {81, 0xE050},  // down
      {225, 42},     // left Shift
      {229, 54},     // right Shift
      {224, 29},     // left Ctrl
      {226, 56},     // left Alt
      {44, 57},      // Space
      {56, 53},      // slash
      {0, 0},
      {1000, 0},
      {-1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usage);
    EXPECT_EQ(platform::Set1FromHidUsage(c.usage), c.set1);
  }
}

// The Russian layout over the keys, for the menus' mnemonics on any keyboard: every letter of the
// alphabet on exactly one key, ё on the key left of 1, nothing on the others.
TEST(Scancodes, KeysGiveTheirRussianLetters) {
  EXPECT_EQ(platform::RussianLetterOfHidUsage(9), 0xE0);   // F: а
  EXPECT_EQ(platform::RussianLetterOfHidUsage(20), 0xE9);  // Q: й
  EXPECT_EQ(platform::RussianLetterOfHidUsage(29), 0xFF);  // Z: я
  EXPECT_EQ(platform::RussianLetterOfHidUsage(55), 0xFE);  // full stop: ю
  EXPECT_EQ(platform::RussianLetterOfHidUsage(53), 0xB8);  // `: ё
  std::set<int> letters;
  for (int usage = 0; usage < 256; ++usage) {
    if (const int letter = platform::RussianLetterOfHidUsage(usage); letter && letter != 0xB8) {
      EXPECT_TRUE(letters.insert(letter).second) << usage;
    }
  }
  EXPECT_EQ(letters.size(), 32u);
  EXPECT_EQ(*letters.begin(), 0xE0);
  EXPECT_EQ(*letters.rbegin(), 0xFF);
  EXPECT_EQ(platform::RussianLetterOfHidUsage(40), 0);     // Enter
}

}  // namespace
