// The few frame-buffer operations the window toolkit draws with, cut to the screen first. Widget and
// window rectangles come from layout entries, so nothing they ask for may reach outside the 640 x 480
// frame buffer, whatever the entry says.
#pragma once

#include <cstdint>

class Bitmap;

namespace ui {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
};
// The part of the rectangle that lies on the screen (empty when none does).
Rect ClipToScreen(int x, int y, int w, int h);

// Fills with a logical colour (passed through the colour map).
void FillScreenRect(int x, int y, int w, int h, uint8_t logicalColour);
void ShadeScreenRect(int x, int y, int w, int h);
// Shows the rectangle of the frame buffer on the display (the screen manager's UpdateRect when it
// is open).
void PresentScreenRect(int x, int y, int w, int h);
// Copies `w` x `h` pixels from the bitmap's top-left corner to the screen at x, y; the part outside
// the bitmap or the screen is left out.
void DrawBitmapPart(const Bitmap& bitmap, int x, int y, int w, int h);
// A new in-memory bitmap holding the part of the rectangle that lies on the screen (`r`, which
// must not be empty), or none when it cannot be made.
Bitmap* GrabScreenRect(const Rect& r);
// Whether the frame buffer exists (the screen manager is open).
bool HaveFrameBuffer();

}  // namespace ui
