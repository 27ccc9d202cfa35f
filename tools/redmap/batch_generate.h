// redmap generate in bulk: many maps from consecutive seeds on worker processes, with an index.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "model/map_model.h"
#include "model/randmap/playable.h"
#include "model/randmap/random_map_params.h"

struct Generated {
  int attempts = 0;   // negated when no attempt gave four castles
  int landCount = 0;  // of the last attempt, as its smoothing counted
  int refusals = 0;   // placements refused on the way
  randmap::PlayableStatus status = randmap::PlayableStatus::kDone;  // of the repair, when asked for
};
// One map the way `redmap generate OUT --seed SEED` makes it on a fresh tool map: the new-map
// information of a random map, then the attempts (and the repair when asked for).
Generated GenerateForSeed(const randmap::RandomMapParams& params, uint32_t seed, MapModel& map,
                          const randmap::MapOptions& options = {});
// What a map that could not be made playable is told with; empty for kDone.
std::string UnplayableText(randmap::PlayableStatus status);
// The name of map files in a batch: "seed-0000000042.MAP".
std::string BatchFileName(uint32_t seed);

struct BatchRequest {
  randmap::RandomMapParams params;
  std::filesystem::path folder;  // exists and is a folder
  uint32_t seed = 0;             // map i comes from seed + i
  int count = 1;                 // maps to keep
  int jobs = 1;                  // worker processes
  double minFairness = -1;       // maps below it are discarded; below 0: every map is kept
  bool progressBar = false;      // a bar redrawn in place instead of a line per map
  randmap::MapOptions options;   // --playable, --symmetric
  // The shares and densities as given on the command line (before they are evened out), which
  // every map's description repeats so that the map can be made again.
  randmap::RandomMapParams given;
};

// The name and description a batch gives the map of a seed: "Seed 42", and the seed with the
// settings as given ("redmap seed 42 shares 30/30/20/0/0/0/20 densities 50/50/50/50/50 playable").
std::string BatchMapName(uint32_t seed);
std::string BatchMapDescription(const BatchRequest& request, uint32_t seed);

// Seeds tried in search of maps that reach the fairness: this many times the count.
constexpr int kFairnessTriesPerMap = 100;

// Makes the batch's folder, when it is not there; a folder made at the same moment by another
// run will do. False with the reason in `why`.
bool MakeBatchFolder(const std::filesystem::path& folder, std::string& why);

// Generates, writes the maps, OUTDIR/index.json and OUTDIR/index.csv, prints progress and a summary.
// Returns the exit code: EXIT_DONE, EXIT_UNWRITABLE when a file could not be written, EXIT_TOO_FEW
// when fewer maps reached the fairness than asked for (those that did are written and indexed),
// EXIT_UNPLAYABLE when a map could not be made playable (the batch stops there).
// One batch at a time writes into a folder: a second one while the first runs is refused
// (EXIT_UNWRITABLE, with the reason). Staging files that batches no longer running left there go.
int RunBatch(const BatchRequest& request);
