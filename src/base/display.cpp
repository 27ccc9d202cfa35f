/*
 * Keeps one shared display state (back end, enlargement flag, shown colours) and sends parts of
 * the 640 x 480 frame buffer to the platform. ShowFrameRect widens a rectangle through
 * RepaintRect, clips it to the picture and presents it with the current colours; SetDisplayPalette
 * changes those colours and then has the whole picture shown again. The placement functions are
 * plain arithmetic that touches no state: they fit the picture into an output area, and
 * OutputToFrame maps an output position back through the resulting Placement.
 */
#include "base/display.h"

#include <algorithm>
#include <string>

#include "base/frame_buffer.h"
#include "base/system.h"

namespace display {
namespace {

State MakeInitial() {
  State s;
  for (int i = 0; i < 256; ++i) s.colours[i] = HostColour(i);
  return s;
}

State& Storage() {
  static State state = MakeInitial();
  return state;
}

}  // namespace

static std::function<void(int, int)>& Reporter() {
  static std::function<void(int, int)> reporter;
  return reporter;
}

State& Get() { return Storage(); }
void SetErrorReporter(std::function<void(int, int)> reporter) { Reporter() = std::move(reporter); }
// The error reporter is kept outside State, so it survives a reset.
void Reset() { Storage() = MakeInitial(); }
bool IsFullScreen() { return Get().backEnd == kFullScreen; }

platform::Rgb HostColour(int index) {
  static const platform::Rgb low[10] = {
      {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
  };
  static const platform::Rgb high[10] = {
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
  };
  if (index >= 0 && index < 10) return low[index];
  if (index >= 246 && index < 256) return high[index - 246];
  return {0, 0, 0};
}

ClientRect RepaintRect(int& x, int& y, int& w, int& h) {
  const State& s = Get();
  int W = std::max(1, sys::Get().clientWidth), H = std::max(1, sys::Get().clientHeight);
  if (s.enlarge) {
    // The extra pixel (or the extra margin when stretching) covers the rounding of the scaling,
    // so no seam of a stale picture is left at the rectangle's edge.
    if (W == kScreenWidth && H == kScreenHeight) {
      if (w < 640) ++w;
      if (h < 640) ++h;
    } else {
      // In an 800 x 600 client area, (10, 10, 20, 20) becomes (9, 9, 24, 24), which gives left 11
      // and right 33 * 800 / 640 - 1 = 40.
      if (x > 0) --x;
      if (y > 0) --y;
      if (w < 637) w += 4;
      if (h < 637) h += 4;
    }
  }
  ClientRect r;
  r.left = x * W / kScreenWidth;
  r.top = y * H / kScreenHeight;
  r.right = (x + w) * W / kScreenWidth - 1;
  r.bottom = (y + h) * H / kScreenHeight - 1;
  return r;
}

int WholeFactor(int w, int h, int outW, int outH) {
  if (w <= 0 || h <= 0) return 1;
  return std::max(1, std::min(outW / w, outH / h));
}

// For 1920 x 1080 the height limits: w = 1080 * 640 / 480 = 1440, x = 240, y = 0, and the factor
// is 2. The products are 64-bit so that large areas do not overflow.
Placement FitKeepingAspect(int outW, int outH) {
  outW = std::max(outW, 1);
  outH = std::max(outH, 1);
  Placement p;
  // The wider of the two sides limits: 4:3 exactly, rounded down, never zero.
  if (int64_t{outW} * kScreenHeight <= int64_t{outH} * kScreenWidth) {
    p.w = outW;
    p.h = std::max(1, static_cast<int>(int64_t{outW} * kScreenHeight / kScreenWidth));
  } else {
    p.h = outH;
    p.w = std::max(1, static_cast<int>(int64_t{outH} * kScreenWidth / kScreenHeight));
  }
  p.x = (outW - p.w) / 2;
  p.y = (outH - p.h) / 2;
  p.factor = WholeFactor(kScreenWidth, kScreenHeight, p.w, p.h);
  return p;
}

Placement FillArea(int outW, int outH) {
  Placement p;
  p.w = std::max(outW, 1);
  p.h = std::max(outH, 1);
  p.factor = WholeFactor(kScreenWidth, kScreenHeight, p.w, p.h);
  return p;
}

// Rounds down where C++ division rounds toward zero. With p.x = 0 and p.w = 1280, output x -1
// gives -640 / 1280 = -1, not 0, so it stays outside the picture.
static int FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

void OutputToFrame(const Placement& p, int outX, int outY, int& frameX, int& frameY) {
  frameX = FloorDiv(int64_t{outX - p.x} * kScreenWidth, std::max(p.w, 1));
  frameY = FloorDiv(int64_t{outY - p.y} * kScreenHeight, std::max(p.h, 1));
}

}  // namespace display

void ShowFrameRect(int x, int y, int w, int h) {
  display::RepaintRect(x, y, w, h);
  if (!gFrameBuffer || !gFrameBuffer->pixels || !platform::Installed()) return;
  // Present gets a bare pixel pointer with no row width, so only a picture of exactly the frame
  // size is passed on.
  if (gFrameBuffer->width != kScreenWidth || gFrameBuffer->height != kScreenHeight) return;
  // The backend takes frame coordinates; the enlargement may run past the picture.
  int left = std::clamp(x, 0, kScreenWidth), top = std::clamp(y, 0, kScreenHeight);
  int right = std::clamp(x + w, 0, kScreenWidth), bottom = std::clamp(y + h, 0, kScreenHeight);
  if (right <= left || bottom <= top) return;
  platform::Platform& host = platform::Get();
  host.Present(gFrameBuffer->pixels, left, top, right - left, bottom - top, display::Get().colours);
  std::string what;
  // The error is taken even when no reporter is set; its text in `what` is not passed on.
  if (const int failure = host.TakeDisplayError(what); failure && display::Reporter())
    display::Reporter()(failure, __LINE__);
}

void SetDisplayPalette(const uint8_t* rgb768) {
  if (!rgb768) return;
  display::State& s = display::Get();
  // The host's own entries are left alone. Components 0..63 become 0..252; a larger one would wrap
  // in the cast to 8 bits.
  for (int i = 10; i <= 245; ++i) {
    s.colours[i].r = static_cast<uint8_t>(rgb768[i * 3] * 4);
    s.colours[i].g = static_cast<uint8_t>(rgb768[i * 3 + 1] * 4);
    s.colours[i].b = static_cast<uint8_t>(rgb768[i * 3 + 2] * 4);
  }
  if (!platform::Installed()) return;
  platform::Get().ShowPalette(s.colours);
  // Our displays convert colours while presenting, so new colours show only with a new present.
  ShowFrameRect(0, 0, kScreenWidth, kScreenHeight);
}
