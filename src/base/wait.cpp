#include "base/wait.h"

#include <algorithm>
#include <climits>

#include "base/input/input_manager.h"
#include "base/system.h"
#include "platform/platform.h"
#include "platform/termination.h"

namespace {
uint32_t gLastBlockingWait = 0;
bool gDueNoted = false;
uint32_t gDue = 0;
std::function<void()> gTimerDues;

bool InputIdle() {
  const InputManager* input = sys::Get().input.get();
  return !input || input->Idle();
}

// Milliseconds from `now` to the earliest time noted (0 when it has come, -1 for none); the notes
// are used up.
int TakeTimeout(uint32_t now) {
  if (gTimerDues) gTimerDues();
  const bool noted = gDueNoted;
  gDueNoted = false;
  if (!noted) return -1;
  return std::clamp(static_cast<int32_t>(gDue - now), 0, INT_MAX);
}

void Pump(bool evenWithInputWaiting) {
  platform::Platform& host = platform::Get();
  // A termination signal ends the program the way the window system's quit message does.
  if (termination::TakePending()) host.PostMessage({platform::Msg::Quit});
  while (host.PumpOne(false)) {
  }
  const uint32_t now = host.Ticks();
  const int timeout = TakeTimeout(now);
  if ((evenWithInputWaiting || InputIdle()) && host.WaitForMessage(timeout)) return;
  if (now - gLastBlockingWait > 150) {
    gLastBlockingWait = now;
    host.PumpOne(true);
  }
}
}  // namespace

uint32_t GetTicks() { return platform::Get().Ticks(); }

void NoteDue(uint32_t tick) {
  if (!platform::Installed()) return;
  const uint32_t now = platform::Get().Ticks();
  if (!gDueNoted || static_cast<int32_t>(tick - now) < static_cast<int32_t>(gDue - now)) gDue = tick;
  gDueNoted = true;
}

void SetTimerDues(std::function<void()> noteDues) { gTimerDues = std::move(noteDues); }

void PumpMessages() { Pump(false); }

uint32_t WaitUntil(uint32_t tick) {
  uint32_t now = GetTicks();
  while (now < tick) {
    // Events that come meanwhile wait in the queue for whoever waits here.
    NoteDue(tick);
    Pump(true);
    now = GetTicks();
  }
  return now;
}

uint32_t WaitMilliseconds(uint32_t ms) { return WaitUntil(GetTicks() + ms); }
