/*
 * Draws solid-looking objects into a caller's Paint, from plain shapes up to houses, towers and
 * walls. The area shapes come down to FillWhere, which clips a box and tests pixel centres, while
 * Line stamps points or small discs along its path. Curved solids get a brightness from Lighting,
 * which Tone rounds to flat steps before Shade applies it. Composite objects are layered back to
 * front, so the order of calls decides what covers what. Finish works on the whole silhouette and
 * belongs last: anything painted later gets neither outline nor shadow.
 */
#include "map_art/draw.h"

#include <algorithm>
#include <cmath>

namespace map_art {

float Lighting(float nx, float ny, float nz) {
  float len = std::sqrt(nx * nx + ny * ny + nz * nz);
  // A zero normal has no direction to divide by, so it leaves the colour at factor 1.
  if (len <= 0) return 1;
  // Light from the top-left and towards the viewer.
  float l = (-0.55f * nx - 0.6f * ny + 0.58f * nz) / len;
  // The clamp keeps faces turned away at 0.55 - 0.65 * 0.3 = 0.355, not black; facing the light
  // gives about 1.2, facing the viewer about 0.93.
  return 0.55f + 0.65f * std::max(-0.3f, l);
}

// Steps are multiples of 0.16: a factor of 0.927 is 5.79 steps, rounds to 6 and becomes 0.96.
float Tone(float k) { return std::round(k / 0.16f) * 0.16f; }

void FillWhere(Paint& p, int x0, int y0, int x1, int y1, const std::function<bool(float, float)>& inside,
               const std::function<Rgb(float, float)>& colour) {
  // The box is inclusive and clipped to the picture, so callers may pass one that is too large or
  // partly outside; an inverted box paints nothing.
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(p.w() - 1, x1);
  y1 = std::min(p.h() - 1, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      if (inside(fx, fy)) p.Set(x, y, colour(fx, fy));
    }
}

void Rect(Paint& p, float x, float y, float w, float h, Rgb c) {
  // Half-open edges let adjoining rectangles share a border without overlap: x = 3, w = 2 covers
  // the centres 3.5 and 4.5, not 5.5.
  FillWhere(
      p, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h),
      [&](float fx, float fy) { return fx >= x && fx < x + w && fy >= y && fy < y + h; },
      [&](float, float) { return c; });
}

void Polygon(Paint& p, const std::vector<std::pair<float, float>>& pts, Rgb c) {
  float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
  for (auto [x, y] : pts) {
    minx = std::min(minx, x);
    maxx = std::max(maxx, x);
    miny = std::min(miny, y);
    maxy = std::max(maxy, y);
  }
  // Even-odd test: each edge crossed to the right of the point flips the result. The first
  // condition also rules out horizontal edges, so yj - yi is never zero in the division.
  auto inside = [&](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      auto [xi, yi] = pts[i];
      auto [xj, yj] = pts[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
  FillWhere(p, static_cast<int>(minx) - 1, static_cast<int>(miny) - 1, static_cast<int>(maxx) + 1,
            static_cast<int>(maxy) + 1, inside, [&](float, float) { return c; });
}

namespace {

// Every pixel whose centre lies inside the ellipse gets colour(x, y).
void FillEllipse(Paint& p, float cx, float cy, float rx, float ry, const std::function<Rgb(float, float)>& colour) {
  FillWhere(
      p, static_cast<int>(cx - rx) - 1, static_cast<int>(cy - ry) - 1, static_cast<int>(cx + rx) + 1,
      static_cast<int>(cy + ry) + 1,
      [&](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
      },
      colour);
}

}  // namespace

void Ellipse(Paint& p, float cx, float cy, float rx, float ry, Rgb c) {
  FillEllipse(p, cx, cy, rx, ry, [&](float, float) { return c; });
}

void Ball(Paint& p, float cx, float cy, float rx, float ry, Rgb c, float contrast) {
  FillEllipse(p, cx, cy, rx, ry, [&](float x, float y) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    // Height of the unit sphere above this point serves as the normal's z; the max guards the root
    // against rounding just below zero at the rim.
    float nz = std::sqrt(std::max(0.f, 1 - dx * dx - dy * dy));
    // Contrast scales the distance from 1, so 0 gives a flat ball and 1 the full lighting.
    return Shade(c, Tone(1 + (Lighting(dx, dy, nz) - 1) * contrast));
  });
}

void Line(Paint& p, float x0, float y0, float x1, float y1, Rgb c, float width) {
  float len = std::hypot(x1 - x0, y1 - y0);
  // Two samples per pixel of length leave no gaps; the minimum of 1 keeps the division below valid
  // when both ends coincide.
  int steps = std::max(1, static_cast<int>(len * 2));
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
    if (width <= 1) {
      p.Set(static_cast<int>(x), static_cast<int>(y), c);
    } else {
      Ellipse(p, x, y, width / 2, width / 2, c);
    }
  }
}

