// redmap generate in bulk: many maps from consecutive seeds on worker processes, with an index.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "model/map_model.h"
#include "model/randmap/random_map_params.h"

struct Generated {
  int attempts = 0;   // negated when no attempt gave four castles
  int landCount = 0;  // of the last attempt, as its smoothing counted
  int refusals = 0;   // placements refused on the way
};
// One map the way `redmap generate OUT --seed SEED` makes it on a fresh tool map: the new-map
// information of a random map, then the attempts.
Generated GenerateForSeed(const randmap::RandomMapParams& params, uint32_t seed, MapModel& map);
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
};

// Seeds tried in search of maps that reach the fairness: this many times the count.
constexpr int kFairnessTriesPerMap = 100;

// Makes the batch's folder, when it is not there; a folder made at the same moment by another
// run will do. False with the reason in `why`.
bool MakeBatchFolder(const std::filesystem::path& folder, std::string& why);

// Generates, writes the maps, OUTDIR/index.json and OUTDIR/index.csv, prints progress and a summary.
// Returns the exit code: EXIT_DONE, EXIT_UNWRITABLE when a file could not be written, EXIT_TOO_FEW
// when fewer maps reached the fairness than asked for (those that did are written and indexed).
// One batch at a time writes into a folder: a second one while the first runs is refused
// (EXIT_UNWRITABLE, with the reason). Staging files that batches no longer running left there go.
int RunBatch(const BatchRequest& request);
