// The program's one pseudo-random sequence.
#pragma once

#include <cstdint>

// Seeds the sequence (the main window does it once with the tick count when it is created).
void SeedRandom(uint32_t seed);
// A number from low to high inclusive; low must be below high (an assertion report otherwise).
// The sequence yields 0..32767 per call, so a range wider than 32768 values never reaches its top.
int RandomInt(int low, int high);
