// A resource manager over a small archive built in the test with the archive writer, a frame
// buffer of its own and the headless backend.
#pragma once

#include <memory>
#include <string>

#include "base/display.h"
#include "base/frame_buffer.h"
#include "base/res/archive_writer.h"
#include "base/res/palette.h"
#include "base/res/res_mgr.h"
#include "support/headless_harness.h"

class ResFixture : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    display::Reset();
    resources = std::make_unique<ResMgr>();
    screen = std::make_unique<Bitmap>(33, 640, 480);
    std::fill(screen->pixels, screen->pixels + 640 * 480, uint8_t{0});
    gFrameBuffer = screen.get();
  }
  void TearDown() override {
    gFrameBuffer = nullptr;
    resources.reset();
    DestroyWorkingPalette();
    display::Reset();
    HeadlessTest::TearDown();
  }

  void Open(const archive::Writer& w) {
    archive::Bytes b = w.Build();
    OpenBytes(b);
  }
  void OpenBytes(const archive::Bytes& b) { resources->OpenArchiveBytes(b.data(), b.size()); }

  // Runs `body`, which must end the program, and returns the message it showed ("" for none).
  std::string FatalMessage(const std::function<void()>& body) {
    size_t before = backend.boxes.size();
    std::optional<int> code = harness::RunUntilExit(body);
    EXPECT_TRUE(code.has_value()) << "the program did not end";
    return backend.boxes.size() > before ? backend.boxes.back().text : std::string();
  }

  uint8_t Px(int x, int y) const { return screen->pixels[y * 640 + x]; }

  std::unique_ptr<ResMgr> resources;
  std::unique_ptr<Bitmap> screen;
};

// A picture w x h filled with one value.
inline archive::IndexedImage Solid(int w, int h, uint8_t v) {
  return archive::IndexedImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, v)};
}
