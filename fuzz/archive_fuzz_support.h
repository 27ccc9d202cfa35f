// Shared by the archive fuzz targets: a headless backend, so that a damaged entry's FatalExit ends
// one input instead of the process, and a frame buffer to draw into.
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

inline platform::HeadlessPlatform& Backend() {
  static platform::HeadlessPlatform* backend = [] {
    auto* b = new platform::HeadlessPlatform();
    platform::Install(b);
    return b;
  }();
  return *backend;
}

inline Bitmap& Screen() {
  static Bitmap* screen = [] {
    auto* b = new Bitmap(33, 640, 480);
    std::memset(b->pixels, 0, 640 * 480);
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
inline const int kPlaces[][2] = {{0, 0}, {1, 1}, {320, 240}, {-40, -40}, {639, 479}, {600, 450}, {-32768, 32767}};

}  // namespace fuzzing
