// The random map generator: one whole attempt from open water to treasure with the default
// settings, and the terrain stages on their own.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/random.h"
#include "editor/dialogs/random_map_params.h"
#include "model/placement.h"
#include "model/randmap/generator.h"

namespace {

void BM_WholeAttempt(benchmark::State& state) {
  auto map = std::make_unique<MapModel>();
  dialogs::RandomMapParams params;
  uint32_t seed = 1;
  int accepted = 0;
  for (auto _ : state) {
    SeedRandom(seed++);
    randmap::Generator g{*map, params};
    accepted += randmap::GenerateAttempt(g);
    benchmark::DoNotOptimize(map->grid.cells.data());
  }
  state.counters["accepted"] = benchmark::Counter(accepted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeAttempt)->Unit(benchmark::kMillisecond);

void BM_PaintAndSmooth(benchmark::State& state) {
  auto map = std::make_unique<MapModel>();
  dialogs::RandomMapParams params;
  uint32_t seed = 1;
  for (auto _ : state) {
    SeedRandom(seed++);
    randmap::Generator g{*map, params};
    randmap::PaintTerrain(g, TERRAIN_WATER, 100, 0);
    for (int t = TERRAIN_GRASS; t <= TERRAIN_DIRT; ++t)
      if (params.terrainShare[t] > 0) randmap::PaintTerrain(g, t, static_cast<int>(params.terrainShare[t]), 0);
    randmap::SmoothTerrain(g);
    benchmark::DoNotOptimize(g.landCount);
  }
}
BENCHMARK(BM_PaintAndSmooth)->Unit(benchmark::kMillisecond);

}  // namespace
