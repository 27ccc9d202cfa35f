// The random map generator: one whole attempt from open water to treasure with the default settings
// on a fresh map, as `redmap generate` makes it, beside the same count of random draws alone (the
// least any attempt that draws those numbers can cost); the terrain stages on their own; and
// `redmap generate` as a whole process, for one map beside the process that does nothing, and for
// a batch of 200 maps on 1 to 16 worker processes beside the one-worker batch. The repair pass of
// playable maps and the symmetric rebuild, each on the map the attempts made for the seed, beside
// that whole attempt (BM_WholeAttempt); and the playable batch beside the plain one.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "model/randmap/generator.h"
#include "model/randmap/playable.h"
#include "model/randmap/random_map_params.h"

namespace fs = std::filesystem;

namespace {

// The seeds the attempts cycle through, so every run measures the same maps.
constexpr uint32_t kSeeds = 32;

// A map as `redmap generate` starts from: cleared to water, with the information of a random map.
std::unique_ptr<MapModel> FreshMap() {
  auto map = std::make_unique<MapModel>();
  Random clearing;
  ClearRegion(*map, clearing, 0, 0, kMapWidth, kMapHeight);
  TakeSnapshot(*map);
  FillNewMapInfo(*map, true, 0, 0);
  return map;
}

void BM_WholeAttempt(benchmark::State& state) {
  randmap::RandomMapParams params;
  uint32_t seed = 0;
  int accepted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<MapModel> map = FreshMap();
    Random random(1 + seed++ % kSeeds);
    state.ResumeTiming();
    randmap::Generator g{*map, params, random};
    accepted += randmap::GenerateAttempt(g);
    benchmark::DoNotOptimize(map->grid.cells.data());
  }
  // Every attempt on a fresh map has room for its towns and castles: nearly all are accepted.
  state.counters["accepted"] = benchmark::Counter(accepted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeAttempt)->Unit(benchmark::kMillisecond);

// What a playable or symmetric map costs on top of the attempts: the maps of the same seeds as
// above, made before each iteration, then repaired or rebuilt.
template <randmap::PlayableStatus (*Pass)(MapModel&, Random&, randmap::PlayableStats*)>
void BM_AfterTheAttempts(benchmark::State& state) {
  randmap::RandomMapParams params;
  uint32_t seed = 0;
  int done = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<MapModel> map = FreshMap();
    Random random(1 + seed++ % kSeeds);
    randmap::Generator g{*map, params, random};
    randmap::GenerateMap(g);
    state.ResumeTiming();
    done += Pass(*map, random, nullptr) == randmap::PlayableStatus::kDone;
    benchmark::DoNotOptimize(map->grid.cells.data());
  }
  state.counters["done"] = benchmark::Counter(done, benchmark::Counter::kAvgIterations);
}
void BM_PlayablePass(benchmark::State& state) { BM_AfterTheAttempts<randmap::MakePlayable>(state); }
BENCHMARK(BM_PlayablePass)->Unit(benchmark::kMillisecond);
void BM_SymmetricRebuild(benchmark::State& state) { BM_AfterTheAttempts<randmap::MakeSymmetric>(state); }
BENCHMARK(BM_SymmetricRebuild)->Unit(benchmark::kMillisecond);

// How many numbers an attempt from this seed draws: the steps from the seeded state to the state
// it leaves behind.
uint64_t DrawsOfAttempt(uint32_t seed) {
  randmap::RandomMapParams params;
  std::unique_ptr<MapModel> map = FreshMap();
  Random random(seed);
  randmap::Generator g{*map, params, random};
  randmap::GenerateAttempt(g);
  const uint32_t end = random.state;
  Random walk(seed);
  uint64_t n = 0;
  for (; walk.state != end; ++n) walk.state = walk.state * 214013u + 2531011u;
  return n;
}

