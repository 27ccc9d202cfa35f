// Terrain repair runs over the whole map after every stroke, seven times for the R key and several
// times inside the random map generator: its cost on a busy map of every terrain, with thinning
// against the snapshot, shapes alone, and the repair of all seven terrains.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/random.h"
#include "model/map_model.h"
#include "model/fix_terrain.h"
#include "editor/terrain/terrain_manager.h"

namespace {

// Blobs of every terrain over water, and a stroke's worth of new grass.
std::unique_ptr<MapModel> BusyMap() {
  SeedRandom(7);
  auto map = std::make_unique<MapModel>();
  for (int i = 0; i < 60; ++i) {
    const int t = RandomInt(0, 6), x = RandomInt(0, 64), y = RandomInt(0, 64);
    terrain::FillTerrain(*map, x, y, RandomInt(2, 8), RandomInt(2, 8), t);
  }
  for (int t = 0; t < 7; ++t) FixTerrain(*map, ProcessRandom(), t, false, false, false);
  TakeSnapshot(*map);
  terrain::FillTerrain(*map, 20, 20, 12, 1, TERRAIN_GRASS);
  terrain::FillTerrain(*map, 30, 30, 6, 6, TERRAIN_GRASS);
  return map;
}

void BM_FixTerrainAfterStroke(benchmark::State& state) {
  const auto original = BusyMap();
  auto map = std::make_unique<MapModel>(*original);
  for (auto _ : state) {
    state.PauseTiming();
    map->grid = original->grid;
    state.ResumeTiming();
    FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, true, false, false);
    benchmark::DoNotOptimize(map->grid.cells.data());
  }
}
BENCHMARK(BM_FixTerrainAfterStroke);

void BM_ShapesOnly(benchmark::State& state) {
  auto map = BusyMap();
  for (auto _ : state) {
    FixTerrain(*map, ProcessRandom(), TERRAIN_GRASS, true, false, true);
    benchmark::DoNotOptimize(map->grid.cells.data());
  }
}
BENCHMARK(BM_ShapesOnly);

void BM_RepairAll(benchmark::State& state) {
  auto map = BusyMap();
  for (auto _ : state) {
    terrain::RepairAll(*map, ProcessRandom());
    benchmark::DoNotOptimize(map->grid.cells.data());
  }
}
BENCHMARK(BM_RepairAll);

}  // namespace