void House(Paint& p, float x, float y, float w, float h, float depth, float roofH, Rgb wall, Rgb roof) {
  // Side wall in shade, front wall lit.
  Polygon(p, {{x + w, y}, {x + w + depth, y - depth * 0.5f}, {x + w + depth, y + h - depth * 0.5f}, {x + w, y + h}},
          Shade(wall, 0.7f));
  Rect(p, x, y, w, h, wall);
  // Roof: the gable over the front, the slope running back over the side.
  Polygon(p, {{x - 1, y}, {x + w / 2, y - roofH}, {x + w + 1, y}}, Shade(roof, 1.1f));
  // Shares the gable's ridge and right eave, and shifts both by the same depth and half-depth rise
  // as the side wall, so the edges meet.
  Polygon(p, {{x + w / 2, y - roofH}, {x + w / 2 + depth, y - roofH - depth * 0.5f},
              {x + w + 1 + depth, y - depth * 0.5f}, {x + w + 1, y}},
          Shade(roof, 0.8f));
  // A window.
  if (w >= 6 && h >= 5) Rect(p, x + w / 2 - 1, y + h / 2 - 1, 2, 2, Hex(0x2A2218));
}

void Tower(Paint& p, float cx, float baseY, float r, float h, float roofH, Rgb wall, Rgb roof) {
  float top = baseY - h;
  FillWhere(
      p, static_cast<int>(cx - r) - 1, static_cast<int>(top) - 1, static_cast<int>(cx + r) + 1,
      static_cast<int>(baseY) + 1,
      [&](float x, float y) { return std::fabs(x - cx) <= r && y >= top && y <= baseY; },
      [&](float x, float) {
        // The wall is a vertical cylinder, so its normal has no y part and the tone changes only
        // across the width.
        float nx = (x - cx) / r;
        return Shade(wall, Tone(Lighting(nx, 0, std::sqrt(std::max(0.f, 1 - nx * nx)))));
      });
  if (roofH > 0) {
    Polygon(p, {{cx - r - 1, top + 0.5f}, {cx, top - roofH}, {cx + r + 1, top + 0.5f}}, roof);
    // Painted over the right half of the cone to give it a side away from the light.
    Polygon(p, {{cx, top - roofH}, {cx + r + 1, top + 0.5f}, {cx + 0.5f, top + 0.5f}}, Shade(roof, 0.75f));
  } else {
    // Without a roof the top gets battlements: 2 pixels of stone, then a gap of 1.
    for (float x = cx - r; x < cx + r; x += 3) Rect(p, x, top - 2, 2, 2, Shade(wall, 0.9f));
  }
  if (h > 8) Rect(p, cx - 0.5f, top + h * 0.3f, 1.5f, 2, Hex(0x20180F));
}

