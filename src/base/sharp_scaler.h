// Enlarges a true-colour picture sharply: every source pixel first becomes a square of factor x
// factor pixels (the largest whole factor that fits), and the remaining step to the wanted size is
// bilinear over that enlarged picture. So edges stay crisp and no column or row is doubled where
// its neighbours are not. Only the part of the output that a changed source rectangle reaches is
// computed again.
#pragma once

#include <cstdint>
#include <vector>

class SharpScaler {
 public:
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };

  // Sizes of the source and of the output picture; `factor` as display::WholeFactor gives it.
  void Configure(int srcW, int srcH, int dstW, int dstH, int factor);
  int DestWidth() const { return dstW_; }
  int DestHeight() const { return dstH_; }

  // The output rectangle that source rectangle `changed` reaches (clipped to the picture).
  Rect Reach(Rect changed) const;
  // Writes the output rectangle `out` (as Reach gives it) from the 0xAARRGGBB source, whose rows
  // are `srcStride` pixels apart, into `dst` (the output picture's top left; rows `dstStride`
  // pixels apart). The alpha byte of the output is 0xFF.
  void Scale(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, Rect out);

 private:
  // Per output column (or row): the two source pixels it mixes and the weight of the second
  // (0..256; 0 when both are the same pixel).
  struct Tap {
    int a = 0, b = 0, weight = 0;
  };
  struct Axis {
    std::vector<Tap> taps;
    std::vector<int> first, last;  // per source pixel: the output span that reads it
    void Build(int src, int dst, int factor);
    void Span(int from, int to, int& outFrom, int& outTo) const;
  };
  void ScaleRow(const uint32_t* srcRow, uint32_t* out, int from, int to) const;

  int srcW_ = 0, srcH_ = 0, dstW_ = 0, dstH_ = 0;
  Axis columns_, rows_;
  std::vector<uint32_t> rowA_, rowB_;
  int cachedA_ = -1, cachedB_ = -1;  // the source rows rowA_ and rowB_ hold, for this Scale call
};
