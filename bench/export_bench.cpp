// `redmap export` into a folder that already holds the tile sets the map needs (the usual case when
// a map pack is exported map after map) beside `redmap render` of the same map at the same scale:
// both load the map and the archive and draw the same cells; the export compares its sets with
// those in the folder and writes the TMX. Both are whole processes, timed by the wall clock.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "run_redmap.h"
#include "yardstick.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path dir = fs::temp_directory_path() / ("export_bench_" + std::to_string(getpid()));
  std::string map = (dir / "m.map").string();
  bool ready = false;
  Folder() {
    fs::create_directories(dir);
    ready = Redmap({"generate", map, "--seed", "5"}) &&
            Redmap({"export", map, "-o", (dir / "sets" / "m.tmx").string(), "--data", REDEDIT_TEST_ARCHIVE});
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Folder& Shared() {
  static Folder folder;
  return folder;
}

void Run(benchmark::State& state, const std::vector<std::string>& args) {
  if (!Shared().ready) return state.SkipWithError("cannot make the map or its first export");
  for (auto _ : state)
    if (!Redmap(args)) return state.SkipWithError("redmap failed");
}

void BM_ExportIntoItsSets(benchmark::State& state) {
  Run(state, {"export", Shared().map, "-o", (Shared().dir / "sets" / "m.tmx").string(), "--data",
              REDEDIT_TEST_ARCHIVE});
}
BENCHMARK(BM_ExportIntoItsSets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Render(benchmark::State& state) {
  Run(state, {"render", Shared().map, "-o", (Shared().dir / "m.png").string(), "--data", REDEDIT_TEST_ARCHIVE});
}
BENCHMARK(BM_Render)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::vector<yardstick::Pair> kPairs = {
    {"export into a folder with its sets / render", "BM_ExportIntoItsSets/real_time", "BM_Render/real_time",
     yardstick::Compare::Time, 1, yardstick::Clock::Wall},
};

}  // namespace

YARDSTICK_MAIN(kPairs)
