// The random sequence: one draw of RandomInt on a Random of its own, against the same formula written
// the plain way with a 64-bit remainder (the yardstick), for a narrow range and one wider than the
// sequence.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/random.h"

namespace {

int PlainRandomInt(uint32_t& state, int low, int high) {
  state = state * 214013u + 2531011u;
  const int64_t r = (state >> 16) & 0x7FFF;
  return static_cast<int>(low + r % (static_cast<int64_t>(high) - low + 1));
}

void BM_RandomInt(benchmark::State& state) {
  Random random(1);
  const int high = static_cast<int>(state.range(0));
  int sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) sum += RandomInt(random, 0, high);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RandomInt)->Arg(99)->Arg(100000);

void BM_PlainFormula(benchmark::State& state) {
  uint32_t seed = 1;
  const int high = static_cast<int>(state.range(0));
  int sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) sum += PlainRandomInt(seed, 0, high);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PlainFormula)->Arg(99)->Arg(100000);

}  // namespace