void BM_AttemptDrawsAlone(benchmark::State& state) {
  std::vector<uint64_t> draws;
  for (uint32_t s = 1; s <= kSeeds; ++s) draws.push_back(DrawsOfAttempt(s));
  uint32_t seed = 0;
  uint64_t total = 0;
  for (auto _ : state) {
    const uint32_t i = seed++ % kSeeds;
    Random random(i + 1);
    int sum = 0;
    for (uint64_t n = draws[i]; n > 0; --n) sum += RandomInt(random, 0, 9);
    benchmark::DoNotOptimize(sum);
    total += draws[i];
  }
  state.counters["draws"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AttemptDrawsAlone)->Unit(benchmark::kMillisecond);

void BM_PaintAndSmooth(benchmark::State& state) {
  randmap::RandomMapParams params;
  uint32_t seed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<MapModel> map = FreshMap();
    Random random(1 + seed++ % kSeeds);
    state.ResumeTiming();
    randmap::Generator g{*map, params, random};
    randmap::PaintTerrain(g, TERRAIN_WATER, 100, 0);
    for (int t = TERRAIN_GRASS; t <= TERRAIN_DIRT; ++t)
      if (params.terrainShare[t] > 0) randmap::PaintTerrain(g, t, static_cast<int>(params.terrainShare[t]), 0);
    randmap::SmoothTerrain(g);
    benchmark::DoNotOptimize(g.landCount);
  }
}
BENCHMARK(BM_PaintAndSmooth)->Unit(benchmark::kMillisecond);

// Runs the built redmap with these arguments, started directly (no shell between), its output
// thrown away; false when it failed.
bool Redmap(const std::vector<std::string>& args) {
  static const std::string tool = REDEDIT_BUILD_DIR "/redmap";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(tool.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, tool.c_str(), &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (failed) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

fs::path BenchFolder(const char* name) {
  return fs::temp_directory_path() / ("randmap_bench_" + std::to_string(getpid()) + "_" + name);
}

// `redmap generate OUT --seed N`: start-up, generation, save and exit. With 0 the file goes to the
// temporary folder, whose disk makes the save wait for its flush; with 1 to memory (/dev/shm),
// which leaves the flush out and measures the program alone.
void BM_RedmapGenerateOneMap(benchmark::State& state) {
  const bool inMemory = state.range(0) != 0;
  if (inMemory && !fs::is_directory("/dev/shm")) {
    state.SkipWithError("no /dev/shm");
    return;
  }
  const fs::path out = inMemory ? fs::path("/dev/shm") / ("randmap_bench_" + std::to_string(getpid()) + ".MAP")
                                : BenchFolder("one.MAP");
  uint32_t seed = 0;
  for (auto _ : state) {
    if (!Redmap({"generate", out.string(), "--seed", std::to_string(1 + seed++ % kSeeds)})) {
      state.SkipWithError("redmap generate failed");
      break;
    }
  }
  fs::remove(out);
}
BENCHMARK(BM_RedmapGenerateOneMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of the one above: the same program started the same way, doing nothing.
void BM_RedmapDoingNothing(benchmark::State& state) {
  for (auto _ : state) {
    if (!Redmap({"--help"})) {
      state.SkipWithError("redmap --help failed");
      break;
    }
  }
}
BENCHMARK(BM_RedmapDoingNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

// 200 maps on J workers; maps per second against one worker is the scaling (on a machine with at
// least J free processors).
void BM_RedmapBatchOf200(benchmark::State& state) {
  constexpr int kMaps = 200;
  const fs::path dir = BenchFolder("batch");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
    if (!Redmap({"generate", dir.string(), "--count", std::to_string(kMaps), "--seed", "1", "--jobs",
                 std::to_string(state.range(0))})) {
      state.SkipWithError("redmap generate --count failed");
      break;
    }
  }
  fs::remove_all(dir);
  state.counters["maps_per_second"] =
      benchmark::Counter(static_cast<double>(kMaps) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RedmapBatchOf200)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same batch of playable maps, beside the plain batch with as many workers (at most 1.5 times
// its time).
void BM_RedmapPlayableBatchOf200(benchmark::State& state) {
  constexpr int kMaps = 200;
  const fs::path dir = BenchFolder("playable");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
    if (!Redmap({"generate", dir.string(), "--count", std::to_string(kMaps), "--seed", "1", "--jobs",
                 std::to_string(state.range(0)), "--playable"})) {
      state.SkipWithError("redmap generate --count --playable failed");
      break;
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_RedmapPlayableBatchOf200)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
