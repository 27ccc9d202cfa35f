/*
 * Waits by polling the platform clock and pumping messages between readings, so a wait can overrun
 * its tick by the time one pump takes.
 */
#include "base/wait.h"

#include "platform/termination.h"
#include "platform/platform.h"

namespace {
uint32_t gLastBlockingWait = 0;
}

uint32_t GetTicks() { return platform::Get().Ticks(); }

void PumpMessages() {
  platform::Platform& host = platform::Get();
  // A termination signal ends the program the way the window system's quit message does.
  if (termination::TakePending()) host.PostMessage({platform::Msg::Quit});
  while (host.PumpOne(false)) {
  }
  const uint32_t now = host.Ticks();
  // Unsigned subtraction keeps the elapsed time right across a wrap of the counter: 50 -
  // 4294967246 gives 100.
  if (now - gLastBlockingWait > 150) {
    gLastBlockingWait = now;
    host.PumpOne(true);
  }
}

uint32_t WaitUntil(uint32_t tick) {
  uint32_t now = GetTicks();
  while (now < tick) {
    PumpMessages();
    now = GetTicks();
  }
  return now;
}

uint32_t WaitMilliseconds(uint32_t ms) { return WaitUntil(GetTicks() + ms); }
