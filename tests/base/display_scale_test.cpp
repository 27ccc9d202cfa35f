#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/display.h"
#include "base/sharp_scaler.h"

namespace {

struct FitCase {
  const char* what;
  int outW, outH;
  bool keepAspect;
  display::Placement expected;
};

const FitCase kFits[] = {
    {"full HD screen", 1920, 1080, true, {240, 0, 1440, 1080, 2}},
    {"1024 x 768 screen", 1024, 768, true, {0, 0, 1024, 768, 1}},
    {"4K screen", 3840, 2160, true, {480, 0, 2880, 2160, 4}},
    {"800 x 600 screen", 800, 600, true, {0, 0, 800, 600, 1}},
    {"1280 x 1024 screen", 1280, 1024, true, {0, 32, 1280, 960, 2}},
    {"640 x 480 screen", 640, 480, true, {0, 0, 640, 480, 1}},
    {"screen smaller than the picture", 320, 200, true, {27, 0, 266, 200, 1}},
    {"800 x 600 window", 800, 600, false, {0, 0, 800, 600, 1}},
    {"1280 x 1024 window", 1280, 1024, false, {0, 0, 1280, 1024, 2}},
    {"1024 x 768 window", 1024, 768, false, {0, 0, 1024, 768, 1}},
    {"640 x 480 window", 640, 480, false, {0, 0, 640, 480, 1}},
};

display::Placement Fit(const FitCase& c) {
  return c.keepAspect ? display::FitKeepingAspect(c.outW, c.outH) : display::FillArea(c.outW, c.outH);
}

// The output columns [from, to) that show frame column i when n frame columns cover `size`.
void CoveredBy(int i, int n, int size, int& from, int& to) {
  from = (i * size + n - 1) / n;
  to = ((i + 1) * size + n - 1) / n;
}

}  // namespace

TEST(DisplayPlacement, PictureFitsByWholeFactorThenSameAspect) {
  for (const FitCase& c : kFits) {
    SCOPED_TRACE(c.what);
    const display::Placement p = Fit(c);
    EXPECT_EQ(c.expected.x, p.x);
    EXPECT_EQ(c.expected.y, p.y);
    EXPECT_EQ(c.expected.w, p.w);
    EXPECT_EQ(c.expected.h, p.h);
    EXPECT_EQ(c.expected.factor, p.factor);
  }
}

// Every output pixel of a frame pixel's area, its first and last included (a click on the pixel's
// edge), maps back to that pixel; just outside the picture maps outside 0..639 x 0..479.
TEST(DisplayPlacement, PointerMapsBackToThePixelShownThere) {
  for (const FitCase& c : kFits) {
    SCOPED_TRACE(c.what);
    const display::Placement p = Fit(c);
    for (int i = 0; i < 640; ++i) {
      int from = 0, to = 0;
      CoveredBy(i, 640, p.w, from, to);
      if (to <= from) continue;  // a frame pixel that got no column of its own when shrinking
      for (int out : {from, to - 1}) {
        int fx = -9, fy = -9;
        display::OutputToFrame(p, p.x + out, p.y, fx, fy);
        ASSERT_EQ(i, fx) << "output column " << out;
        EXPECT_EQ(0, fy);
      }
    }
    for (int j = 0; j < 480; ++j) {
      int from = 0, to = 0;
      CoveredBy(j, 480, p.h, from, to);
      if (to <= from) continue;
      for (int out : {from, to - 1}) {
        int fx = -9, fy = -9;
        display::OutputToFrame(p, p.x + p.w - 1, p.y + out, fx, fy);
        ASSERT_EQ(j, fy) << "output row " << out;
        EXPECT_EQ((p.w - 1) * 640 / p.w, fx);  // 639 unless the picture is shrunk
      }
    }
    int fx = 0, fy = 0;
    display::OutputToFrame(p, p.x - 1, p.y - 1, fx, fy);
    EXPECT_LT(fx, 0);
    EXPECT_LT(fy, 0);
    display::OutputToFrame(p, p.x + p.w, p.y + p.h, fx, fy);
    EXPECT_GE(fx, 640);
    EXPECT_GE(fy, 480);
  }
}

