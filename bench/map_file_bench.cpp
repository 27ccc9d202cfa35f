// Saving and loading a map beside plain stdio writing and reading of the same number of bytes: the
// map code's own cost is the difference. A save is durable (its bytes reach the disk before it
// reports success), so its yardstick is fwrite followed by fsync.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/message_box.h"
#include "core/durable_file.h"
#include "model/map_adjust.h"
#include "editor/map_io.h"
#include "model/map_problems.h"
#include "model/map_tables.h"
#include "sample_map.h"
#include "yardstick.h"

namespace {

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("map_bench_") + std::to_string(getpid()) + "_" + name)).string();
}

void Quiet() {
  SetMessageResponder([](const char*, int) { return 30726; });
}

void BM_SaveMap(benchmark::State& state) {
  Quiet();
  auto map = SampleMap();
  std::string path = TempPath("save.map");
  for (auto _ : state) benchmark::DoNotOptimize(SaveMapToPath(*map, path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveMap);

// The same save without the disk: adjustments, checks, tables and encoding.
void BM_SaveMapInMemory(benchmark::State& state) {
  Quiet();
  auto map = SampleMap();
  for (auto _ : state) {
    MapProblems problems;
    PreSaveAdjust(*map, problems);
    DerivedTables tables = BuildDerivedTables(*map, problems);
    std::vector<uint8_t> bytes = EncodeMapFile(*map, tables);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_SaveMapInMemory);

void BM_StdioWriteSameBytes(benchmark::State& state) {
  auto map = SampleMap();
  MapProblems problems;
  std::vector<uint8_t> bytes = EncodeMapFile(*map, BuildDerivedTables(*map, problems));
  std::string path = TempPath("stdio.bin");
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  std::remove(path.c_str());
}
BENCHMARK(BM_StdioWriteSameBytes);

// What the save's writer costs of its own: a temporary file beside the target, fsync, rename, and
// the fsync of the folder that makes the rename durable.
void BM_DurableWriteSameBytes(benchmark::State& state) {
  auto map = SampleMap();
  MapProblems problems;
  std::vector<uint8_t> bytes = EncodeMapFile(*map, BuildDerivedTables(*map, problems));
  std::string path = TempPath("durable.bin");
  for (auto _ : state) benchmark::DoNotOptimize(WriteFileDurably(path, bytes, nullptr));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  std::remove(path.c_str());
}
BENCHMARK(BM_DurableWriteSameBytes);

void BM_LoadMap(benchmark::State& state) {
  Quiet();
  auto map = SampleMap();
  std::string path = TempPath("load.map");
  if (SaveMapToPath(*map, path) != MapFileStatus::kOk) return state.SkipWithError("cannot write the map");
  auto target = std::make_unique<MapModel>();
  for (auto _ : state) benchmark::DoNotOptimize(LoadMapFromPath(*target, path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadMap);

void BM_StdioReadSameBytes(benchmark::State& state) {
  Quiet();
  auto map = SampleMap();
  std::string path = TempPath("read.map");
  if (SaveMapToPath(*map, path) != MapFileStatus::kOk) return state.SkipWithError("cannot write the map");
  std::vector<uint8_t> buffer(std::filesystem::file_size(path));
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
    std::fclose(f);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
  std::remove(path.c_str());
}
BENCHMARK(BM_StdioReadSameBytes);

const std::vector<yardstick::Pair> kPairs = {
    {"save / fwrite + fsync of the same bytes", "BM_SaveMap", "BM_StdioWriteSameBytes", yardstick::Compare::Time, 1,
     yardstick::Clock::Wall},
    {"save in memory / fwrite + fsync", "BM_SaveMapInMemory", "BM_StdioWriteSameBytes", yardstick::Compare::Time, 1,
     yardstick::Clock::Wall},
    {"the durable writer alone / fwrite + fsync", "BM_DurableWriteSameBytes", "BM_StdioWriteSameBytes",
     yardstick::Compare::Time, 1, yardstick::Clock::Wall},
    // Both read from the page cache: processor work.
    {"load / fread of the same bytes", "BM_LoadMap", "BM_StdioReadSameBytes"},
};

}  // namespace

YARDSTICK_MAIN(kPairs)
