// The scripted backend's pacing, which every interaction test relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/wait.h"
#include "platform/headless/headless.h"
#include "support/headless_harness.h"

namespace {

using platform::Message;
using platform::Msg;
using platform::ScriptStep;

// Drives the scripted backend one pump at a time and checks what reaches the window handler, in
// which order and at what virtual time. The fixture opens a main window whose handler counts timer
// messages and records the type of each other message. The tests then queue scripts, posted
// messages or a new size and compare that record.
class HeadlessPacingTest : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(backend.CreateMainWindow({}, [this](const Message& m) {
      if (m.type == Msg::Timer) ++timers;
      else seen.push_back(m.type);
      return true;
    }));
    // Drops whatever creating the window delivered, so that each test starts from an empty record.
    seen.clear();
  }
  std::vector<Msg> seen;
  int timers = 0;
};

TEST_F(HeadlessPacingTest, EachPumpHandsOutAtMostOneScriptedStep) {
  backend.SetScript({ScriptStep::Key(30, true), ScriptStep::Key(30, false),
                     ScriptStep::Run([this] { seen.push_back(Msg::EraseBackground); })});
  backend.PostMessage({Msg::Activated, 1});
  PumpMessages();  // the posted message, then the first step
  EXPECT_EQ(seen, (std::vector<Msg>{Msg::Activated, Msg::Key}));
  PumpMessages();
  PumpMessages();
  EXPECT_EQ(seen, (std::vector<Msg>{Msg::Activated, Msg::Key, Msg::Key, Msg::EraseBackground}));
  EXPECT_TRUE(backend.ScriptDone());
  EXPECT_EQ(backend.Ticks(), 0u);  // scripted input takes no time
}

TEST_F(HeadlessPacingTest, UsedUpScriptPostsQuitOnce) {
  PumpMessages();
  PumpMessages();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Msg::Quit), 1);
}

TEST_F(HeadlessPacingTest, WaitStepLetsVirtualTimePassWithTimerTicks) {
  backend.StartTimer(1, 10);
  backend.SetScript({ScriptStep::Wait(100), ScriptStep::Run([this] { seen.push_back(Msg::Paint); })});
  while (!backend.ScriptDone()) backend.PumpOne(false);
  EXPECT_EQ(backend.Ticks(), 100u);
  // A period of 10 within a wait of 100 gives 10 ticks. They are counted apart, so the record
  // below holds just the Paint.
  EXPECT_EQ(timers, 10);
  EXPECT_EQ(seen, std::vector<Msg>{Msg::Paint});
}

// The loop is bounded, so a backend that never throws fails the test instead of hanging it.
TEST_F(HeadlessPacingTest, ProgramThatIgnoresQuitIsStopped) {
  EXPECT_THROW(
      {
        for (int i = 0; i < 1000000; ++i) backend.PumpOne(true);
      },
      platform::HeadlessStalled);
}

TEST_F(HeadlessPacingTest, SizingPostsMovedAndResized) {
  backend.SetClientRect(-1, 5, 800, 600);
  EXPECT_EQ(backend.DeliverPosted(), 2);
  EXPECT_EQ(seen, (std::vector<Msg>{Msg::Moved, Msg::Resized}));
  EXPECT_EQ(backend.top, 5);
  EXPECT_EQ(backend.clientWidth, 800);
}

}  // namespace
