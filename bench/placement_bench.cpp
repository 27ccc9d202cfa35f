// Placement cost: a footprint test alone, and a placement with its whole-map limit scans, beside a
// plain pass over the map's cells (the floor every limit check stands on). The random map
// generator places thousands of objects, so placement must stay a few map scans.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/catalogue/catalogue.h"
#include "model/placement.h"

namespace {

std::unique_ptr<MapModel> GrassMap() {
  auto map = std::make_unique<MapModel>();
  for (Cell& c : map->grid.cells) c.ground = TERRAIN_GRASS * 20;
  return map;
}

void BM_CanPlaceTown(benchmark::State& state) {
  auto map = GrassMap();
  const ObjectRecord& town = *FindObjectRecord("town_00");
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CanPlace(*map, town, x, 30));
    x = (x + 1) % 68;
  }
}
BENCHMARK(BM_CanPlaceTown);

// Places an artifact (footprint test, five limit checks, one of them a full count) and takes it
// off again by hand, so every pass sees the same map.
void BM_PlaceArtifact(benchmark::State& state) {
  auto map = GrassMap();
  const ObjectRecord& art = *FindObjectRecord("art-05");
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlaceObject(*map, art, 20, 20));
    map->CellAt(20, 20) = Cell{TERRAIN_GRASS * 20};
  }
}
BENCHMARK(BM_PlaceArtifact);

void BM_PlainCellScan(benchmark::State& state) {
  auto map = GrassMap();
  for (auto _ : state) {
    int n = 0;
    for (const Cell& c : map->grid.cells) n += c.primaryType == 0xA8;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PlainCellScan);

}  // namespace
