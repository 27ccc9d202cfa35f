// Shared by the archive fuzz targets: a headless backend, so that a damaged entry's FatalExit ends
// one input instead of the process, and a small frame buffer to draw into.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "base/frame_buffer.h"
#include "base/res/archive_writer.h"
#include "base/res/res_mgr.h"
#include "platform/headless/headless.h"

namespace fuzzing {

// The headless backend without its copy of the screen: a fuzz target draws into the frame buffer
// and has nothing to look at on a display, so presenting does nothing.
class SilentBackend : public platform::HeadlessPlatform {
 public:
  void Present(const uint8_t*, int, int, int, int, const platform::Rgb*) override {}
};

inline platform::HeadlessPlatform& Backend() {
  static platform::HeadlessPlatform* backend = [] {
    auto* b = new SilentBackend();
    platform::Install(b);
    return b;
  }();
  return *backend;
}

// A small frame buffer: drawing clips to whatever size it has, and a small one keeps each input
// quick while every edge of it is still met.
constexpr int kFrameWidth = 160, kFrameHeight = 120;

inline Bitmap& Screen() {
  static Bitmap* screen = [] {
    auto* b = new Bitmap(33, kFrameWidth, kFrameHeight);
    std::memset(b->pixels, 0, static_cast<size_t>(kFrameWidth) * kFrameHeight);
    return b;
  }();
  return *screen;
}

// Runs `body` with a fresh resource manager; a FatalExit inside ends it quietly.
inline void Run(const std::function<void(ResMgr&)>& body) {
  Backend().boxes.clear();
  Backend().palettes.clear();
  gFrameBuffer = &Screen();
  auto resources = std::make_unique<ResMgr>();
  try {
    body(*resources);
  } catch (const platform::ProcessExit&) {
  }
  resources.reset();
  gFrameBuffer = nullptr;
}

// The placements that reach the rules at every edge of the frame buffer.
inline const int kPlaces[][2] = {{0, 0},
                                 {1, 1},
                                 {kFrameWidth / 2, kFrameHeight / 2},
                                 {-40, -40},
                                 {kFrameWidth - 1, kFrameHeight - 1},
                                 {kFrameWidth - 40, kFrameHeight - 30},
                                 {-32768, 32767}};

}  // namespace fuzzing
