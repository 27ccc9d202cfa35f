/*
 * Draws on, presents and saves parts of the frame buffer; without a frame buffer, or with an empty
 * rectangle, these calls do nothing.
 */
#include "base/ui/draw.h"

#include <algorithm>
#include <new>

#include "base/frame_buffer.h"
#include "base/res/bitmap.h"
#include "base/ui/screen_manager.h"

namespace ui {

Rect ClipToScreen(int x, int y, int w, int h) {
  // With x = -10 and w = 30, left is 0 and right is 20, so 20 columns remain.
  int left = std::max(x, 0), top = std::max(y, 0);
  int right = std::min(x + w, kScreenWidth), bottom = std::min(y + h, kScreenHeight);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

bool HaveFrameBuffer() { return gFrameBuffer && gFrameBuffer->pixels; }

void FillScreenRect(int x, int y, int w, int h, uint8_t logicalColour) {
  Rect r = ClipToScreen(x, y, w, h);
  if (r.Empty() || !HaveFrameBuffer()) return;
  FillRect(gFrameBuffer, r.x, r.y, r.w, r.h, ColourMap[logicalColour]);
}

void ShadeScreenRect(int x, int y, int w, int h) {
  Rect r = ClipToScreen(x, y, w, h);
  if (r.Empty() || !HaveFrameBuffer()) return;
  ShadeRect(gFrameBuffer, r.x, r.y, r.w, r.h);
}

void PresentScreenRect(int x, int y, int w, int h) {
  Rect r = ClipToScreen(x, y, w, h);
  if (r.Empty() || !HaveFrameBuffer()) return;
  // An active screen manager takes an overlapping software cursor off around the update; otherwise
  // the pixels go straight to the display.
  if (ScreenManager* screen = TheScreenManager(); screen && screen->active) {
    screen->UpdateRect(static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<int16_t>(r.w),
                       static_cast<int16_t>(r.h));
  } else {
    PresentRect(gFrameBuffer, r.x, r.y, r.w, r.h, r.x, r.y);
  }
}

void DrawBitmapPart(const Bitmap& bitmap, int x, int y, int w, int h) {
  if (!HaveFrameBuffer() || !bitmap.pixels) return;
  // Limiting the size to the bitmap before clipping keeps the copy from reading past its edges.
  w = std::min<int>(w, bitmap.width);
  h = std::min<int>(h, bitmap.height);
  Rect r = ClipToScreen(x, y, w, h);
  if (r.Empty()) return;
  // What was cut off at the left and top is skipped in the bitmap too: at x = -10 the copy starts
  // from its column 10.
  CopyRect(&bitmap, r.x - x, r.y - y, r.w, r.h, gFrameBuffer, r.x, r.y);
}

Bitmap* GrabScreenRect(const Rect& r) {
  // The rectangle is used as given, so it must already lie on the screen; the caller owns the
  // bitmap returned.
  if (!HaveFrameBuffer() || r.Empty()) return nullptr;
  Bitmap* saved = new (std::nothrow) Bitmap(0, static_cast<uint16_t>(r.w), static_cast<uint16_t>(r.h));
  if (!saved || !saved->pixels) {
    delete saved;
    return nullptr;
  }
  CopyRect(gFrameBuffer, r.x, r.y, r.w, r.h, saved, 0, 0);
  return saved;
}

}  // namespace ui
