// The random sequence: a Random of its own draws exactly what the program's one sequence draws from
// the same seed, and every range, the widest included, gives the value of the plain formula.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/random.h"

namespace {

// The formula written out the plain way, 64-bit arithmetic throughout.
int Reference(uint32_t& state, int low, int high) {
  state = state * 214013u + 2531011u;
  const int64_t r = (state >> 16) & 0x7FFF;
  return static_cast<int>(low + r % (static_cast<int64_t>(high) - low + 1));
}

TEST(Random, EveryRangeGivesThePlainFormula) {
  struct Range {
    int low, high;
  } ranges[] = {{0, 1},          {1, 100},     {0, 32766},         {0, 32767},
                {0, 32768},      {-5, 5},      {-32768, -1},       {1000, 1200},
                {-100000, 5},    {INT_MIN, 0}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX},
                {0, INT_MAX},    {-1, INT_MAX}};
  for (const Range& range : ranges) {
    SCOPED_TRACE(testing::Message() << range.low << ".." << range.high);
    Random random(12345);
    uint32_t state = 12345;
    for (int i = 0; i < 2000; ++i)
      ASSERT_EQ(RandomInt(random, range.low, range.high), Reference(state, range.low, range.high)) << i;
    EXPECT_EQ(random.state, state);
  }
}

TEST(Random, OwnSequenceMatchesTheProgramsAndLeavesItAlone) {
  SeedRandom(99);
  Random own(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(RandomInt(own, 0, 1000), RandomInt(0, 1000));
  // Drawing from another sequence does not move the program's.
  const uint32_t before = ProcessRandom().state;
  Random other(5);
  for (int i = 0; i < 10; ++i) RandomInt(other, 0, 9);
  EXPECT_EQ(ProcessRandom().state, before);
}

}  // namespace
