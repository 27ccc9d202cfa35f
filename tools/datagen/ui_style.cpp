/*
 * Paints the textures, borders and buttons that the rest of the interface art is assembled from.
 * Hash supplies repeatable noise, Smooth blends it into soft patches, and Stone, Wood and
 * Parchment turn those into palette shades. Plate combines stone with bevels, and the three button
 * functions draw a picture or text over a Plate. Shades are positions in a ramp and are not
 * clamped in the textures, so the base passed in must leave room on both sides.
 */
#include "ui_style.h"

#include <algorithm>
#include <cmath>

namespace datagen::ui {

// The result depends on the arguments alone, so the same seed paints the same picture on each run.
// The arithmetic is unsigned because it is meant to wrap, and the shifts mix high bits into the
// byte that is returned.
uint8_t Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<uint8_t>((h ^ (h >> 16)) & 0xFF);
}

namespace {

// Smooth value noise 0..1 with cells of `cell` pixels.
double Smooth(int x, int y, int cell, int seed) {
  // Coordinates must not be negative, since / and % round towards zero and would break the pattern
  // there; callers add 32, 64 or 100. For x = 17 and cell 5, gx is 3 and fx is 0.4.
  const int gx = x / cell, gy = y / cell;
  const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
  auto v = [&](int a, int b) { return Hash(a, b, seed) / 255.0; };
  // This curve is flat at 0 and 1, so neighbouring cells meet without a visible crease; fx = 0.4
  // becomes 0.352.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = v(gx, gy) + (v(gx + 1, gy) - v(gx, gy)) * sx;
  const double bot = v(gx, gy + 1) + (v(gx + 1, gy + 1) - v(gx, gy + 1)) * sx;
  return top + (bot - top) * sy;
}

}  // namespace

void Stone(Image& img, Box b, int seed, int base) {
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) {
      // The three weights add up to 1, which keeps n between 0 and 1.
      const double n = Smooth(x + 64, y + 64, 12, seed) * 0.5 + Smooth(x + 64, y + 64, 5, seed + 1) * 0.3 +
                       Smooth(x + 64, y + 64, 2, seed + 4) * 0.2;
      // The noise moves the shade by up to 3 and the grain by 1 more, so kGrey must cover base - 4
      // to base + 4: base 18 can reach 14 to 22.
      int pos = base + static_cast<int>(std::lround((n - 0.5) * 6));
      const uint8_t grain = Hash(x, y, seed + 2);
      if (grain < 20) ++pos;
      if (grain > 240) --pos;
      img.Set(x, y, pal::kGrey[pos]);
    }
}

void Masonry(Image& img, Box b, int seed, int base) {
  Stone(img, b, seed, base);
  const int bw = 40, bh = 20;
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) {
      const int row = (y - b.y) / bh;
      // Odd rows shift by half a brick, and a hash of the row adds 0 to 6 pixels so that the
      // joints do not line up too evenly.
      const int off = (row % 2) * (bw / 2) + static_cast<int>(Hash(row, 0, seed) % 7);
      const int lx = ((x - b.x + off) % bw + bw) % bw, ly = (y - b.y) % bh;
      // Joints are tested first so that they win over the highlights and shadows where these meet.
      // They need base + 6 to be a valid shade.
      if (ly == bh - 1 || lx == bw - 1) img.Set(x, y, pal::kGrey[base + 6]);
      else if (ly == 0 || lx == 0) img.Set(x, y, pal::kGrey[std::max(0, base - 3)]);
      else if (ly == bh - 2 || lx == bw - 2) img.Set(x, y, pal::kGrey[base + 3]);
    }
}

void Wood(Image& img, Box b, int seed, int base) {
  // The grain runs along the longer side; a square box counts as horizontal.
  const bool horizontal = b.w >= b.h;
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) {
      const int along = horizontal ? x : y, across = horizontal ? y : x;
      const double wave = Smooth(along + 100, across * 7 + 100, 13, seed);
      const double grain = std::sin((across + wave * 3.0) * 1.9);
      // The sine adds -1 to 1 and the speckle 1 more, so shades run from base - 1 to base + 2.
      int pos = base + static_cast<int>(std::lround(grain * 1.2));
      if (Hash(x, y, seed + 5) < 12) ++pos;
      img.Set(x, y, pal::kBrown[pos]);
    }
}

