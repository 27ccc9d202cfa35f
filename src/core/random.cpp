#include "core/random.h"

#include "base/fatal.h"

namespace {
uint32_t gState = 0;
}

void SeedRandom(uint32_t seed) { gState = seed; }

int RandomInt(int low, int high) {
  Assert(low < high, "Base\\OLDASM", __LINE__);
  gState = gState * 214013u + 2531011u;
  const int r = static_cast<int>((gState >> 16) & 0x7FFF);
  const int64_t span = static_cast<int64_t>(high) - low + 1;
  return static_cast<int>(low + r % span);
}
