// What the benchmark programs share: each figure is measured beside its yardstick (the plainest,
// fastest way to do the same work) in the same run, and after the usual table a summary gives the
// figure, the yardstick and their ratio, one line a pair.
//
// A program lists its pairs and ends with YARDSTICK_MAIN(pairs). With --benchmark_repetitions=N
// the summary takes the median of each benchmark's repetitions (with the repetitions interleaved,
// a figure and its yardstick see the same machine). A pair compares times (the
// figure's time over the yardstick's: below 1 is faster) or rates (the figure's bytes a second
// over the yardstick's, from SetBytesProcessed: 100 % is as fast as the yardstick). A pair whose
// yardstick is empty gives the figure alone, per step when `steps` is set: the time of the figure
// less that of `baseline`, divided by `steps` (the cost of each step a longer run adds).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace yardstick {

enum class Compare { Time, Rate, PerStep };
// Work that only computes is timed by the processor time it took, which a busy machine disturbs
// less than the wall clock; work that waits for the disk is timed by the wall clock.
enum class Clock { Cpu, Wall };

struct Pair {
  const char* label;
  const char* figure;     // benchmark names as the table prints them
  const char* yardstick;  // or the baseline run of a PerStep figure
  Compare compare = Compare::Time;
  int steps = 1;          // PerStep only
  Clock clock = Clock::Cpu;
};

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration || r.iterations <= 0) continue;
      runs_[r.benchmark_name()].push_back(r);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  static double PerPass(const Run& r, Clock clock) {
    return (clock == Clock::Cpu ? r.cpu_accumulated_time : r.real_accumulated_time) / static_cast<double>(r.iterations);
  }

  // Seconds a pass, the median of the repetitions (of the middle two for an even number), or a
  // negative number when the run is missing (filtered out, skipped).
  double Seconds(const std::string& name, Clock clock) const {
    auto it = runs_.find(name);
    if (it == runs_.end()) return -1;
    std::vector<double> passes;
    for (const Run& r : it->second) passes.push_back(PerPass(r, clock));
    std::sort(passes.begin(), passes.end());
    const size_t n = passes.size();
    return n % 2 ? passes[n / 2] : (passes[n / 2 - 1] + passes[n / 2]) / 2;
  }

  void PrintSummary(const std::vector<Pair>& pairs) const {
    std::printf("\n%-52s %12s %12s %10s\n", "figure / yardstick", "figure", "yardstick", "ratio");
    for (const Pair& p : pairs) {
      const double a = Seconds(p.figure, p.clock), b = Seconds(p.yardstick, p.clock);
      if (a < 0 || b < 0) {
        std::printf("%-52s (not run)\n", p.label);
        continue;
      }
      switch (p.compare) {
        case Compare::Time:
          std::printf("%-52s %12s %12s %9.2fx\n", p.label, Time(a).c_str(), Time(b).c_str(), a / b);
          break;
        case Compare::Rate: {
          const double ra = Bytes(p.figure) / a, rb = Bytes(p.yardstick) / b;
          if (ra <= 0 || rb <= 0) {
            std::printf("%-52s (no byte counts)\n", p.label);
            break;
          }
          std::printf("%-52s %10.2fG/s %10.2fG/s %9.1f%%\n", p.label, ra / 1e9, rb / 1e9, 100.0 * ra / rb);
          break;
        }
        case Compare::PerStep:
          std::printf("%-52s %12s %12s %10s\n", p.label, Time((a - b) / p.steps).c_str(), "-", "per step");
          break;
      }
    }
  }

 private:
  static std::string Time(double seconds) {
    char text[32];
    if (seconds >= 1e-3) std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    else if (seconds >= 1e-6) std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else std::snprintf(text, sizeof text, "%.2f ns", seconds * 1e9);
    return text;
  }

  // Bytes a pass, from the rate SetBytesProcessed gave and the time the rate was reckoned with.
  double Bytes(const std::string& name) const {
    auto it = runs_.find(name);
    if (it == runs_.end()) return -1;
    const Run& run = it->second.front();  // every repetition does the same work
    auto c = run.counters.find("bytes_per_second");
    if (c == run.counters.end()) return -1;
    // Google Benchmark reckons rates by processor time unless told to use the wall clock.
    return static_cast<double>(c->second) * PerPass(run, Clock::Cpu);
  }

  std::map<std::string, std::vector<Run>> runs_;  // every repetition of each benchmark
};

inline int Main(int argc, char** argv, const std::vector<Pair>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace yardstick

#define YARDSTICK_MAIN(pairs) \
  int main(int argc, char** argv) { return yardstick::Main(argc, argv, pairs); }
