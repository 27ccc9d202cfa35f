/*
 * Draws on one flat array of palette indices, stored row by row. Shapes that may run off an edge
 * write through Set and read through Get, which clip; FillRect clips its bounds first, and loops
 * over a picture's own size index the array directly. Outline and Shadow read from a copy of the
 * picture while they write to it. HalfSize builds a smaller picture from these calls and uses
 * RampOf to keep each block within one colour ramp.
 */
#include "image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace datagen {

// The array is sized from the clamped members, which works because w_ and h_ are declared before
// px_. A negative size gives an empty picture.
Image::Image(int w, int h, uint8_t fill)
    : w_(std::max(w, 0)), h_(std::max(h, 0)), px_(static_cast<size_t>(w_) * h_, fill) {}

void Image::Fill(uint8_t c) { std::fill(px_.begin(), px_.end(), c); }

void Image::FillRect(int x, int y, int w, int h, uint8_t c) {
  // Clipping the bounds first is what lets the loop use Index without a test. On a 32-pixel row, x
  // = -2 and w = 5 give x0 = 0 and x1 = 3, so three pixels are filled; a zero or negative size
  // runs no loop.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) px_[Index(xx, yy)] = c;
}

// The side bars start t rows down and are 2 * t shorter, so they don't repaint the corners: with h
// = 6 and t = 1 each side is 4 pixels high.
void Image::FrameRect(int x, int y, int w, int h, uint8_t c, int t) {
  FillRect(x, y, w, t, c);
  FillRect(x, y + h - t, w, t, c);
  FillRect(x, y + t, t, h - 2 * t, c);
  FillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Image::Line(int x0, int y0, int x1, int y1, uint8_t c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Bresenham's integer line, with dy held negative so one error term serves every slope. Both end
  // points are drawn: (0,0) to (2,1) sets (0,0), (1,1) and (2,1).
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Both tests below must use the error from before this step, so it is saved here; when both
    // pass, the move is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Image::FillEllipse(int x, int y, int w, int h, uint8_t c) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, rx = w / 2.0, ry = h / 2.0;
  if (rx <= 0 || ry <= 0) return;
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) {
      // Measures from the pixel's centre, scaled so the ellipse becomes a unit circle. In a 4 x 4
      // box a corner gives u = v = -0.75 in size, and 1.125 > 1 leaves it out.
      const double u = (xx + 0.5 - cx) / rx, v = (yy + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0) Set(xx, yy, c);
    }
}

void Image::FillPolygon(const std::vector<std::pair<double, double>>& pts, uint8_t c) {
  if (pts.size() < 3) return;
  for (int yy = 0; yy < h_; ++yy) {
    const double sy = yy + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      auto [ax, ay] = pts[i];
      auto [bx, by] = pts[(i + 1) % pts.size()];
      // Each edge owns its upper end but not its lower one, so a vertex lying on the scan line
      // isn't counted twice where an outline passes through it. Horizontal edges never match,
      // which keeps by - ay from being zero.
      if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
        xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Crossings are paired in sorted order (even-odd fill), and a pixel is filled when its
      // centre lies between a pair: crossings 2.0 and 5.0 fill pixels 2 to 4.
      const int from = static_cast<int>(std::ceil(xs[i] - 0.5));
      const int to = static_cast<int>(std::floor(xs[i + 1] - 0.5));
      for (int xx = from; xx <= to; ++xx) Set(xx, yy, c);
    }
  }
}

// Pixels are replaced in row order, so an f that reads the picture sees new values above and to
// the left of its own pixel.
void Image::Map(const std::function<uint8_t(int, int, uint8_t)>& f) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) px_[Index(x, y)] = f(x, y, px_[Index(x, y)]);
}

void Image::Blit(const Image& src, int x, int y) {
  for (int yy = 0; yy < src.h_; ++yy)
    for (int xx = 0; xx < src.w_; ++xx) {
      const uint8_t c = src.px_[src.Index(xx, yy)];
      if (c != kClear) Set(x + xx, y + yy, c);
    }
}

void Image::BlitOpaque(const Image& src, int x, int y) {
  for (int yy = 0; yy < src.h_; ++yy)
    for (int xx = 0; xx < src.w_; ++xx) Set(x + xx, y + yy, src.px_[src.Index(xx, yy)]);
}

