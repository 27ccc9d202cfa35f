// The pseudo-random sequence: a 32-bit state stepped as state * 214013 + 2531011, of which bits 16..30
// are the number drawn (0..32767). The generator, scatter and terrain repair draw from the sequence
// they are handed; the editor hands them the program's one sequence (ProcessRandom), which the main
// window seeds once with the tick count when it is created.
#pragma once

#include <cstdint>

#include "core/check.h"

struct Random {
  uint32_t state = 0;

  explicit Random(uint32_t seed = 0) : state(seed) {}
};

// A number from low to high inclusive; low must be below high (an assertion report otherwise, in
// the name of the engine's OLDASM module, where the sequence has always lived).
// The sequence yields 0..32767 per call, so a range wider than 32768 values never reaches its top.
inline int RandomInt(Random& random, int low, int high) {
  if (low >= high) [[unlikely]]
    Assert(false, "Base\\OLDASM", __LINE__);
  random.state = random.state * 214013u + 2531011u;
  const uint32_t r = (random.state >> 16) & 0x7FFFu;
  // The span less one, 1 .. 2^32 - 1 since low < high. A span above 32767 leaves r as it is.
  const uint32_t last = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
  const uint32_t offset = last >= 0x7FFFu ? r : r % (last + 1u);
  // low + offset lies within low..high, so the sum taken modulo 2^32 is the value itself.
  return static_cast<int>(static_cast<uint32_t>(low) + offset);
}

// The program's one sequence.
Random& ProcessRandom();

inline void SeedRandom(uint32_t seed) { ProcessRandom().state = seed; }
inline int RandomInt(int low, int high) { return RandomInt(ProcessRandom(), low, high); }
