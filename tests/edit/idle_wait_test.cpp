// The pump's waits: a backend that can block is asked to wait only while the program is idle, and
// never longer than the next thing the editor has due, so that nothing is drawn later than a
// polling loop would draw it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/input/input_manager.h"
#include "base/system.h"
#include "base/wait.h"
#include "editor_fixture.h"

namespace {

using namespace edittest;
using platform::Msg;

// Keeps the headless pace (WaitForMessage says it cannot wait), and notes every wait the program
// asked for. A real backend would sleep from such a request until its time is up or input comes:
// anything presented before that, with no input since, would have been drawn late.
class WaitWatch : public platform::HeadlessPlatform {
 public:
  bool WaitForMessage(int timeoutMs) override {
    const uint32_t now = Ticks();
    ++asked;
    if (!asleep_ || now >= wakeAt_) {
      asleep_ = true;
      // A wait of 0 ms is the pass that handles what came due (here the timer comes only on its
      // 10 ms tick).
      if (timeoutMs != 0) ++sleeps;
      since_ = now;
      wakeAt_ = timeoutMs < 0 ? UINT32_MAX : now + static_cast<uint32_t>(timeoutMs);
    }
    return false;
  }
  bool CreateMainWindow(const platform::WindowRequest& request, platform::WindowProc proc) override {
    return HeadlessPlatform::CreateMainWindow(request, [this, proc](const platform::Message& m) {
      // Input and window messages wake a sleeping program.
      if (m.type != Msg::Timer) asleep_ = false;
      return proc(m);
    });
  }
  void Present(const uint8_t* pixels, int x, int y, int w, int h, const platform::Rgb* colours) override {
    HeadlessPlatform::Present(pixels, x, y, w, h, colours);
    const uint32_t now = Ticks();
    if (asleep_ && now > since_ && now < wakeAt_)
      late.push_back("a present at " + std::to_string(now) + " ms during a wait from " + std::to_string(since_) +
                     " ms to " + (wakeAt_ == UINT32_MAX ? std::string("the next input") : std::to_string(wakeAt_)));
    asleep_ = false;
  }
  void ShowPalette(const platform::Rgb* colours) override {
    HeadlessPlatform::ShowPalette(colours);
    Present(nullptr, 0, 0, 0, 0, nullptr);
  }

  int asked = 0, sleeps = 0;
  std::vector<std::string> late;

 private:
  bool asleep_ = false;
  uint32_t since_ = 0, wakeAt_ = 0;
};

class IdleWaitTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    platform::Install(&watch);
  }
  void TearDown() override {
    platform::Install(&backend);
    EditorTest::TearDown();
  }
  WaitWatch watch;
};

// The editing screen left alone, a status message that clears itself, a button pressed from the
// keyboard (released by itself) and the colour cycling: every wait ends before what comes next is
// drawn, and idle the program sleeps in long stretches.
TEST_F(IdleWaitTest, WaitsEndBeforeAnythingDueIsDrawn) {
  platform::Script s;
  s.push_back(ScriptStep::Wait(1000));
  int sleepsBefore = 0;
  Check(s, [&] { sleepsBefore = watch.sleeps; });
  s.push_back(ScriptStep::Wait(3000));
  Check(s, [&] {
    // 3 s idle: the colour cycling and the animation beat wake it (about 25 times), not the
    // 10 ms timer (300 times).
    EXPECT_LT(watch.sleeps - sleepsBefore, 40);
    Editor().StatusBeep("status");
  });
  s.push_back(ScriptStep::Wait(2000));
  Check(s, [&] { EXPECT_FALSE(Editor().status.Showing()); });
  Key(s, SC_F3);
  s.push_back(ScriptStep::Wait(500));
  ASSERT_EQ(harness::RunEditorWith(watch, std::move(s)), 0);
  EXPECT_GT(watch.asked, 0);
  for (const std::string& l : watch.late) ADD_FAILURE() << l;
}

// A backend that blocks: what the pump asks of it.
class TimeoutLog : public platform::HeadlessPlatform {
 public:
  bool WaitForMessage(int timeoutMs) override {
    timeouts.push_back(timeoutMs);
    wakes.push_back(timeoutMs < 0 ? -1 : static_cast<int64_t>(Ticks()) + timeoutMs);
    if (timeoutMs > 0) SetTicks(Ticks() + static_cast<uint32_t>(timeoutMs));
    return true;
  }
  std::vector<int> timeouts;
  std::vector<int64_t> wakes;  // the tick each wait would end at
};

TEST(PumpWait, WaitsForTheEarliestDueOnlyWhenTheInputIsTaken) {
  harness::ResetProcessState();
  TimeoutLog log;
  platform::Install(&log);
  log.SetTicks(1000);
  sys::Get().input = std::make_unique<InputManager>();
  InputManager& input = *sys::Get().input;
  ASSERT_EQ(input.Open(0), 0);

  PumpMessages();  // nothing due: until input comes
  NoteDue(1300);
  NoteDue(1040);
  NoteDue(1200);
  PumpMessages();  // the earliest
  NoteDue(990);
  PumpMessages();  // already due: no waiting
  SetTimerDues([] { NoteDue(1100); });
  PumpMessages();
  SetTimerDues({});
  ASSERT_EQ(log.timeouts.size(), 4u);
  EXPECT_EQ(log.timeouts[0], -1);
  EXPECT_EQ(log.wakes[1], 1040);
  EXPECT_EQ(log.timeouts[2], 0);
  EXPECT_EQ(log.wakes[3], 1100);

  // An event waiting, or one just handled, is worked on before any wait.
  log.timeouts.clear();
  sys::Get().clientWidth = 640, sys::Get().clientHeight = 480;
  input.PostKeyMessage(true, 0x1E);
  PumpMessages();
  Event e = input.GetEvent();
  EXPECT_EQ(e.type, EV_KEY_DOWN);
  input.NoteEventHandled();
  PumpMessages();
  EXPECT_TRUE(log.timeouts.empty());
  input.GetEvent();  // the empty event: now it may wait
  PumpMessages();
  EXPECT_EQ(log.timeouts.size(), 1u);

  // A wait for a time waits for it whatever input comes meanwhile.
  log.timeouts.clear();
  log.wakes.clear();
  input.PostKeyMessage(false, 0x1E);
  const uint32_t until = log.Ticks() + 50;
  WaitUntil(until);
  ASSERT_FALSE(log.wakes.empty());
  EXPECT_EQ(log.wakes.front(), until);
  input.Close();
  harness::ResetProcessState();
  platform::Install(nullptr);
}

}  // namespace
