// redmap generate: makes a random map the way the editor's random map command does, without the
// dialogs, and writes it to a file; or many of them into a folder with an index.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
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

// The upper bounds of --count and --jobs. Both fit an int, which RunGenerate relies on when it
// narrows the two numbers for BatchRequest.
constexpr unsigned long long kMaxCount = 1000000;
constexpr int kMaxJobs = 256;

int RunGenerate(const std::vector<std::string>& args);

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
const CommandRegistrar kRegisterGenerate(kGenerate);

// The position of a name is the index into shares and then params.terrainShare, so the order here
// must stay that of the terrain shares. kDensityOptions is tied to params.density in the same way.
constexpr const char* kShareOptions[dialogs::kTerrainShareCount] = {
    "--water", "--grass", "--snow", "--swamp", "--lava", "--desert", "--dirt"};
constexpr const char* kDensityOptions[dialogs::kDensityCount] = {"--mountains", "--trees", "--mines",
                                                                 "--treasure", "--monsters"};

// A whole decimal number within lo..hi, nothing else.
bool ParseNumber(const std::string& text, unsigned long long hi, unsigned long long& value) {
  // At most 12 digits, which cannot overflow the 64-bit conversion below.
  if (text.empty() || text.size() > 12) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  errno = 0;
  // value is overwritten before the range is checked, so after a false return it may hold a number
  // above hi.
  value = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0 && value <= hi;
}

// The position of option in names, or -1. RunGenerate tells share options, density options and
// unknown ones apart by the sign of the result.
int IndexOf(const char* const* names, int count, const std::string& option) {
  for (int i = 0; i < count; ++i)
    if (option == names[i]) return i;
  return -1;
}

// A decimal fraction 0..1: "0", "1", "0.75", ".5".
bool ParseFraction(const std::string& text, double& value) {
  // Comparing the first and the last point refuses "1.2.3"; without a point both searches give
  // npos and agree. A lone "." needs its own test, since strtod finds no number in it and returns
  // 0, which would pass as a fraction.
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789.") != std::string::npos ||
      text.find('.') != text.rfind('.') || text == ".")
    return false;
  value = std::strtod(text.c_str(), nullptr);
  return value >= 0 && value <= 1;
}

// hardware_concurrency may return 0 when the number is not known; the clamp turns that into one
// worker, and limits a large machine to kMaxJobs.
int DefaultJobs() {
  const long cores = static_cast<long>(std::thread::hardware_concurrency());
  return static_cast<int>(std::clamp(cores, 1L, static_cast<long>(kMaxJobs)));
}

