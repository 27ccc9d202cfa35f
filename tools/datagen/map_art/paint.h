// Floating-point painting surface for the map art. Pictures are painted in linear-ish RGB with
// coverage, then reduced to the game palette in one place (quantise.h), so every drawing routine
// can blend freely and the 16-pixel sets come from averaging the 32-pixel pictures.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace map_art {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
// Colours are written as 0xRRGGBB like in any paint program.
inline Rgb Hex(uint32_t v) {
  return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f};
}
inline Rgb Shade(Rgb c, float k) {  // k > 1 lightens towards white, k < 1 darkens
  if (k <= 1) return c * k;
  return Mix(c, Rgb{1, 1, 1}, std::min(1.f, k - 1));
}

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

struct Px {
  Rgb c;
  float a = 0;       // coverage 0..1; below one half the pixel becomes transparent in a sprite
  float foot = 0;    // where an object meets the ground: no outline there, so it sits in the ground
};

class Paint {
 public:
  Paint() = default;
  Paint(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}
  int w() const { return w_; }
  int h() const { return h_; }
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Px& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  const Px& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  float Alpha(int x, int y) const { return In(x, y) ? at(x, y).a : 0.f; }

  // Puts colour c over the pixel with coverage a (0..1).
  void Blend(int x, int y, Rgb c, float a) {
    if (!In(x, y) || a <= 0) return;
    Px& p = at(x, y);
    a = std::min(a, 1.f);
    float na = a + p.a * (1 - a);
    if (na <= 0) return;
    p.c = (c * a + p.c * (p.a * (1 - a))) * (1 / na);
    p.a = na;
  }
  void Set(int x, int y, Rgb c, float a = 1) {
    if (In(x, y)) at(x, y) = {c, a, 0};
  }
  // Copies another picture over this one at (dx, dy).
  void Over(const Paint& o, int dx, int dy) {
    for (int y = 0; y < o.h(); ++y)
      for (int x = 0; x < o.w(); ++x) Blend(x + dx, y + dy, o.at(x, y).c, o.at(x, y).a);
  }
  Paint Crop(int x0, int y0, int w, int h) const {
    Paint r(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (In(x0 + x, y0 + y)) r.at(x, y) = at(x0 + x, y0 + y);
    return r;
  }
  // Half size: colours averaged by coverage, so a thin dark outline survives as a darker edge.
  Paint Half() const {
    Paint r(w_ / 2, h_ / 2);
    for (int y = 0; y < r.h(); ++y)
      for (int x = 0; x < r.w(); ++x) {
        Rgb sum;
        float a = 0, foot = 0;
        for (int k = 0; k < 4; ++k) {
          const Px& p = at(2 * x + (k & 1), 2 * y + (k >> 1));
          sum = sum + p.c * p.a;
          a += p.a;
          foot = std::max(foot, p.foot);
        }
        if (a > 0) r.at(x, y) = {sum * (1 / a), a / 4, foot};
      }
    return r;
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<Px> px_;
};

}  // namespace map_art