void Wall(Paint& p, float x0, float x1, float baseY, float h, Rgb stone) {
  Rect(p, x0, baseY - h, x1 - x0, h, stone);
  Rect(p, x0, baseY - h, x1 - x0, 1, Shade(stone, 1.2f));
  for (float x = x0; x < x1 - 1; x += 3) Rect(p, x, baseY - h - 2, 2, 2, stone);
  // Joints sit 4 apart in rows 3 apart. The odd row step flips the parity of y each time, so rows
  // 13, 16 and 19 start at offsets 0, 2 and 0, like laid bricks.
  for (float y = baseY - h + 3; y < baseY; y += 3)
    for (float x = x0 + (static_cast<int>(y) % 2 ? 0 : 2); x < x1; x += 4) p.Set(static_cast<int>(x), static_cast<int>(y), Shade(stone, 0.8f));
}

void Door(Paint& p, float cx, float baseY, float w, float h, Rgb c) {
  // The straight part stops w / 2 below the top and the disc rounds off the rest, so the total
  // height stays h, provided h is at least w / 2.
  Rect(p, cx - w / 2, baseY - h + w / 2, w, h - w / 2, c);
  Ellipse(p, cx, baseY - h + w / 2, w / 2, w / 2, c);
}

void Flag(Paint& p, float x, float topY, Rgb c) {
  Line(p, x, topY, x, topY + 6, Hex(0x3A2A1A));
  Polygon(p, {{x + 1, topY}, {x + 6, topY + 1.5f}, {x + 1, topY + 3}}, c);
}

void QuestionMark(Paint& p, float cx, float cy, Rgb c, bool small) {
  if (small) {
    Line(p, cx - 1.5f, cy - 2.5f, cx + 1.5f, cy - 2.5f, c);
    Line(p, cx + 1.5f, cy - 2.5f, cx + 1.5f, cy - 0.5f, c);
    Line(p, cx + 0.5f, cy - 0.5f, cx + 0.5f, cy + 0.5f, c);
    p.Set(static_cast<int>(cx + 0.5f), static_cast<int>(cy + 2), c);
    return;
  }
  Line(p, cx - 3, cy - 4, cx - 1, cy - 6, c, 2);
  Line(p, cx - 1, cy - 6, cx + 2, cy - 6, c, 2);
  Line(p, cx + 2, cy - 6, cx + 3, cy - 4, c, 2);
  Line(p, cx + 3, cy - 4, cx, cy - 1, c, 2);
  Line(p, cx, cy - 1, cx, cy + 1, c, 2);
  Rect(p, cx - 1, cy + 3, 2, 2, c);
}

void Finish(Paint& p, Rgb outline, int cast, bool outlined) {
  // Tests read this untouched copy; reading p would let fresh outline and shadow pixels count as
  // solid and spread as the loop advances.
  const Paint src = p;
  // Callers below ask for neighbours beyond the border, such as x = -1, so Alpha has to accept
  // those coordinates; at() is reached only for solid ones.
  auto solid = [&](int i, int j) { return src.Alpha(i, j) >= 0.5f; };
  // Feet meet the ground without a line.
  auto ink = [&](int i, int j) { return solid(i, j) && src.at(i, j).foot < 0.5f; };
  for (int y = 0; y < p.h(); ++y)
    for (int x = 0; x < p.w(); ++x) {
      if (solid(x, y)) continue;
      if (outlined && (ink(x - 1, y) || ink(x + 1, y) || ink(x, y - 1) || ink(x, y + 1))) {
        p.Set(x, y, outline, 1);
        continue;
      }
      // Half the pixels, in a checkerboard, stay as they were so the ground shows through.
      if (((x + y) & 1) != 0) continue;
      bool shaded = false;
      // Steps back towards the light, one up for every two left: k = 1 to 4 looks 1, 1, 2, 2 rows
      // up. A cast of 0 gives no shadow.
      for (int k = 1; k <= cast && !shaded; ++k) shaded = solid(x - k, y - (k + 1) / 2);
      if (shaded) p.Set(x, y, Hex(0x101014), 1);
    }
}

}  // namespace map_art
