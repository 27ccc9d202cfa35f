// The picture enlarged for the window or the full screen: the whole 640 x 480 frame scaled sharply
// to the sizes the desktop offers, beside a copy of the same number of output pixels (the least a
// scaler must do to fill them), and a small presented rectangle as the editor presents while
// painting.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/display.h"
#include "base/sharp_scaler.h"

namespace {

struct Case {
  int w, h;
  bool keepAspect;
};
constexpr Case kCases[] = {{800, 600, false}, {1280, 1024, false}, {1920, 1080, true}, {3840, 2160, true}};

std::vector<uint32_t> Source() {
  std::vector<uint32_t> src(640 * 480);
  for (size_t i = 0; i < src.size(); ++i) src[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  return src;
}

display::Placement PlacementOf(const Case& c) {
  return c.keepAspect ? display::FitKeepingAspect(c.w, c.h) : display::FillArea(c.w, c.h);
}

void BM_ScaleWholeFrame(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const display::Placement p = PlacementOf(c);
  const std::vector<uint32_t> src = Source();
  std::vector<uint32_t> out(static_cast<size_t>(p.w) * p.h);
  SharpScaler scaler;
  scaler.Configure(640, 480, p.w, p.h, p.factor);
  const SharpScaler::Rect all = scaler.Reach({0, 0, 640, 480});
  for (auto _ : state) {
    scaler.Scale(src.data(), 640, out.data(), p.w, all);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * p.w * p.h * 4);
  state.SetLabel(std::to_string(p.w) + "x" + std::to_string(p.h));
}
BENCHMARK(BM_ScaleWholeFrame)->DenseRange(0, 3);

// The yardstick: the same output pixels written by a plain row copy.
void BM_CopyOutputPixels(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const display::Placement p = PlacementOf(c);
  std::vector<uint32_t> row(static_cast<size_t>(p.w), 0xFF102030u);
  std::vector<uint32_t> out(static_cast<size_t>(p.w) * p.h);
  for (auto _ : state) {
    for (int y = 0; y < p.h; ++y) std::memcpy(out.data() + static_cast<size_t>(y) * p.w, row.data(), row.size() * 4);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * p.w * p.h * 4);
  state.SetLabel(std::to_string(p.w) + "x" + std::to_string(p.h));
}
BENCHMARK(BM_CopyOutputPixels)->DenseRange(0, 3);

// A 32 x 32 cell presented in full screen on a 1920 x 1080 screen.
void BM_ScaleOneCell(benchmark::State& state) {
  const display::Placement p = display::FitKeepingAspect(1920, 1080);
  const std::vector<uint32_t> src = Source();
  std::vector<uint32_t> out(static_cast<size_t>(p.w) * p.h);
  SharpScaler scaler;
  scaler.Configure(640, 480, p.w, p.h, p.factor);
  for (auto _ : state) {
    const SharpScaler::Rect r = scaler.Reach({208, 144, 32, 32});
    scaler.Scale(src.data(), 640, out.data(), p.w, r);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ScaleOneCell);

}  // namespace