void Bevel(Image& img, Box b, bool sunken, uint8_t light, uint8_t dark) {
  const uint8_t tl = sunken ? dark : light, br = sunken ? light : dark;
  img.HLine(b.x, b.y, b.w, tl);
  img.VLine(b.x, b.y, b.h, tl);
  // The bottom and right lines start one pixel in, which leaves the bottom-left and top-right
  // corners to the first colour.
  img.HLine(b.x + 1, b.y + b.h - 1, b.w - 1, br);
  img.VLine(b.x + b.w - 1, b.y + 1, b.h - 1, br);
}

// Exactly 3 pixels thick: outline, bevel, dark gold line. Well, DialogPanel and ToolPanel rely on
// this when they place their contents.
void GoldRim(Image& img, Box b) {
  img.FrameRect(b.x, b.y, b.w, b.h, pal::kOutline);
  Bevel(img, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, false, pal::kGold[4], pal::kGold[13]);
  img.FrameRect(b.x + 2, b.y + 2, b.w - 4, b.h - 4, pal::kGold[19]);
}

void Well(Image& img, Box b) {
  GoldRim(img, b);
  img.FillRect(b.x + 3, b.y + 3, b.w - 6, b.h - 6, pal::kBlack);
}

void Parchment(Image& img, Box b, int seed) {
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) {
      const double n = Smooth(x + 32, y + 32, 11, seed) * 0.7 + Smooth(x + 32, y + 32, 4, seed + 1) * 0.3;
      // The noise gives 2 to 5 and the speckle may add 1, so kSand is used from 2 to 6.
      int pos = 2 + static_cast<int>(std::lround(n * 3));
      if (Hash(x, y, seed + 3) < 10) ++pos;
      img.Set(x, y, pal::kSand[pos]);
    }
}

Image DialogPanel(int w, int h, int seed) {
  Image img(w, h);
  Stone(img, {0, 0, w, h}, seed, 16);
  img.FrameRect(0, 0, w, h, pal::kOutline);
  Bevel(img, {1, 1, w - 2, h - 2}, false, pal::kGrey[8], pal::kGrey[21]);
  // The rim starts at 7 and is 3 thick, hence the parchment at 10.
  GoldRim(img, {7, 7, w - 14, h - 14});
  Parchment(img, {10, 10, w - 20, h - 20}, seed + 7);
  // Darker parchment along the edges, as if the sheet were aged.
  for (int y = 10; y < h - 10; ++y)
    for (int x = 10; x < w - 10; ++x) {
      // Distance to the nearest parchment edge, 0 on the outermost pixels.
      const int d = std::min({x - 10, y - 10, w - 11 - x, h - 11 - y});
      // The darkening thins out inwards: 200, 150 and 100 of 256 hash values pass at distances 0,
      // 1 and 2, with shades 7, 6 and 5.
      if (d < 3 && Hash(x, y, seed + 9) < 200 - 50 * d) img.Set(x, y, pal::kSand[7 - d]);
    }
  // Gold corner studs on the stone.
  for (auto [cx, cy] : {std::pair{3, 3}, {w - 6, 3}, {3, h - 6}, {w - 6, h - 6}}) {
    img.FillRect(cx, cy, 3, 3, pal::kGold[8]);
    img.Set(cx, cy, pal::kGold[2]);
  }
  return img;
}

Image Plate(int w, int h, Face face, int seed) {
  Image img(w, h);
  Stone(img, {0, 0, w, h}, seed, face == Face::Pressed ? 16 : 13);
  img.FrameRect(0, 0, w, h, pal::kOutline);
  const Box inner{1, 1, w - 2, h - 2};
  if (face == Face::Pressed) {
    Bevel(img, inner, true, pal::kGrey[10], pal::kGrey[22]);
  } else {
    Bevel(img, inner, false, pal::kGrey[5], pal::kGrey[20]);
    Bevel(img, {2, 2, w - 4, h - 4}, false, pal::kGrey[9], pal::kGrey[18]);
  }
  // Drawn after the bevels because the gold frames replace both of them.
  if (face == Face::Lit) {
    img.FrameRect(1, 1, w - 2, h - 2, pal::kGold[5]);
    img.FrameRect(2, 2, w - 4, h - 4, pal::kGold[11]);
  }
  return img;
}