namespace {

std::vector<uint32_t> ScaleAll(SharpScaler& s, const std::vector<uint32_t>& src, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(s.DestWidth()) * s.DestHeight(), 0);
  s.Scale(src.data(), w, out.data(), s.DestWidth(), s.Reach({0, 0, w, h}));
  return out;
}

uint32_t Grey(int v) { return 0xFF000000u | static_cast<uint32_t>(v) * 0x010101u; }

}  // namespace

// At a whole factor every source pixel becomes a square of that many pixels, unmixed.
TEST(SharpScaler, WholeFactorRepeatsPixelsExactly) {
  const int w = 640, h = 480;
  std::vector<uint32_t> src(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < src.size(); ++i) src[i] = Grey(static_cast<int>((i * 37) % 256));
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    SharpScaler s;
    s.Configure(w, h, w * k, h * k, k);
    const std::vector<uint32_t> out = ScaleAll(s, src, w, h);
    for (int y = 0; y < h * k; y += 7)
      for (int x = 0; x < w * k; ++x)
        ASSERT_EQ(src[static_cast<size_t>(y / k) * w + x / k], out[static_cast<size_t>(y) * w * k + x]) << x << "," << y;
  }
}

// Beyond the whole factor the step is smooth: each source column gets the same share of the
// output (nearest-pixel stretching gives some columns twice the width of others), and only
// neighbouring source columns mix.
TEST(SharpScaler, SmoothStepGivesEveryColumnTheSameWidth) {
  struct Case {
    int dstW, dstH, factor;
  } cases[] = {{800, 600, 1}, {1024, 768, 1}, {1440, 1080, 2}, {2880, 2160, 4}};
  const int w = 64, h = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dstW);
    const int dstW = c.dstW * w / 640;  // the same ratio on a narrower source
    const double share = static_cast<double>(dstW) / w;
    for (int lit = 1; lit < w - 1; ++lit) {
      std::vector<uint32_t> src(static_cast<size_t>(w) * h, Grey(0));
      for (int y = 0; y < h; ++y) src[static_cast<size_t>(y) * w + lit] = Grey(255);
      SharpScaler s;
      s.Configure(w, h, dstW, h, c.factor);
      const std::vector<uint32_t> out = ScaleAll(s, src, w, h);
      double total = 0;
      int firstLit = -1, lastLit = -1;
      for (int x = 0; x < dstW; ++x) {
        const int v = static_cast<int>(out[static_cast<size_t>(x)] & 0xFF);
        total += v / 255.0;
        if (v) lastLit = x, firstLit = firstLit < 0 ? x : firstLit;
      }
      EXPECT_NEAR(share, total, 0.12 * share) << "column " << lit;
      EXPECT_LE(lastLit - firstLit + 1, static_cast<int>(share) + 3) << "column " << lit;
    }
  }
}

// A changed source rectangle recomputes exactly the output a full scaling would give.
TEST(SharpScaler, PartialUpdateMatchesFullScaling) {
  const int w = 640, h = 480;
  struct Case {
    int dstW, dstH, factor;
  } cases[] = {{800, 600, 1}, {1440, 1080, 2}, {1280, 1024, 2}, {320, 240, 1}};
  std::vector<uint32_t> before(static_cast<size_t>(w) * h), after;
  for (size_t i = 0; i < before.size(); ++i) before[i] = Grey(static_cast<int>((i * 13) % 256));
  const SharpScaler::Rect changed{101, 37, 30, 11};
  after = before;
  for (int y = changed.y; y < changed.y + changed.h; ++y)
    for (int x = changed.x; x < changed.x + changed.w; ++x) after[static_cast<size_t>(y) * w + x] = 0xFFFF0000u;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dstW);
    SharpScaler s;
    s.Configure(w, h, c.dstW, c.dstH, c.factor);
    std::vector<uint32_t> out = ScaleAll(s, before, w, h);
    // Enlarged, the corners show the picture's own corner pixels: nothing is read beyond its edges.
    if (c.dstW >= w) {
      EXPECT_EQ(out.front(), before.front());
      EXPECT_EQ(out.back(), before.back());
      EXPECT_EQ(out[static_cast<size_t>(c.dstW) - 1], before[static_cast<size_t>(w) - 1]);
    }
    s.Scale(after.data(), w, out.data(), c.dstW, s.Reach(changed));
    EXPECT_EQ(ScaleAll(s, after, w, h), out);
  }
}
