// redmap generate: makes a random map the way the editor's random map command does, without the
// dialogs, and writes it to a file.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/random.h"
#include "command.h"
#include "editor/dialogs/random_map_params.h"
#include "editor/map/map_file.h"
#include "editor/objects/placement.h"
#include "editor/randmap/generator.h"
#include "map_input.h"

namespace {

int RunGenerate(const std::vector<std::string>& args);

const RedmapCommand kGenerate{
    "generate",
    "generate OUT [--seed N] [--centre] [--water P] [--grass P] [--snow P] [--swamp P] [--lava P]\n"
    "         [--desert P] [--dirt P] [--mountains D] [--trees D] [--mines D] [--treasure D]\n"
    "         [--monsters D]",
    "Generates a random map and writes it to OUT. Shares P are percent of the map per terrain;\n"
    "once one is given the others not given are 0, and they are evened out as the settings\n"
    "dialog does (adding up to 100, water at most 75, land at least 20). Densities D are 0..100,\n"
    "50 the designed amount. --centre pulls the land towards the middle. Without --seed the seed\n"
    "comes from the clock; the seed used is printed. Exit 0, 3 when OUT cannot be written.",
    RunGenerate};
const CommandRegistrar kRegisterGenerate(kGenerate);

constexpr const char* kShareOptions[dialogs::kTerrainShareCount] = {
    "--water", "--grass", "--snow", "--swamp", "--lava", "--desert", "--dirt"};
constexpr const char* kDensityOptions[dialogs::kDensityCount] = {"--mountains", "--trees", "--mines",
                                                                 "--treasure", "--monsters"};

// A whole decimal number within lo..hi, nothing else.
bool ParseNumber(const std::string& text, unsigned long long hi, unsigned long long& value) {
  if (text.empty() || text.size() > 12) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  errno = 0;
  value = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0 && value <= hi;
}

int IndexOf(const char* const* names, int count, const std::string& option) {
  for (int i = 0; i < count; ++i)
    if (option == names[i]) return i;
  return -1;
}

int RunGenerate(const std::vector<std::string>& args) {
  dialogs::RandomMapParams params;
  std::string out;
  unsigned long long seed = static_cast<unsigned long long>(std::time(nullptr)) & 0xFFFFFFFFu;
  bool sharesGiven = false;
  double shares[dialogs::kTerrainShareCount] = {};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--centre" || a == "--center") {
      params.scatterLand = 0;
      continue;
    }
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      const int share = IndexOf(kShareOptions, dialogs::kTerrainShareCount, a);
      const int density = IndexOf(kDensityOptions, dialogs::kDensityCount, a);
      if (a != "--seed" && share < 0 && density < 0) return UsageError(kGenerate, "unknown option " + a);
      if (i + 1 >= args.size()) return UsageError(kGenerate, a + " needs a number");
      unsigned long long value = 0;
      if (!ParseNumber(args[i + 1], a == "--seed" ? 0xFFFFFFFFull : 100, value))
        return UsageError(kGenerate, a + " needs a whole number " +
                                         (a == "--seed" ? "0..4294967295" : std::string("0..100")));
      ++i;
      if (a == "--seed") {
        seed = value;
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
  if (out.empty()) return UsageError(kGenerate, "OUT is needed");
  if (sharesGiven) {
    for (int t = 0; t < dialogs::kTerrainShareCount; ++t) params.terrainShare[t] = shares[t];
  }
  dialogs::NormalizeShares(params, dialogs::kNoPinnedShare);

  std::unique_ptr<MapModel> map = NewToolMap();
  FillNewMapInfo(*map, true, 0, 0);
  int refusals = 0;
  SetPlacementStatusBeep([&](const char*) { ++refusals; });
  SeedRandom(static_cast<uint32_t>(seed));
  randmap::Generator g{*map, params, 0, {}, {}};
  const int attempts = randmap::GenerateMap(g);
  SetPlacementStatusBeep({});
  TakeSnapshot(*map);

  std::printf("seed %llu: %d attempt%s, %d castles, %d land cells, %d placements refused\n", seed,
              attempts < 0 ? -attempts : attempts, (attempts == 1 || attempts == -1) ? "" : "s",
              randmap::CountCastles(*map), g.landCount, refusals);
  if (attempts < 0)
    std::fprintf(stderr, "redmap generate: no attempt gave four castles; the last one is kept\n");
  std::string error;
  if (SaveMapToPath(*map, out, &error) != MAP_OK) {
    if (error.empty()) error = "cannot write " + out;
    std::fprintf(stderr, "redmap generate: %s\n", error.c_str());
    return EXIT_UNWRITABLE;
  }
  return EXIT_DONE;
}

}  // namespace
