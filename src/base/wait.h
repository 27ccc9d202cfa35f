// The clock, the message pump and the two waits that keep the window responsive while they wait.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, non-decreasing.
uint32_t GetTicks();
// Handles every waiting window message without blocking; at most every 150 ms it also waits for
// one more (the 10 ms timer keeps that wait short).
void PumpMessages();
// Pumps messages until the tick count reaches `tick`; returns the tick count reached. A tick that
// has already passed returns at once without pumping.
uint32_t WaitUntil(uint32_t tick);
// WaitUntil(now + ms).
uint32_t WaitMilliseconds(uint32_t ms);
