// The SDL window on SDL's offscreen driver: a window of another shape than the picture shows it
// at its aspect with black bars, and a pointer position maps to the frame pixel under it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace {

using platform::Message;
using platform::Msg;

class SdlWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* v = getenv("SDL_VIDEODRIVER");
    hadDriver_ = v != nullptr;
    driver_ = v ? v : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::WindowRequest request;
    request.framed = false;
    ASSERT_TRUE(sdl.CreateMainWindow(request, [this](const Message& m) {
      if (m.type == Msg::Resized) clientW = m.a, clientH = m.b;
      if (m.type == Msg::Pointer) pointers.push_back(m);
      return true;
    }));
  }
  void TearDown() override {
    sdl.DestroyMainWindow();
    if (hadDriver_) setenv("SDL_VIDEODRIVER", driver_.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
  }
  void Drain() {
    while (sdl.PumpOne(false)) {
    }
  }
  void Size(int w, int h) {
    sdl.SetClientRect(-1, -1, w, h);
    Drain();
  }
  // Where the program puts a pointer message: its own scaling of client positions to the frame.
  void Frame(const Message& m, int& x, int& y) const {
    x = m.a * 640 / clientW;
    y = m.b * 480 / clientH;
  }
  void Push(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.clicks = 1;
      e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
    Drain();
  }

  platform::SdlPlatform sdl;
  int clientW = 0, clientH = 0;
  std::vector<Message> pointers;

 private:
  bool hadDriver_ = false;
  std::string driver_;
};

TEST_F(SdlWindowTest, AWindowOfAnotherShapeKeepsTheAspectAndMapsThePointerExactly) {
  Size(1280, 1024);
  ASSERT_EQ(clientW, 1280);
  ASSERT_EQ(clientH, 1024);
  // A white picture: black bars 32 rows high above and below the 1280 x 960 picture.
  std::vector<uint8_t> pixels(640 * 480, 1);
  platform::Rgb colours[256] = {};
  colours[1] = {255, 255, 255};
  sdl.Present(pixels.data(), 0, 0, 640, 480, colours);
  SDL_Window* window = nullptr;  // the backend's one window
  for (Uint32 id = 1; !window && id < 100; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->h, 1024);
  auto at = [&](int x, int y) {
    return static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xFFFFFFu;
  };
  EXPECT_EQ(at(640, 10), 0u);
  EXPECT_EQ(at(640, 31), 0u);
  EXPECT_EQ(at(640, 32), 0xFFFFFFu);
  EXPECT_EQ(at(640, 991), 0xFFFFFFu);
  EXPECT_EQ(at(640, 992), 0u);
  // A present of the whole picture in which two small squares changed shows exactly them anew.
  for (int y = 200; y < 210; ++y)
    for (int x = 100; x < 110; ++x) pixels[y * 640 + x] = pixels[(y + 200) * 640 + x + 400] = 0;
  sdl.Present(pixels.data(), 0, 0, 640, 480, colours);
  surface = SDL_GetWindowSurface(window);
  EXPECT_EQ(at(200, 32 + 400), 0u);
  EXPECT_EQ(at(219, 32 + 419), 0u);
  EXPECT_EQ(at(220, 32 + 419), 0xFFFFFFu);
  EXPECT_EQ(at(199, 32 + 400), 0xFFFFFFu);
  EXPECT_EQ(at(1000, 32 + 800), 0u);
  EXPECT_EQ(at(600, 32 + 600), 0xFFFFFFu);

  // Both window pixels of every frame pixel's 2 x 2 land on it, the corners included.
  const struct {
    int wx, wy, fx, fy;
  } points[] = {{0, 32, 0, 0},      {1, 33, 0, 0},       {2, 34, 1, 1},     {1279, 991, 639, 479},
                {1278, 990, 639, 479}, {641, 513, 320, 240}, {999, 777, 499, 372}, {640, 5, 320, 0},
                {640, 1020, 320, 479}};
  for (const auto& p : points) {
    SCOPED_TRACE(std::to_string(p.wx) + ", " + std::to_string(p.wy));
    pointers.clear();
    Push(SDL_MOUSEMOTION, p.wx, p.wy);
    ASSERT_EQ(pointers.size(), 1u);
    int x = 0, y = 0;
    Frame(pointers[0], x, y);
    EXPECT_EQ(x, p.fx);
    EXPECT_EQ(y, p.fy);
  }
  // A press on a bar presses nothing; its release still comes, at the picture's edge.
  pointers.clear();
  Push(SDL_MOUSEBUTTONDOWN, 640, 5);
  EXPECT_TRUE(pointers.empty());
  Push(SDL_MOUSEBUTTONUP, 640, 5);
  ASSERT_EQ(pointers.size(), 1u);
  EXPECT_EQ(pointers[0].c, platform::PTR_LEFT_UP);

  // Wider than the picture: bars beside it.
  Size(1000, 480);
  pointers.clear();
  Push(SDL_MOUSEMOTION, 180, 0);  // the picture's first column
  ASSERT_EQ(pointers.size(), 1u);
  int x = 0, y = 0;
  Frame(pointers[0], x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// The guide goes to xdg-open; an opener that finds no viewer ends with a failure, which the
// backend reports so that the program can say where the guide is.
TEST(SdlHelp, AnOpenerThatFindsNoViewerIsAFailure) {
  const std::string dir = testing::TempDir() + "/sdl-help";
  ASSERT_EQ(system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "/bin'").c_str()), 0);
  const std::string guide = dir + "/guide.html";
  ASSERT_EQ(system(("echo '<p>guide</p>' > '" + guide + "'").c_str()), 0);
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir + "/bin").c_str(), 1);
  platform::SdlPlatform sdl;
  const struct {
    const char* script;  // the opener's body; empty: none on the path
    bool opens;
  } cases[] = {{"exit 0", true}, {"exit 3", false}, {"exit 4", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string opener = dir + "/bin/xdg-open";
    std::remove(opener.c_str());
    if (*c.script) {
      FILE* f = std::fopen(opener.c_str(), "w");
      ASSERT_TRUE(f);
      std::fprintf(f, "#!/bin/sh\n%s\n", c.script);
      std::fclose(f);
      ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    }
    EXPECT_EQ(sdl.OpenHelp(guide), c.opens);
  }
  EXPECT_FALSE(sdl.OpenHelp(dir + "/no-such-guide.html"));
  setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
