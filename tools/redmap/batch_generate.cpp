#include "batch_generate.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "batch_workers.h"
#include "command.h"
#include "core/durable_file.h"
#include "core/random.h"
#include "map_input.h"
#include "map_report.h"
#include "map_text.h"
#include "model/balance.h"
#include "model/map_file.h"
#include "model/randmap/generator.h"
#include "platform/user_folders.h"

namespace fs = std::filesystem;

namespace {

// Tasks handed to a worker before it reports back, so it never waits for the next one.
constexpr int kTasksAhead = 2;
constexpr int32_t kStop = -1;

// What a worker sends back for one map.
struct ResultHeader {
  int32_t index;
  int32_t attempts;  // negated when no attempt gave four castles
  int32_t fairness;  // in thousandths, as printed
  int32_t reaches;   // 1 when the map reaches the fairness asked for (it is then written)
  int32_t written;
  int32_t status;  // randmap::PlayableStatus of the repair asked for
  uint32_t sizes[3];  // of the index members, the CSV fields and the write error that follow
};

struct Result {
  ResultHeader header{};
  std::string json, csv, error;
};

bool ReadAll(int fd, void* data, size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

constexpr std::string_view kStagingMark = ".part-";

// Where a worker leaves a finished map until the batch knows it keeps it: a name of this batch's
// own, ".seed-N.MAP.part-<pid of the batch>", so that batches never meet each other's files.
pid_t gBatch = 0;  // the batch's own process, whose number its workers' staging files carry

fs::path StagingPath(const BatchRequest& r, uint32_t seed) {
  return r.folder / ("." + BatchFileName(seed) + std::string(kStagingMark) + std::to_string(gBatch));
}

// The batch a staging file (or a temporary file of its write, ".<staging name>.tmp-...") belongs
// to, or 0 for any other name.
pid_t StagingOwner(std::string_view name) {
  const bool temporary = name.substr(0, 2) == "..";
  if (temporary) name.remove_prefix(1);
  const std::string_view lead = ".seed-";
  if (name.substr(0, lead.size()) != lead) return 0;
  const size_t mark = name.find(kStagingMark);
  if (mark == std::string_view::npos || name.substr(mark - 4, 4) != ".MAP") return 0;
  std::string_view rest = name.substr(mark + kStagingMark.size());
  const size_t end = std::min(rest.find('.'), rest.size());
  if (end == 0 || end > 9 || (temporary ? rest.substr(end, 5) != ".tmp-" : end != rest.size())) return 0;
  pid_t pid = 0;
  for (char c : rest.substr(0, end)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

// Removes what batches that no longer run left in the folder: their staging files and the
// temporary files of their writes.
void RemoveStaleStaging(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t owner = StagingOwner(it->path().filename().string());
    if (owner <= 0 || owner == platform::ProcessId() || platform::ProcessRuns(owner)) continue;
    std::error_code removed;
    fs::remove(it->path(), removed);
  }
}


// The fairness as printed decides, so that the index never shows a kept map below the minimum.
int Thousandths(double figure) { return static_cast<int>(std::lround(figure * 1000)); }
bool Reaches(const BatchRequest& r, int fairness) {
  return r.minFairness < 0 || fairness >= Thousandths(r.minFairness);
}
std::string FromThousandths(int figure) { return Figure(figure / 1000.0); }

int WorkerMain(const BatchRequest& r, int commands, int results) {
  for (;;) {
    int32_t index = kStop;
    if (!ReadAll(commands, &index, sizeof index) || index < 0) return 0;
    const uint32_t seed = r.seed + static_cast<uint32_t>(index);
    std::unique_ptr<MapModel> map = NewToolMap();
    Result out;
    out.header.index = index;
    const Generated made = GenerateForSeed(r.params, seed, *map, r.options);
    out.header.attempts = made.attempts;
    out.header.status = static_cast<int32_t>(made.status);
    SetMapName(map->info, BatchMapName(seed));
    SetMapDescription(map->info, BatchMapDescription(r, seed));
    MapProblems problems;  // a generated map is saved whatever the checks find
    const std::vector<uint8_t> bytes = EncodeMapForSave(*map, problems);
    // The figures of the map as it is read back from its file, as `redmap info` sees it.
    std::string reason;
    std::unique_ptr<DecodedMap> decoded = DecodeMapFile(bytes.data(), bytes.size(), reason);
    std::unique_ptr<MapModel> saved = NewToolMap();
    if (decoded) InstallDecodedMap(*saved, *decoded);
    out.header.fairness = Thousandths(balance::MeasureBalance(*saved).fairness);
    if (made.status != randmap::PlayableStatus::kDone) {
      out.header.reaches = 1;  // nothing is written: the batch stops at this map
    } else if (decoded && Reaches(r, out.header.fairness)) {
      out.header.reaches = 1;
      out.json = ReportJsonMembers(*saved, true);
      out.csv = ReportCsvFields(*saved);
      out.header.written = WriteFileDurably(StagingPath(r, seed), bytes, &out.error);
    } else if (!decoded) {
      out.header.reaches = 1;  // reported as a failed write: the encoder made a file it cannot read
      out.error = "the map could not be read back (" + reason + ")";
    }
    out.header.sizes[0] = static_cast<uint32_t>(out.json.size());
    out.header.sizes[1] = static_cast<uint32_t>(out.csv.size());
    out.header.sizes[2] = static_cast<uint32_t>(out.error.size());
    if (!WriteAll(results, &out.header, sizeof out.header) ||
        !WriteAll(results, out.json.data(), out.json.size()) ||
        !WriteAll(results, out.csv.data(), out.csv.size()) ||
        !WriteAll(results, out.error.data(), out.error.size()))
      return 1;
  }
}

struct Worker : batch::WorkerLink {
  int outstanding = 0;
};

bool ReadResult(const Worker& w, Result& res) {
  if (!ReadAll(w.results, &res.header, sizeof res.header)) return false;
  std::string* parts[3] = {&res.json, &res.csv, &res.error};
  for (int i = 0; i < 3; ++i) {
    parts[i]->resize(res.header.sizes[i]);
    if (!ReadAll(w.results, parts[i]->data(), parts[i]->size())) return false;
  }
  return true;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string SettingsJson(const randmap::RandomMapParams& p) {
  static const char* const kDensities[randmap::kDensityCount] = {"mountains", "trees", "mines",
                                                                 "treasure", "monsters"};
  std::string out = "{";
  for (int t = 0; t < randmap::kTerrainShareCount; ++t)
    out += JsonString(TerrainKey(t)) + ":" + Number(p.terrainShare[t]) + ",";
  for (int d = 0; d < randmap::kDensityCount; ++d)
    out += JsonString(kDensities[d]) + ":" + Number(p.density[d]) + ",";
  return out + "\"centre\":" + (p.scatterLand ? "false" : "true") + "}";
}

// Progress: a bar redrawn in place on a terminal, else one line per map in seed order.
class Progress {
 public:
  Progress(const BatchRequest& r) : request_(r) {}
  void Kept(uint32_t seed, int attempts, int fairness, int kept) {
    if (!request_.progressBar) {
      std::printf("%s: seed %u, %d attempt%s, fairness %s\n", BatchFileName(seed).c_str(), seed,
                  std::abs(attempts), std::abs(attempts) == 1 ? "" : "s", FromThousandths(fairness).c_str());
      return;
    }
    Bar(kept);
  }
  void Discarded(uint32_t seed, int fairness, int kept) {
    ++discarded_;
    if (!request_.progressBar) {
      std::printf("seed %u: fairness %s, below %s, discarded\n", seed, FromThousandths(fairness).c_str(),
                  Figure(request_.minFairness).c_str());
      return;
    }
    Bar(kept);
  }
  void End() {
    if (request_.progressBar && drawn_) std::printf("\n");
    std::fflush(stdout);
  }

 private:
  void Bar(int kept) {
    constexpr int kWidth = 40;
    const int filled = static_cast<int>(static_cast<long long>(kept) * kWidth / request_.count);
    std::printf("\r[%s%s] %d/%d maps", std::string(static_cast<size_t>(filled), '#').c_str(),
                std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), kept, request_.count);
    if (discarded_) std::printf(", %d discarded", discarded_);
    std::fflush(stdout);
    drawn_ = true;
  }

  const BatchRequest& request_;
  int discarded_ = 0;
  bool drawn_ = false;
};

int RunLockedBatch(const BatchRequest& r);

}  // namespace

Generated GenerateForSeed(const randmap::RandomMapParams& params, uint32_t seed, MapModel& map,
                          const randmap::MapOptions& options) {
  Generated made;
  FillNewMapInfo(map, true, 0, 0);
  Random random(seed);
  randmap::Generator g{map, params, random};
  g.refused = [&](PlaceResult) { ++made.refusals; };
  made.attempts = randmap::GenerateMapWith(g, options, made.status);
  made.landCount = g.landCount;
  TakeSnapshot(map);
  return made;
}

std::string UnplayableText(randmap::PlayableStatus status) {
  switch (status) {
    case randmap::PlayableStatus::kNoLand:
      return "the settings leave no land for the castles";
    case randmap::PlayableStatus::kUnplayable:
      return "the map cannot be made playable with these settings";
    default:
      return "";
  }
}

std::string BatchMapName(uint32_t seed) {
  std::string name = "Seed " + std::to_string(seed);
  if (name.size() >= MapInfo::kNameBytes) name = "Seed" + std::to_string(seed);
  return name;
}

std::string BatchMapDescription(const BatchRequest& r, uint32_t seed) {
  std::string out = "redmap seed " + std::to_string(seed) + " shares ";
  for (int t = 0; t < randmap::kTerrainShareCount; ++t)
    out += (t ? "/" : "") + Number(r.given.terrainShare[t]);
  out += " densities ";
  for (int d = 0; d < randmap::kDensityCount; ++d) out += (d ? "/" : "") + Number(r.given.density[d]);
  if (!r.given.scatterLand) out += " centre";
  if (r.options.symmetric) out += " symmetric";
  if (r.options.playable) out += " playable";
  return out;
}

std::string BatchFileName(uint32_t seed) {
  char name[32];
  std::snprintf(name, sizeof name, "seed-%010u.MAP", seed);
  return name;
}

bool MakeBatchFolder(const fs::path& folder, std::string& why) {
  std::error_code ec;
  // Another run may make it at the same moment: a folder there afterwards is all that counts.
  fs::create_directories(folder, ec);
  if (fs::is_directory(folder)) return true;
  why = "cannot make the folder " + folder.string() + ": " +
        (ec ? ec.message() : std::string("something that is not a folder is in the way"));
  return false;
}

int RunBatch(const BatchRequest& r) {
  std::string why;
  const intptr_t folderLock = batch::LockFolder(r.folder, why);
  if (folderLock < 0) {
    std::fprintf(stderr, "redmap generate: %s\n", why.c_str());
    return EXIT_UNWRITABLE;
  }
  const int code = RunLockedBatch(r);
  batch::UnlockFolder(folderLock);
  return code;
}

namespace {

int RunLockedBatch(const BatchRequest& r) {
  gBatch = platform::ProcessId();
  RemoveStaleStaging(r.folder);
  // Seeds stop at the top of their range; a search for fair maps stops after so many tries.
  const long long tries = static_cast<long long>(r.count) * (r.minFairness < 0 ? 1 : kFairnessTriesPerMap);
  const long long limit = std::min(tries, 0x100000000LL - r.seed);
  const int jobs = static_cast<int>(std::min<long long>(r.jobs, limit));

  batch::IgnoreBrokenPipes(true);
  std::fflush(nullptr);  // nothing buffered is written twice by the workers

  std::vector<Worker> workers;
  bool failed = false, unplayable = false;
  std::string failure;
  std::vector<batch::WorkerLink> started;
  for (int i = 0; i < jobs; ++i) {
    Worker w;
    if (!batch::StartWorker([&r](int commands, int results) { return WorkerMain(r, commands, results); },
                            started, w))
      break;
    started.push_back(w);
    workers.push_back(w);
  }
  if (workers.empty()) {
    failed = true;
    failure = std::string("cannot start a worker process: ") + std::strerror(errno);
  }

  Progress progress(r);
  std::map<int, Result> done;  // results waiting for the ones before them
  std::vector<Result> kept;
  long long next = 0, prefix = 0;
  int discarded = 0;
  auto feed = [&](Worker& w) {
    while (!failed && static_cast<int>(kept.size()) < r.count && next < limit && w.outstanding < kTasksAhead) {
      const int32_t index = static_cast<int32_t>(next);
      if (!WriteAll(w.commands, &index, sizeof index)) return;
      ++next;
      ++w.outstanding;
    }
  };
  // Results are taken in seed order whatever order the workers finish in, so the kept maps, the
  // index and the lines printed are the same for any number of workers.
  auto settle = [&] {
    for (auto it = done.find(static_cast<int>(prefix)); it != done.end(); it = done.find(static_cast<int>(prefix))) {
      Result& res = it->second;
      const ResultHeader header = res.header;
      const uint32_t seed = r.seed + static_cast<uint32_t>(header.index);
      const bool wanted = !failed && static_cast<int>(kept.size()) < r.count;
      if (wanted && header.status != static_cast<int32_t>(randmap::PlayableStatus::kDone)) {
        failed = true;
        unplayable = true;
        failure = "seed " + std::to_string(seed) + ": " +
                  UnplayableText(static_cast<randmap::PlayableStatus>(header.status));
      } else if (wanted && header.reaches && !header.written) {
        failed = true;
        failure = "cannot write " + BatchFileName(seed) + ": " + res.error;
      } else if (wanted && !header.reaches) {
        ++discarded;
        progress.Discarded(seed, header.fairness, static_cast<int>(kept.size()));
      } else if (wanted) {
        std::string error;
        if (!MoveFileIntoPlace(StagingPath(r, seed), r.folder / BatchFileName(seed), &error)) {
          failed = true;
          failure = error;
        } else {
          kept.push_back(std::move(res));
          progress.Kept(seed, header.attempts, header.fairness, static_cast<int>(kept.size()));
        }
      }
      if (header.written && (failed || !wanted)) {
        std::error_code ec;
        fs::remove(StagingPath(r, seed), ec);
      }
      prefix = header.index + 1;
      done.erase(it);
    }
  };

  for (Worker& w : workers) feed(w);
  for (;;) {
    std::vector<int> fds;
    std::vector<Worker*> polled;
    for (Worker& w : workers) {
      if (w.outstanding == 0) continue;
      fds.push_back(w.results);
      polled.push_back(&w);
    }
    if (fds.empty()) break;
    std::vector<bool> ready;
    if (!batch::WaitForResults(fds, ready)) {
      if (errno == EINTR) continue;
      failed = true;
      failure = std::string("cannot wait for the workers: ") + std::strerror(errno);
      break;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (!ready[i]) continue;
      Worker& w = *polled[i];
      Result res;
      if (!ReadResult(w, res)) {
        failed = true;
        failure = "a worker process ended unexpectedly";
        w.outstanding = 0;
        continue;
      }
      --w.outstanding;
      const int index = res.header.index;
      done[index] = std::move(res);
    }
    settle();
    for (Worker& w : workers) feed(w);
  }
  // The seeds the index speaks for: up to the last map kept, or every seed tried.
  const long long tried = static_cast<int>(kept.size()) == r.count && !kept.empty()
                              ? kept.back().header.index + 1
                              : prefix;
  for (Worker& w : workers) {
    const int32_t stop = kStop;
    WriteAll(w.commands, &stop, sizeof stop);
  }
  for (Worker& w : workers) batch::EndWorker(w);
  // Maps finished after the failure or beyond the count were never taken.
  for (auto& [index, res] : done) {
    std::error_code ec;
    if (res.header.written) fs::remove(StagingPath(r, r.seed + static_cast<uint32_t>(index)), ec);
  }
  batch::IgnoreBrokenPipes(false);
  progress.End();
  if (failed) {
    std::fprintf(stderr, "redmap generate: %s\n", failure.c_str());
    return unplayable ? EXIT_UNPLAYABLE : EXIT_UNWRITABLE;
  }

  std::string index = "{\"seed\":" + std::to_string(r.seed) + ",\"count\":" + std::to_string(r.count) +
                      ",\"settings\":" + SettingsJson(r.params) + ",\"minFairness\":" +
                      (r.minFairness < 0 ? std::string("null") : Figure(r.minFairness)) +
                      ",\"tried\":" + std::to_string(tried) + ",\"discarded\":" + std::to_string(discarded) +
                      ",\"maps\":[";
  std::string csv = "file,seed,attempts," + ReportCsvHeader() + "\n";
  for (size_t i = 0; i < kept.size(); ++i) {
    const Result& res = kept[i];
    const uint32_t seed = r.seed + static_cast<uint32_t>(res.header.index);
    const int attempts = std::abs(res.header.attempts);
    index += std::string(i ? ",\n" : "\n") + "{\"file\":" + JsonString(BatchFileName(seed)) +
             ",\"seed\":" + std::to_string(seed) + ",\"attempts\":" + std::to_string(attempts) +
             ",\"accepted\":" + (res.header.attempts > 0 ? "true" : "false") + "," + res.json + "}";
    csv += BatchFileName(seed) + "," + std::to_string(seed) + "," + std::to_string(attempts) + "," + res.csv + "\n";
  }
  index += "\n]}\n";
  std::string error;
  for (const auto& [name, text] : {std::pair<const char*, const std::string&>{"index.json", index},
                                   {"index.csv", csv}}) {
    if (!WriteFileDurably(r.folder / name, text, &error)) {
      std::fprintf(stderr, "redmap generate: cannot write %s: %s\n", name, error.c_str());
      return EXIT_UNWRITABLE;
    }
  }
  std::printf("%zu map%s in %s (index.json, index.csv)", kept.size(), kept.size() == 1 ? "" : "s",
              r.folder.string().c_str());
  if (r.minFairness >= 0)
    std::printf(", %d discarded below fairness %s", discarded, Figure(r.minFairness).c_str());
  std::printf("\n");
  if (static_cast<int>(kept.size()) < r.count) {
    std::fprintf(stderr, "redmap generate: only %zu of %d maps reached fairness %s in %lld seeds\n",
                 kept.size(), r.count, Figure(r.minFairness).c_str(), tried);
    return EXIT_TOO_FEW;
  }
  return EXIT_DONE;
}

}  // namespace
