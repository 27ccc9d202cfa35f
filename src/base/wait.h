// The clock, the message pump and the two waits that keep the window responsive while they wait.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start, non-decreasing.
uint32_t GetTicks();
// Handles every waiting window message without blocking. Then, when every input event has been
// taken and the last one taken was the empty event, it waits for the window system until the
// earliest time noted with NoteDue (a backend that cannot wait so keeps its pace: at most every
// 150 ms it waits for one more message, which the 10 ms timer keeps short).
void PumpMessages();
// Something falls due at `tick` that a later pass of a loop has to see (a button's release, the
// view's animation beat): the pump's next wait ends by then. A note holds for the next pump only;
// what is still pending notes itself again on its next pass.
void NoteDue(uint32_t tick);
// What the main window's timer does next (colour cycling, the status line, the recovery copy):
// the pump calls this before each wait, and it notes those times with NoteDue. Empty: nothing.
void SetTimerDues(std::function<void()> noteDues);
// Pumps messages until the tick count reaches `tick`; returns the tick count reached. A tick that
// has already passed returns at once without pumping.
uint32_t WaitUntil(uint32_t tick);
// WaitUntil(now + ms).
uint32_t WaitMilliseconds(uint32_t ms);
