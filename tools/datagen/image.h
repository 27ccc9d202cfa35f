// An indexed picture for the archive art: one physical palette index per pixel, 0 meaning "clear"
// (transparent in sprites; the program's pictures only use 10..245, so 0 never means a colour).
//
//     Image img(32, 32);                       // all clear
//     img.FillRect(4, 4, 24, 24, pal::kGrey[6]);
//     img.Line(0, 31, 31, 0, pal::kGold[6]);
//     img.Outline(pal::kOutline);              // one-pixel dark rim around the ink
//     archive::Sprite s{0, 0, img.Indexed()};
//
// Drawing clips to the picture, so callers may draw shapes that run off an edge.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/res/archive_writer.h"
#include "palette.h"

namespace datagen {

inline constexpr uint8_t kClear = 0;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const Box&, const Box&) = default;
};

class Image {
 public:
  Image() = default;
  Image(int w, int h, uint8_t fill = kClear);

  int W() const { return w_; }
  int H() const { return h_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  // kClear outside the picture.
  uint8_t Get(int x, int y) const { return Inside(x, y) ? px_[Index(x, y)] : kClear; }
  void Set(int x, int y, uint8_t c) {
    if (Inside(x, y)) px_[Index(x, y)] = c;
  }
  const std::vector<uint8_t>& Pixels() const { return px_; }
  friend bool operator==(const Image&, const Image&) = default;

  void Fill(uint8_t c);
  void FillRect(int x, int y, int w, int h, uint8_t c);
  // A rectangle's border `thickness` pixels wide, inside the rectangle.
  void FrameRect(int x, int y, int w, int h, uint8_t c, int thickness = 1);
  void HLine(int x, int y, int len, uint8_t c) { FillRect(x, y, len, 1, c); }
  void VLine(int x, int y, int len, uint8_t c) { FillRect(x, y, 1, len, c); }
  void Line(int x0, int y0, int x1, int y1, uint8_t c);
  // Filled ellipse inside the box (x, y, w, h).
  void FillEllipse(int x, int y, int w, int h, uint8_t c);
  void FillPolygon(const std::vector<std::pair<double, double>>& pts, uint8_t c);
  // Calls f(x, y) for every pixel and stores what it returns (f may read the picture).
  void Map(const std::function<uint8_t(int x, int y, uint8_t old)>& f);

  // Copies the other picture with its top-left at (x, y); clear pixels of `src` are skipped.
  void Blit(const Image& src, int x, int y);
  // Copies every pixel, clear ones included.
  void BlitOpaque(const Image& src, int x, int y);
  // Draws `c` wherever `mask` has ink.
  void Stamp(const Image& mask, int x, int y, uint8_t c);

  Image Crop(int x, int y, int w, int h) const;  // parts outside come out clear
  Image Mirrored() const;                         // left to right
  Image Flipped() const;                          // top to bottom
  // The smallest box holding every non-clear pixel (empty box for a clear picture).
  Box InkBox() const;

  // Paints `c` on the clear pixels that touch ink (4-neighbours; with `diagonal`, 8-neighbours).
  void Outline(uint8_t c, bool diagonal = false);
  // Paints `c` on the clear pixels under the ink moved by (dx, dy): a drop shadow.
  void Shadow(int dx, int dy, uint8_t c);
  // Replaces every pixel of colour `from` by `to`.
  void Replace(uint8_t from, uint8_t to);

  archive::IndexedImage Indexed() const { return {w_, h_, px_}; }
  static Image FromIndexed(const archive::IndexedImage& img);

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> px_;
};

// Half size: each 2 x 2 block becomes one pixel, ink when at least two of its four pixels are ink,
// in the fixed palette colour nearest to the average of its ink (kept within the ramp that most of
// the block's ink comes from, so a reduced picture keeps its materials). The 16-pixel sets are the
// 32-pixel pictures reduced this way.
Image HalfSize(const Image& src);

// The ramp a physical index belongs to (a one-colour ramp for indices outside every ramp).
pal::Ramp RampOf(uint8_t physical);

}  // namespace datagen