// An odd remainder puts the spare pixel on the right or bottom: a 27 pixel picture in a 32 pixel
// box starts at 2.
void PlaceCentred(Image& dst, const Image& pic, Box b, int dx, int dy) {
  dst.Blit(pic, b.x + (b.w - pic.W()) / 2 + dx, b.y + (b.h - pic.H()) / 2 + dy);
}

Image IconButton(const IconSet& icons, std::string_view icon, int w, int h, Face face, int seed,
                 pal::Ramp ramp, int iconSize) {
  Image img = Plate(w, h, face, seed);
  // Zero or less asks for a size derived from the button, its shorter side less 6: a 36 x 34
  // button gets 28.
  if (iconSize <= 0) iconSize = std::min(w, h) - 6;
  IconStyle style;
  style.ramp = ramp;
  style.light = 3, style.mid = 7, style.dark = 13;
  if (face == Face::Lit) style.light = 0, style.mid = 4, style.dark = 9;
  // Must follow the Lit test, because a white icon keeps these shades on a lit face too.
  if (ramp.first == pal::kWhite.first) style.light = 0, style.mid = 2, style.dark = 6;
  const Image pic = RenderIcon(icons, icon, iconSize, iconSize, style);
  const int d = face == Face::Pressed ? 1 : 0;
  PlaceCentred(img, pic, {0, 0, w, h}, d, d);
  return img;
}

Image TextButton(const BitmapFont& font, std::string_view text, int w, int h, Face face, int seed) {
  Image img = Plate(w, h, face, seed);
  // A pressed face moves its label one pixel right and down, along with the shadow stamped from
  // it.
  const int d = face == Face::Pressed ? 1 : 0;
  // Engraved look: a dark copy one pixel down-right under the gold letters.
  Image letters(w, h);
  font.DrawCentred(letters, d, d, w, h, text, pal::kGold[face == Face::Lit ? 3 : 6]);
  Image shadow(w, h);
  shadow.Stamp(letters, 1, 1, pal::kShadow);
  img.Blit(shadow, 0, 0);
  img.Blit(letters, 0, 0);
  return img;
}

Image ArrowButton(int size, int direction, Face face) {
  Image img = Plate(size, size, face, 40 + direction);
  // An arrow pointing up, in a unit box centred on the origin, then turned.
  const std::vector<std::pair<double, double>> up = {
      {0.0, -0.36}, {0.34, 0.02}, {0.13, 0.02}, {0.13, 0.34}, {-0.13, 0.34}, {-0.13, 0.02},
      {-0.34, 0.02}};
  const double a = direction * M_PI / 4;
  // Half a pixel is enough to make the small arrow sink with its pressed plate.
  const double c = size / 2.0 + (face == Face::Pressed ? 0.5 : 0.0);
  std::vector<std::pair<double, double>> pts;
  for (auto [x, y] : up) {
    // Diagonal arrows are drawn 5 percent larger than straight ones. y grows downwards, so the
    // turn is clockwise: direction 2 takes the tip from (0, -0.36) to (0.36, 0), pointing right.
    const double s = direction % 2 ? size * 1.05 : size;
    pts.push_back({c + (x * std::cos(a) - y * std::sin(a)) * s,
                   c + (x * std::sin(a) + y * std::cos(a)) * s});
  }
  Image arrow(size, size);
  arrow.FillPolygon(pts, pal::kGold[face == Face::Lit ? 3 : 6]);
  // Light the arrow's upper-left edges.
  Image lit = arrow;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (arrow.Get(x, y) && (!arrow.Get(x - 1, y) || !arrow.Get(x, y - 1))) lit.Set(x, y, pal::kGold[2]);
  // Outlining comes after the lighting, which has to compare the bare arrow with its surroundings.
  lit.Outline(pal::kOutline);
  img.Blit(lit, 0, 0);
  return img;
}

}  // namespace datagen::ui
