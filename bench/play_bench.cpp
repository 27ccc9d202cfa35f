// One editing step of `redmap play`: the whole editor on the headless backend, fed scripts of
// clicks and of strokes on the map view with the terrain tool. A run also starts and quits the
// editor, so the cost of a step is the time a run of N steps adds to a run of none, over N.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../tools/redmap/play_runner.h"
#include "../tools/redmap/play_script.h"
#include "platform/headless/headless.h"
#include "yardstick.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 200;

// A working folder with an empty MAPS/, entered for the program's whole run.
struct Workplace {
  Workplace() {
    std::string pattern = (fs::temp_directory_path() / "rededit-play-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    fs::create_directory(dir / "MAPS");
    fs::current_path(dir);
  }
  ~Workplace() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

Workplace& TheWorkplace() {
  static Workplace w;
  return w;
}

// The grass swatch, then `steps` times the step's line (alternating between two places, so each
// step changes the map).
play::Script MakeScript(const char* kind, int steps) {
  std::string text = "press 52\n";
  for (int i = 0; i < steps; ++i) {
    const int x = i % 2 ? 300 : 100;
    char line[64];
    if (std::string(kind) == "click") std::snprintf(line, sizeof line, "click %d %d\n", x, x);
    else std::snprintf(line, sizeof line, "drag %d %d %d %d\n", x, x, x + 64, x + 64);
    text += line;
  }
  play::Script script;
  int bad = 0;
  std::string reason;
  if (!play::ParseScript(text, script, bad, reason)) std::abort();  // the script above is sound
  return script;
}

void RunPlay(benchmark::State& state, const char* kind) {
  if (!fs::exists(REDEDIT_TEST_ARCHIVE)) {
    state.SkipWithError("the data archive is not built");
    return;
  }
  TheWorkplace();
  // What the tool's main does: a backend for whatever runs outside a script.
  static platform::HeadlessPlatform outside;
  if (!platform::Installed()) platform::Install(&outside);
  const play::Script script = MakeScript(kind, static_cast<int>(state.range(0)));
  play::RunOptions options;
  options.archive = REDEDIT_TEST_ARCHIVE;
  for (auto _ : state) {
    if (play::RunScript(script, options) != 0) {
      state.SkipWithError("the script did not run");
      break;
    }
  }
}

void BM_PlayClicks(benchmark::State& state) { RunPlay(state, "click"); }
BENCHMARK(BM_PlayClicks)->Arg(0)->Arg(kSteps)->Unit(benchmark::kMillisecond);

void BM_PlayStrokes(benchmark::State& state) { RunPlay(state, "drag"); }
BENCHMARK(BM_PlayStrokes)->Arg(kSteps)->Unit(benchmark::kMillisecond);

const std::vector<yardstick::Pair> kPairs = {
    {"editing step: a click on the map view", "BM_PlayClicks/200", "BM_PlayClicks/0", yardstick::Compare::PerStep,
     kSteps},
    {"editing step: a stroke (a drag of 64 x 64 pixels)", "BM_PlayStrokes/200", "BM_PlayClicks/0",
     yardstick::Compare::PerStep, kSteps},
};

}  // namespace

YARDSTICK_MAIN(kPairs)
