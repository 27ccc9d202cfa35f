// redmap generate: makes a random map the way the editor's random map command does, without the
// dialogs, and writes it to a file; or many of them into a folder with an index.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "batch_generate.h"
#include "command.h"
#include "editor/dialogs/random_map_params.h"
#include "model/map_file.h"
#include "model/randmap/generator.h"
#include "map_input.h"

namespace fs = std::filesystem;

namespace {

constexpr long long kMaxCount = 1000000;
constexpr int kMaxJobs = 256;

int RunGenerate(const std::vector<std::string>& args);

}  // namespace

const RedmapCommand kGenerate{
    "generate",
    "generate OUT [--seed N] [--centre] [--water P] [--grass P] [--snow P] [--swamp P] [--lava P]\n"
    "         [--desert P] [--dirt P] [--mountains D] [--trees D] [--mines D] [--treasure D]\n"
    "         [--monsters D] [--playable] [--symmetric]\n"
    "  redmap generate OUTDIR --count N [--jobs J] [--min-fairness F] [--seed S] [settings...]",
    "Generates a random map and writes it to OUT. Shares P are percent of the map per terrain;\n"
    "once one is given the others not given are 0, and they are evened out as the settings\n"
    "dialog does (adding up to 100, water at most 75, land at least 20). Densities D are 0..100,\n"
    "50 the designed amount. --centre pulls the land towards the middle. Without --seed the seed\n"
    "comes from the clock; the seed used is printed. Exit 0, 3 when OUT cannot be written.\n"
    "With --count N (1..1000000) it writes N maps into the folder OUTDIR (made if missing):\n"
    "map i (0..N-1) from seed S + i, named seed-SSSSSSSSSS.MAP after its seed, so that `generate\n"
    "OUT --seed` makes any one again byte for byte; J worker processes (1..256, default\n"
    "the number of processors) make them, and any J gives the same files. OUTDIR/index.json\n"
    "and OUTDIR/index.csv list every map with its seed, attempts and what `info --json\n"
    "--balance` reports. A bar shows the progress on a terminal, else a line per map.\n"
    "--min-fairness F (0..1) discards maps whose fairness is below F and goes on with further\n"
    "seeds until N maps reach it, at most 100 * N seeds (exit 5 when fewer did).\n"
    "Batch maps are named after their seed (\"Seed 42\") and their description repeats the seed\n"
    "and the settings as given (shares water..dirt, densities mountains..monsters).\n"
    "--playable repairs the map made for the seed: every castle walks to a town, a sawmill and a\n"
    "mine, the cell below every castle gate is open land, no building, treasure or artifact\n"
    "stands on water, and the fairness is at least 0.6. --symmetric makes the four quarters\n"
    "turns of one another about the centre (each castle in a walled yard), so that every castle\n"
    "has the same balance figures (fairness 1) and walks to a town, a sawmill and a mine.\n"
    "Exit 6, with nothing written, when the settings leave no land for the castles or the map\n"
    "cannot be repaired.",
    RunGenerate};

namespace {

constexpr const char* kShareOptions[dialogs::kTerrainShareCount] = {
    "--water", "--grass", "--snow", "--swamp", "--lava", "--desert", "--dirt"};
constexpr const char* kDensityOptions[dialogs::kDensityCount] = {"--mountains", "--trees", "--mines",
                                                                 "--treasure", "--monsters"};

// A decimal fraction 0..1: "0", "1", "0.75", ".5".
bool ParseFraction(const std::string& text, double& value) {
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789.") != std::string::npos ||
      text.find('.') != text.rfind('.') || text == ".")
    return false;
  value = std::strtod(text.c_str(), nullptr);
  return value >= 0 && value <= 1;
}

int DefaultJobs() {
  const long cores = static_cast<long>(std::thread::hardware_concurrency());
  return static_cast<int>(std::clamp(cores, 1L, static_cast<long>(kMaxJobs)));
}