// Reads the arguments in one pass, then makes the checks that depend on several options, so these
// may stand in any order. After the shares are evened out it goes one of two ways: with --count it
// fills a BatchRequest and returns what RunBatch returns, without it it generates and saves one
// map itself.
int RunGenerate(const std::vector<std::string>& args) {
  dialogs::RandomMapParams params;
  std::string out;
  // Cut to 32 bits, the range --seed accepts, so that a seed taken from the clock can be given
  // back on the command line.
  unsigned long long seed = static_cast<unsigned long long>(std::time(nullptr)) & 0xFFFFFFFFu;
  bool sharesGiven = false, seedGiven = false;
  // Collected apart from params, because one given share sets those not given to 0. With no share
  // option this array is ignored and the defaults in params stay.
  double shares[dialogs::kTerrainShareCount] = {};
  long long count = 0, jobs = 0;  // 0: not given
  // Below the valid range 0..1, so that "--min-fairness 0" still counts as given.
  double minFairness = -1;
  randmap::MapOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--centre" || a == "--center") {
      params.scatterLand = 0;
      continue;
    }
    if (a == "--playable" || a == "--symmetric") {
      (a == "--playable" ? options.playable : options.symmetric) = true;
      continue;
    }
    // Whatever does not start with two dashes, and a bare "--", falls through to the output name
    // at the end of the loop.
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      const int share = IndexOf(kShareOptions, dialogs::kTerrainShareCount, a);
      const int density = IndexOf(kDensityOptions, dialogs::kDensityCount, a);
      const bool batchOption = a == "--count" || a == "--jobs" || a == "--min-fairness";
      if (a != "--seed" && !batchOption && share < 0 && density < 0)
        return UsageError(kGenerate, "unknown option " + a);
      if (i + 1 >= args.size()) return UsageError(kGenerate, a + " needs a number");
      // Every option that gets this far takes a value, so the next argument is consumed here
      // whatever it looks like.
      const std::string& text = args[++i];
      if (a == "--min-fairness") {
        if (!ParseFraction(text, minFairness))
          return UsageError(kGenerate, "--min-fairness needs a number 0..1, not " + text);
        continue;
      }
      unsigned long long value = 0;
      // A lower bound of 1 for --count and --jobs keeps 0 free to mean "not given" after the loop.
      const unsigned long long lo = a == "--count" || a == "--jobs" ? 1 : 0;
      // The last case, 100, covers terrain shares and densities alike.
      const unsigned long long hi = a == "--seed"    ? 0xFFFFFFFFull
                                    : a == "--count" ? kMaxCount
                                    : a == "--jobs"  ? kMaxJobs
                                                     : 100;
      // ParseNumber checks the upper bound alone, so "--jobs 0" parses and is then refused by the
      // comparison with lo.
      if (!ParseNumber(text, hi, value) || value < lo)
        return UsageError(kGenerate, a + " needs a whole number " + std::to_string(lo) + ".." +
                                         std::to_string(hi) + ", not " + text);
      if (a == "--seed") {
        seed = value;
        seedGiven = true;
      } else if (a == "--count") {
        count = static_cast<long long>(value);
      } else if (a == "--jobs") {
        jobs = static_cast<long long>(value);
      } else if (share >= 0) {
        shares[share] = static_cast<double>(value);
        sharesGiven = true;
      } else {
        params.density[density] = static_cast<double>(value);
      }
      continue;
    }
    if (!out.empty()) return UsageError(kGenerate, "only one OUT file");
    out = a;
  }
  if (out.empty()) return UsageError(kGenerate, count ? "OUTDIR is needed" : "OUT is needed");
  // Both options have an effect in a batch alone, so without --count they are refused instead of
  // being silently ignored.
  if (!count && (jobs || minFairness >= 0))
    return UsageError(kGenerate, "--jobs and --min-fairness go with --count");
  // The last map uses seed + count - 1, hence the - 1: seed 4294967295 with a count of 1 is
  // accepted, with a count of 2 it is refused. The sum is made in 64 bits and cannot wrap. This
  // also applies to a seed taken from the clock.
  if (count && seed + static_cast<unsigned long long>(count) - 1 > 0xFFFFFFFFull)
    return UsageError(kGenerate, "the seeds " + std::to_string(seed) + " and on run past 4294967295 before " +
                                     std::to_string(count) + " maps");
  if (sharesGiven) {
    for (int t = 0; t < dialogs::kTerrainShareCount; ++t) params.terrainShare[t] = shares[t];
  }
  // Copied before NormalizeShares changes params, so the batch has both the settings as typed and
  // the ones the maps are made from. After "--water 90" given holds 90 for water and 0 for the
  // other terrains, whatever the evening out makes of them.
  const dialogs::RandomMapParams given = params;
  dialogs::NormalizeShares(params, dialogs::kNoPinnedShare);
  if (count) {
    BatchRequest request;
    request.params = params;
    request.given = given;
    request.options = options;
    request.folder = out;
    std::error_code ec;
    // A plain file under this name is a wrong command line (64), while a folder that cannot be
    // made is an output failure (3). The error_code overloads report file system trouble through
    // ec instead of throwing.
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
    // A bar suits a terminal; when stdout goes to a file or pipe, isatty is not 1 and the bar
    // stays off.
    request.progressBar = isatty(STDOUT_FILENO) == 1;
    // A clock seed has to be shown, or the user could not repeat the batch; a seed from the
    // command line is already known.
    if (!seedGiven) std::printf("seed %u\n", request.seed);
    return RunBatch(request);
  }

  std::unique_ptr<MapModel> map = NewToolMap();
  // The cast loses nothing: seed is at most 0xFFFFFFFF, by the mask on the clock or by the bound
  // on --seed.
  const Generated made = GenerateForSeed(params, static_cast<uint32_t>(seed), *map, options);
  const int attempts = made.attempts;
  // Returning before SaveMapFile leaves a file that already exists under OUT as it was.
  if (made.status != randmap::PlayableStatus::kDone) {
    std::fprintf(stderr, "redmap generate: seed %llu: %s; nothing is written\n", seed,
                 UnplayableText(made.status).c_str());
    return EXIT_UNPLAYABLE;
  }

  // A negative attempts means that no attempt gave four castles, and its magnitude is still the
  // number of tries: -5 prints "5 attempts" here and leads to the warning below, yet the map is
  // saved.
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
