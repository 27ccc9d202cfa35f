/*
 * Scales a picture in two passes, using tables worked out beforehand. Configure builds one table
 * for columns and one for rows, giving each output position its two source pixels and their
 * weight. Reach reads the same tables the other way round to turn a changed source area into an
 * output area. Scale then widens source rows into two buffers and mixes those buffers downwards,
 * so Configure has to come before both.
 */
#include "base/sharp_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// Mixes two 0xAARRGGBB colours, weight 0..256 of the second; the result is opaque.
inline uint32_t Mix(uint32_t p, uint32_t q, int weight) {
  // The weights add up to 256, so a channel reaches at most 255 * 256 = 65280 and stays within 16
  // bits. That lets red and blue share one multiplication without spilling into each other.
  const uint32_t w = static_cast<uint32_t>(weight), v = 256 - w;
  const uint32_t rb = (((p & 0xFF00FFu) * v + (q & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const uint32_t g = (((p & 0xFF00u) * v + (q & 0xFF00u) * w) >> 8) & 0xFF00u;
  return 0xFF000000u | rb | g;
}

}  // namespace

void SharpScaler::Axis::Build(int src, int dst, int factor) {
  taps.assign(static_cast<size_t>(dst), Tap{});
  // `first` and `last` start as an empty span, which the loop widens; a `last` still at -1 marks a
  // source pixel nothing reads.
  first.assign(static_cast<size_t>(src), dst);
  last.assign(static_cast<size_t>(src), -1);
  const int64_t big = int64_t{src} * factor;  // the enlarged picture's size
  // Example with src 2, factor 2, dst 5: output 2 has at = 5 * 4 - 5 = 15, so j = 1 and frac = 5
  // of 10. Enlarged pixels 1 and 2 belong to source pixels 0 and 1, which mix with weight 128.
  // Output 1 falls between two copies of pixel 0 and stays pure.
  for (int o = 0; o < dst; ++o) {
    // The output pixel's centre in the enlarged picture, less half a pixel: 2 * dst units per pixel.
    const int64_t at = (2 * int64_t{o} + 1) * big - dst;
    // Before the first pixel's centre (the picture's edge) the first pixel alone.
    int64_t j = at >= 0 ? at / (2 * dst) : 0;
    int64_t frac = at >= 0 ? at % (2 * dst) : 0;
    if (j >= big - 1) j = big - 1, frac = 0;
    Tap& t = taps[static_cast<size_t>(o)];
    t.a = static_cast<int>(j / factor);
    t.b = static_cast<int>(std::min(j + 1, big - 1) / factor);
    t.weight = t.a == t.b ? 0 : static_cast<int>(frac * 256 / (2 * dst));
    // A weight may round down to 0; dropping the second pixel then keeps this output out of that
    // pixel's span.
    if (t.weight == 0) t.b = t.a;
    for (int s : {t.a, t.b}) {
      first[static_cast<size_t>(s)] = std::min(first[static_cast<size_t>(s)], o);
      last[static_cast<size_t>(s)] = std::max(last[static_cast<size_t>(s)], o);
    }
  }
}

void SharpScaler::Axis::Span(int from, int to, int& outFrom, int& outTo) const {
  // Starts inverted, so when nothing is read outTo stays at or below outFrom and Reach returns an
  // empty rectangle.
  outFrom = static_cast<int>(taps.size());
  outTo = 0;
  const int n = static_cast<int>(first.size());
  // A source pixel that no output pixel reads (when shrinking) still bounds the span through its
  // neighbours.
  for (int s = std::max(from, 0); s < std::min(to, n); ++s) {
    if (last[static_cast<size_t>(s)] < 0) continue;
    outFrom = std::min(outFrom, first[static_cast<size_t>(s)]);
    outTo = std::max(outTo, last[static_cast<size_t>(s)] + 1);
  }
}

void SharpScaler::Configure(int srcW, int srcH, int dstW, int dstH, int factor) {
  // A factor of 0 would divide by zero in Build, and an empty source would give index -1.
  srcW = std::max(srcW, 1), srcH = std::max(srcH, 1);
  dstW = std::max(dstW, 1), dstH = std::max(dstH, 1);
  factor = std::max(factor, 1);
  if (srcW == srcW_ && srcH == srcH_ && dstW == dstW_ && dstH == dstH_ && !columns_.taps.empty() &&
      columns_.first.size() == static_cast<size_t>(srcW))
    return;
  srcW_ = srcW, srcH_ = srcH, dstW_ = dstW, dstH_ = dstH;
  columns_.Build(srcW, dstW, factor);
  rows_.Build(srcH, dstH, factor);
  rowA_.assign(static_cast<size_t>(dstW), 0);
  rowB_.assign(static_cast<size_t>(dstW), 0);
}

SharpScaler::Rect SharpScaler::Reach(Rect changed) const {
  Rect r;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  columns_.Span(changed.x, changed.x + changed.w, x0, x1);
  rows_.Span(changed.y, changed.y + changed.h, y0, y1);
  if (x1 <= x0 || y1 <= y0) return r;
  return {x0, y0, x1 - x0, y1 - y0};
}

void SharpScaler::ScaleRow(const uint32_t* srcRow, uint32_t* out, int from, int to) const {
  const Tap* taps = columns_.taps.data();
  for (int o = from; o < to; ++o) {
    const Tap& t = taps[o];
    out[o] = t.weight ? Mix(srcRow[t.a], srcRow[t.b], t.weight) : (srcRow[t.a] | 0xFF000000u);
  }
}

void SharpScaler::Scale(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, Rect out) {
  const int x0 = std::max(out.x, 0), x1 = std::min(out.x + out.w, dstW_);
  const int y0 = std::max(out.y, 0), y1 = std::min(out.y + out.h, dstH_);
  if (x0 >= x1 || y0 >= y1) return;
  // Forgotten on each call, since the source may have changed and the buffers are filled only from
  // x0 to x1.
  cachedA_ = cachedB_ = -1;
  const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
  for (int y = y0; y < y1; ++y) {
    const Tap& t = rows_.taps[static_cast<size_t>(y)];
    // Each source row is widened once for the run of output rows that read it.
    if (cachedA_ != t.a) {
      // Going down, the lower row of one pair becomes the upper row of the next; swapping the
      // buffers saves widening it again.
      if (cachedB_ == t.a) {
        std::swap(rowA_, rowB_);
        std::swap(cachedA_, cachedB_);
      } else {
        ScaleRow(src + static_cast<std::ptrdiff_t>(t.a) * srcStride, rowA_.data(), x0, x1);
        cachedA_ = t.a;
      }
    }
    uint32_t* line = dst + static_cast<std::ptrdiff_t>(y) * dstStride;
    if (!t.weight) {
      std::memcpy(line + x0, rowA_.data() + x0, bytes);
      continue;
    }
    if (cachedB_ != t.b) {
      ScaleRow(src + static_cast<std::ptrdiff_t>(t.b) * srcStride, rowB_.data(), x0, x1);
      cachedB_ = t.b;
    }
    const uint32_t* a = rowA_.data();
    const uint32_t* b = rowB_.data();
    for (int x = x0; x < x1; ++x) line[x] = Mix(a[x], b[x], t.weight);
  }
}