void Image::Stamp(const Image& mask, int x, int y, uint8_t c) {
  for (int yy = 0; yy < mask.h_; ++yy)
    for (int xx = 0; xx < mask.w_; ++xx)
      if (mask.px_[mask.Index(xx, yy)] != kClear) Set(x + xx, y + yy, c);
}

Image Image::Crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int yy = 0; yy < out.h_; ++yy)
    for (int xx = 0; xx < out.w_; ++xx) out.px_[out.Index(xx, yy)] = Get(x + xx, y + yy);
  return out;
}

Image Image::Mirrored() const {
  Image out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.px_[Index(w_ - 1 - x, y)] = px_[Index(x, y)];
  return out;
}

Image Image::Flipped() const {
  Image out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.px_[Index(x, h_ - 1 - y)] = px_[Index(x, y)];
  return out;
}

Box Image::InkBox() const {
  // The box starts inside out, so the first ink pixel sets all four sides; x1 stays -1 only when
  // there is no ink.
  int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (px_[Index(x, y)] != kClear) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void Image::Outline(uint8_t c, bool diagonal) {
  // Neighbours are tested in the copy; otherwise freshly painted rim pixels would count as ink and
  // the rim would spread right and down.
  const Image before = *this;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (before.px_[Index(x, y)] != kClear) continue;
      bool touch = before.Get(x - 1, y) || before.Get(x + 1, y) || before.Get(x, y - 1) ||
                   before.Get(x, y + 1);
      if (diagonal && !touch)
        touch = before.Get(x - 1, y - 1) || before.Get(x + 1, y - 1) ||
                before.Get(x - 1, y + 1) || before.Get(x + 1, y + 1);
      if (touch) px_[Index(x, y)] = c;
    }
}

void Image::Shadow(int dx, int dy, uint8_t c) {
  const Image before = *this;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (before.px_[Index(x, y)] == kClear && before.Get(x - dx, y - dy) != kClear)
        px_[Index(x, y)] = c;
}

void Image::Replace(uint8_t from, uint8_t to) { std::replace(px_.begin(), px_.end(), from, to); }

Image Image::FromIndexed(const archive::IndexedImage& img) {
  Image out(img.w, img.h);
  // When the pixel count doesn't match the size, the picture stays clear, so px_ always holds w_ *
  // h_ entries.
  if (img.px.size() == out.px_.size()) out.px_ = img.px;
  return out;
}

pal::Ramp RampOf(uint8_t p) {
  using namespace pal;
  for (Ramp r : {kLight, kBrown, kBlue, kGreen, kSand, kGrey, kOlive, kGold, kSkin, kLavaCycle,
                 kGlowCycle, kWaterCycle, kMagicCycle})
    if (r.Contains(p)) return r;
  return {p, p};
}

Image HalfSize(const Image& src) {
  // Odd sizes round up, so 5 becomes 3; Get reads the pixels past the edge as clear.
  Image out((src.W() + 1) / 2, (src.H() + 1) / 2);
  const auto& colours = pal::PhysicalColours();
  for (int y = 0; y < out.H(); ++y)
    for (int x = 0; x < out.W(); ++x) {
      int n = 0, r = 0, g = 0, b = 0;
      uint8_t inks[4];
      for (int k = 0; k < 4; ++k) {
        const uint8_t c = src.Get(2 * x + (k & 1), 2 * y + (k >> 1));
        if (c == kClear) continue;
        inks[n++] = c;
        r += colours[c].r, g += colours[c].g, b += colours[c].b;
      }
      if (n < 2) continue;
      // The ramp of the majority (ties go to the darker pixel's ramp, which keeps outlines).
      uint8_t pick = inks[0];
      int pickCount = 0;
      for (int i = 0; i < n; ++i) {
        int count = 0;
        for (int j = 0; j < n; ++j) count += RampOf(inks[j]).first == RampOf(inks[i]).first;
        // A larger count wins, then the higher index. Since pickCount starts at 0, the first ink
        // is always taken.
        if (count > pickCount || (count == pickCount && inks[i] > pick))
          pick = inks[i], pickCount = count;
      }
      const pal::Ramp ramp = RampOf(pick);
      const Rgb mean{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                     static_cast<uint8_t>(b / n)};
      // One-colour ramps and ramps starting at 214 or above keep the picked index itself instead
      // of a colour matched to the average.
      out.Set(x, y, ramp.Size() > 1 && ramp.first < 214 ? pal::Nearest(mean, ramp) : pick);
    }
  return out;
}

}  // namespace datagen