int RunGenerate(const std::vector<std::string>& args) {
  dialogs::RandomMapParams params;
  std::string out;
  unsigned long long seed = static_cast<unsigned long long>(std::time(nullptr)) & 0xFFFFFFFFu;
  bool sharesGiven = false, seedGiven = false;
  double shares[dialogs::kTerrainShareCount] = {};
  long long count = 0, jobs = 0;  // 0: not given
  double minFairness = -1;
  bool centre = false;
  randmap::MapOptions options;
  ArgReader in(kGenerate);
  in.Flag("--centre", centre).Flag("--center", centre);
  in.Flag("--playable", options.playable).Flag("--symmetric", options.symmetric);
  // A whole number lo..hi after the option; the problem names what was given instead.
  auto whole = [&in](const std::string& name, long long lo, long long hi, std::function<void(long long)> store) {
    in.Option(name, name + " needs a number", [=](const std::string& text) {
      long long value = 0;
      if (!ReadWhole(text, lo, hi, value))
        return name + " needs a whole number " + std::to_string(lo) + ".." + std::to_string(hi) + ", not " + text;
      store(value);
      return std::string();
    });
  };
  whole("--seed", 0, 0xFFFFFFFFll, [&](long long v) { seed = static_cast<unsigned long long>(v), seedGiven = true; });
  whole("--count", 1, kMaxCount, [&](long long v) { count = v; });
  whole("--jobs", 1, kMaxJobs, [&](long long v) { jobs = v; });
  for (int t = 0; t < dialogs::kTerrainShareCount; ++t)
    whole(kShareOptions[t], 0, 100, [&, t](long long v) { shares[t] = static_cast<double>(v), sharesGiven = true; });
  for (int d = 0; d < dialogs::kDensityCount; ++d)
    whole(kDensityOptions[d], 0, 100, [&, d](long long v) { params.density[d] = static_cast<double>(v); });
  in.Option("--min-fairness", "--min-fairness needs a number", [&](const std::string& text) {
    return ParseFraction(text, minFairness) ? std::string() : "--min-fairness needs a number 0..1, not " + text;
  });
  in.Operand(out, nullptr, "only one OUT file");
  if (const int wrong = in.Read(args)) return wrong;
  if (centre) params.scatterLand = 0;
  if (out.empty()) return UsageError(kGenerate, count ? "OUTDIR is needed" : "OUT is needed");
  if (!count && (jobs || minFairness >= 0))
    return UsageError(kGenerate, "--jobs and --min-fairness go with --count");
  if (count && seed + static_cast<unsigned long long>(count) - 1 > 0xFFFFFFFFull)
    return UsageError(kGenerate, "the seeds " + std::to_string(seed) + " and on run past 4294967295 before " +
                                     std::to_string(count) + " maps");
  if (sharesGiven) {
    for (int t = 0; t < dialogs::kTerrainShareCount; ++t) params.terrainShare[t] = shares[t];
  }
  const dialogs::RandomMapParams given = params;
  dialogs::NormalizeShares(params, dialogs::kNoPinnedShare);
  if (count) {
    BatchRequest request;
    request.params = params;
    request.given = given;
    request.options = options;
    request.folder = out;
    std::error_code ec;
    if (fs::exists(request.folder, ec) && !fs::is_directory(request.folder, ec))
      return UsageError(kGenerate, "OUTDIR " + out + " is not a folder");
    if (std::string why; !MakeBatchFolder(request.folder, why)) {
      std::fprintf(stderr, "redmap generate: %s\n", why.c_str());
      return EXIT_UNWRITABLE;
    }
    request.seed = static_cast<uint32_t>(seed);
    request.count = static_cast<int>(count);
    request.jobs = jobs ? static_cast<int>(jobs) : DefaultJobs();
    request.minFairness = minFairness;
    request.progressBar = isatty(STDOUT_FILENO) == 1;
    if (!seedGiven) std::printf("seed %u\n", request.seed);
    return RunBatch(request);
  }

  std::unique_ptr<MapModel> map = NewToolMap();
  const Generated made = GenerateForSeed(params, static_cast<uint32_t>(seed), *map, options);
  const int attempts = made.attempts;
  if (made.status != randmap::PlayableStatus::kDone) {
    std::fprintf(stderr, "redmap generate: seed %llu: %s; nothing is written\n", seed,
                 UnplayableText(made.status).c_str());
    return EXIT_UNPLAYABLE;
  }

  std::printf("seed %llu: %d attempt%s, %d castles, %d land cells, %d placements refused\n", seed,
              attempts < 0 ? -attempts : attempts, (attempts == 1 || attempts == -1) ? "" : "s",
              randmap::CountCastles(*map), made.landCount, made.refusals);
  if (attempts < 0)
    std::fprintf(stderr, "redmap generate: no attempt gave four castles; the last one is kept\n");
  std::string error;
  MapProblems problems;  // a generated map is saved whatever the checks find
  if (SaveMapFile(*map, out, problems, &error) != MapFileStatus::kOk) {
    if (error.empty()) error = "cannot write " + out;
    std::fprintf(stderr, "redmap generate: %s\n", error.c_str());
    return EXIT_UNWRITABLE;
  }
  return EXIT_DONE;
}

}  // namespace
