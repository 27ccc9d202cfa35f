// One step of the editing history (the change stored, then undone) beside the plainest way to keep
// and bring back a map: copying its state bytes out and back in, with the size known when compiled.
// Also the check the editor makes whenever it goes idle after input, with nothing changed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "editor/history.h"
#include "model/map_model.h"
#include "sample_map.h"
#include "yardstick.h"

namespace {

// A brush stroke's worth of change: a 9 x 9 patch of ground with its repaired edges.
void Stroke(MapModel& map, int n) {
  for (int x = 20; x < 29; ++x)
    for (int y = 20; y < 29; ++y) {
      Cell& c = map.CellAt(x, y);
      c.ground = static_cast<uint8_t>((n % 7) * 20 + (x + y) % 4);
      c.flags = static_cast<uint8_t>(n & 3);
    }
}

void BM_HistoryStep(benchmark::State& state) {
  auto map = SampleMap();
  history::History h;
  h.Reset(*map);
  int n = 0;
  for (auto _ : state) {
    Stroke(*map, ++n);
    benchmark::DoNotOptimize(h.Record(*map));
    benchmark::DoNotOptimize(h.Undo(*map));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * history::kStateBytes));
  // What a full history of such strokes holds.
  history::History full;
  full.Reset(*map);
  for (size_t i = 0; i < history::History::kMaxSteps; ++i) {
    Stroke(*map, ++n);
    full.Record(*map);
  }
  state.counters["bytes_for_100_strokes"] = static_cast<double>(full.MemoryBytes());
}
BENCHMARK(BM_HistoryStep);

// The yardstick: the map's state copied out and back in.
void BM_CopyMapBytes(benchmark::State& state) {
  std::vector<uint8_t> map(history::kStateBytes, 7), kept(history::kStateBytes);
  for (auto _ : state) {
    std::memcpy(kept.data(), map.data(), history::kStateBytes);
    benchmark::ClobberMemory();
    std::memcpy(map.data(), kept.data(), history::kStateBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * history::kStateBytes));
}
BENCHMARK(BM_CopyMapBytes);

// What the editor pays each time the main loop goes idle after input that changed nothing.
void BM_HistoryIdleCheck(benchmark::State& state) {
  auto map = SampleMap();
  history::History h;
  h.Reset(*map);
  for (auto _ : state) benchmark::DoNotOptimize(h.Record(*map));
}
BENCHMARK(BM_HistoryIdleCheck);

const std::vector<yardstick::Pair> kPairs = {
    {"history step (record, undo) / memcpy of the state out and in", "BM_HistoryStep", "BM_CopyMapBytes"},
    {"idle check with nothing changed / the same memcpy", "BM_HistoryIdleCheck", "BM_CopyMapBytes"},
};

}  // namespace

YARDSTICK_MAIN(kPairs)
