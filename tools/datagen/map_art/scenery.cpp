// Scenery of every terrain group: lakes, rocks, plants, cracks, dunes, vents, signposts, shrines,
// obelisks, gates, wrecks, streams, mills and the rest.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "map_art/draw.h"
#include "map_art/ground.h"
#include "map_art/noise.h"
#include "map_art/relief.h"
#include "map_art/scene.h"

namespace map_art {
namespace {

constexpr float kPi = 3.14159265f;

// The colours Lake picks from by depth: rim for the shore band, then a mix from shallow to deep,
// with glint for highlights on top.
struct Liquid {
  Rgb deep, shallow, rim, glint;
};

Liquid LiquidFor(int terrain) {
  switch (terrain) {
    case kSnow: return {Hex(0x7AA8D0), Hex(0xB8D8F0), Hex(0xE8F0F8), Hex(0xFFFFFF)};  // ice
    case kSwamp: return {Hex(0x1F4C8A), Hex(0x2D66A6), Hex(0x3A4A22), Hex(0x9AC08A)};
    case kLava: return {Hex(0xE85A14), Hex(0xFFA030), Hex(0x3A2420), Hex(0xFFE880)};
    case kDesert: return {Hex(0x1F4C8A), Hex(0x2D66A6), Hex(0xE8D8A8), Hex(0xD8F0FF)};
    default: return {Hex(0x1F4C8A), Hex(0x2D66A6), Hex(0xC9AE78), Hex(0xD8F0FF)};  // the sea's own water
  }
}

// A body of liquid filling the drawn cells with a shore; animated lakes show moving glints.
void Lake(Scene& s, int terrain, float margin, float patchy = 0) {
  // `margin` lowers the depth by 0.02 a step, which shrinks the lake. `patchy` raises the weight
  // of the noise and lowers the mean: 0.35 gives a weight of 0.14 + 0.35 = 0.49 and takes off
  // 0.105, so the surface breaks up into separate patches.
  Room room(s);
  std::vector<float> soft = room.Soft(11);
  Liquid l = LiquidFor(terrain);
  uint32_t seed = s.Seed();
  const int w = s.pic.w();
  for (int y = 0; y < s.pic.h(); ++y)
    for (int x = 0; x < w; ++x) {
      // Depth grows towards the middle of the footprint; the shore wanders with the noise.
      float v = soft[y * w + x] + (0.14f + patchy) * Fbm(x, y, 11, 2, seed) - 0.02f * margin - patchy * 0.3f;
      // Skipped pixels stay transparent and show the ground. The edge test holds the shore back
      // from the footprint's sides even where the noise pushes the depth up.
      if (v < 0.5f || room.Edge(x, y) < 1.5f) continue;
      Rgb c;
      // Depths from 0.5 to 0.56 form the shore; the blend of the liquid itself starts at 0.56, so
      // the two bands meet without a gap.
      if (v < 0.56f) c = l.rim;
      else c = Mix(l.shallow, l.deep, SmoothStep(0.56f, 0.85f, v) * (0.85f + 0.15f * Noise(x * 0.2f, y * 0.2f, seed + 1)));
      if (v > 0.62f && s.Animated()) {
        // The phase moves by a sixth of a turn per frame, so frame 5 leads back into frame 0. The
        // noise term bends the wave fronts, and the second noise test below breaks them into short
        // glints.
        float wave = std::sin(x * 0.5f + y * 0.9f - s.frame * kPi / 3 + 3 * Noise(x * 0.1f, y * 0.1f, seed + 2));
        if (wave > 0.96f && Noise(x * 0.3f, y * 0.3f, seed + 5) > 0) c = l.glint;
      }
      // These terrain details come after the glints and overwrite them, so a piece of crust stays
      // dark while the waves pass.
      if (terrain == kLava && v > 0.6f && Fbm(x, y, 5, 2, seed + 9) > 0.3f) c = Hex(0x5A2A18);  // crust
      // A fixed lattice: along a row, one pixel in 23 sparkles. It does not use the frame, so the
      // ice stays still.
      if (terrain == kSnow && v > 0.6f && ((x * 3 + y * 5) % 23 == 0)) c = l.glint;
      if (terrain == kSwamp && v > 0.6f && Fbm(x, y, 3, 1, seed + 7) > 0.55f) c = Hex(0x5A8A34);  // lily pads
      s.pic.Set(x, y, c);
    }
}

// `base` is the y of the boulder's foot and not of its centre, so stones of different heights can
// stand on one line.
void Boulder(Paint& p, float cx, float base, float rx, float ry, Rgb c) {
  Ball(p, cx, base - ry, rx, ry, c, 1.2f);
}

// Scatters up to `count` rocks over the drawn cells by trial. A small footprint can use up the 400
// tries and end with fewer; overlapping rocks are allowed.
void Rocks(Scene& s, int count, Rgb c, float size, bool foam = false) {
  Rng rng(s.Seed());
  Room room(s);
  struct R {
    float x, y, r;
  };
  std::vector<R> rs;
  for (int t = 0; t < 400 && static_cast<int>(rs.size()) < count; ++t) {
    float x = rng.Range(4, s.pic.w() - 4), y = rng.Range(8, s.pic.h() - 2);
    float r = size * rng.Range(0.6f, 1.f);
    // The foot must keep clear of the footprint's sides. For r = 6 the distance has to be at least
    // 6 * 0.5 + 2 = 5 pixels.
    if (room.Edge(static_cast<int>(x), static_cast<int>(y)) < r * 0.5f + 2) continue;
    // A boulder stands 1.5 r high, because its vertical radius is 0.75 r. Asking for 1.6 r + 2
    // drawn pixels above the foot keeps its top from being cut off.
    if (room.Up(static_cast<int>(x), static_cast<int>(y)) < r * 1.6f + 2) continue;
    rs.push_back({x, y, r});
  }
  // Painted from the top of the picture down, so a rock standing nearer covers the ones behind it.
  std::sort(rs.begin(), rs.end(), [](const R& a, const R& b) { return a.y < b.y; });
  for (auto& r : rs) {
    // The surf goes under its own rock but over the rocks painted before it, which therefore seem
    // to stand behind the foam.
    if (foam) Ellipse(s.pic, r.x, r.y - 1, r.r * 1.25f, r.r * 0.45f, Hex(0xD8ECF4));
    Boulder(s.pic, r.x, r.y, r.r, r.r * 0.75f, Shade(c, rng.Range(0.85f, 1.1f)));
  }
}

// Three overlapping balls make the bush, the top one last. `base` is the ground line and `size`
// scales all offsets and radii.
void Bush(Paint& p, float x, float base, float size, Rgb leaf, Rgb bloom, Rng& rng) {
  Ball(p, x - size * 0.25f, base - size * 0.35f, size * 0.4f, size * 0.35f, leaf);
  Ball(p, x + size * 0.25f, base - size * 0.35f, size * 0.4f, size * 0.35f, Shade(leaf, 0.9f));
  Ball(p, x, base - size * 0.6f, size * 0.42f, size * 0.38f, leaf);
  // Black means no flowers. A default Rgb is black, so a caller that leaves `bloom` unset gets a
  // plain bush, while a very dark but non-zero colour is still painted.
  if (bloom.r + bloom.g + bloom.b > 0)
    for (int i = 0; i < 6; ++i)
      p.Set(static_cast<int>(x + rng.Range(-size * 0.5f, size * 0.5f)), static_cast<int>(base - rng.Range(size * 0.2f, size * 0.9f)), bloom);
}

// A jagged crack through the middle of every drawn cell, with short side branches.
void Crack(Scene& s, bool glow) {
  // Collects one jittered stop near the middle of each drawn cell, then joins neighbouring stops
  // with broken lines. The offset of 16 assumes 32-pixel cells.
  Rng rng(s.Seed());
  Rgb dark = Hex(0x1A120C), hot = Hex(0xFF8A1A);
  std::vector<std::pair<float, float>> stops;
  for (int i = 0; i < kFootprintCells; ++i)
    if (s.rec.Draws(i)) stops.push_back({s.CellX(i) + 16.f + rng.Range(-5, 5), s.CellY(i) + 16.f + rng.Range(-4, 4)});
  // Pairs sort by x first and then by y, so the crack runs from left to right and does not double
  // back between cells listed in another order.
  std::sort(stops.begin(), stops.end());
  // One stop alone gives no segment to draw, so an entry point on the left and an exit on the
  // right are added around it.
  if (stops.size() == 1) stops = {{4, 14}, {stops[0].first, stops[0].second}, {28, 20}};
  // Splits a leg into steps of about 4 pixels, 8 for a leg of 32, and shifts the inner points by
  // up to 2 pixels. The last point is left exact, so the next leg starts where this one ends.
  auto jagged = [&](float x0, float y0, float x1, float y1, float width) {
    // At least two steps, so that even a short side branch gets one bend.
    int steps = std::max(2, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 4));
    float px = x0, py = y0;
    for (int k = 1; k <= steps; ++k) {
      float t = static_cast<float>(k) / steps;
      float nx = x0 + (x1 - x0) * t + (k < steps ? rng.Range(-2, 2) : 0), ny = y0 + (y1 - y0) * t + (k < steps ? rng.Range(-2, 2) : 0);
      // On lava a wider dark line one pixel lower goes under the hot one and gives the crack a
      // burnt edge.
      if (glow) Line(s.pic, px, py + 1, nx, ny + 1, Hex(0x3A1A10), width + 1);
      Line(s.pic, px, py, nx, ny, glow ? hot : dark, width);
      px = nx;
      py = ny;
    }
  };
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    jagged(stops[i].first, stops[i].second, stops[i + 1].first, stops[i + 1].second, 2);
    // The branch leaves its stop in a random direction, up to 9 pixels sideways and 6 up or down,
    // to suit the flattened view. The last stop gets none.
    float a = rng.Range(0, 2 * kPi);
    jagged(stops[i].first, stops[i].second, stops[i].first + 9 * std::cos(a), stops[i].second + 6 * std::sin(a), 1);
  }
}

// Draws four puffs that rise, widen and darken. Each is a quarter of the cycle ahead of the one
// before, so smoke fills the whole column at any frame.
void Smoke(Paint& p, float x, float base, int frame, float height, Rgb c) {
  for (int i = 0; i < 4; ++i) {
    // Frame 5 with puff 3 gives (5 + 4.5) / 6 = 1.58, and dropping the whole part leaves 0.58 of
    // the way up. After six frames each puff is back at its start. The still picture's frame of -1
    // is treated as 0.
    float t = ((frame < 0 ? 0 : frame) + i * 1.5f) / 6.f;
    t -= std::floor(t);
    float r = 2 + 3 * t;
    Ball(p, x + 3 * std::sin(t * 5 + i), base - height * t, r, r, Shade(c, 1.1f - 0.3f * t), 0.6f);
  }
}

// Seeded by the frame number alone, so a given frame shows the same flames on every build while
// neighbouring frames differ.
void Flames(Paint& p, float x, float base, int frame, float size) {
  Rng rng(static_cast<uint32_t>(frame + 11));
  for (int i = 0; i < 5; ++i) {
    // The middle tongue is the tallest and the outer ones reach 0.6 of its range: with size 18
    // that is 9 to 18 pixels in the middle and about 5 to 11 at the sides.
    float dx = (i - 2) * size * 0.14f, hgt = size * (0.5f + 0.5f * rng.Unit()) * (1 - std::fabs(i - 2.f) * 0.2f);
    Polygon(p, {{x + dx - size * 0.12f, base}, {x + dx + rng.Range(-1.5f, 1.5f), base - hgt}, {x + dx + size * 0.12f, base}},
            i % 2 ? Hex(0xF07A1A) : Hex(0xE84A10));
  }
  // The yellow core has a fixed shape and goes on last, in front of the flickering tongues.
  Polygon(p, {{x - size * 0.12f, base}, {x, base - size * 0.4f}, {x + size * 0.12f, base}}, Hex(0xFFE060));
}

// The still picture holds only stones, logs and the pot frame; flames are added when an animation
// frame is painted.
void Campfire(Scene& s, bool big) {
  Paint& p = s.pic;
  // Seven steps of 0.9 radians make 6.3, about one full turn, so the stones close into a ring. It
  // is flattened to 9 by 3 to lie on the ground.
  for (int i = 0; i < 7; ++i) {
    float a = i * 0.9f;
    Ball(p, 16 + 9 * std::cos(a), 25 + 3 * std::sin(a), 2.5f, 2, Hex(0x8A8478));
  }
  Line(p, 9, 27, 23, 22, Hex(0x6A4422), 2);
  Line(p, 9, 22, 23, 27, Hex(0x5A3A1A), 2);
  if (big) {  // a cooking pot over the fire, the pile of treasure beside it
    Line(p, 6, 27, 10, 8, Hex(0x4A3A2A));
    Line(p, 26, 27, 22, 8, Hex(0x4A3A2A));
    Line(p, 8, 9, 24, 9, Hex(0x4A3A2A));
  }
  if (s.Animated()) Flames(p, 16, 24, s.frame, big ? 16 : 18);
}

// The post goes first, so both boards cover it. The upper board points right and the lower one
// left.
void Signpost(Scene& s) {
  Paint& p = s.pic;
  Rect(p, 15, 8, 3, 21, Hex(0x6A4422));
  Polygon(p, {{6, 7}, {24, 7}, {28, 10}, {24, 13}, {6, 13}}, Hex(0xC89A5A));
  Polygon(p, {{26, 15}, {8, 15}, {4, 18}, {8, 21}, {26, 21}}, Hex(0xB08448));
  Line(p, 9, 10, 21, 10, Hex(0x5A3A1A));
  Line(p, 11, 18, 23, 18, Hex(0x5A3A1A));
}

void Obelisk(Scene& s) {
  Paint& p = s.pic;
  Rect(p, 8, 26, 16, 4, Hex(0x8A8478));
  Polygon(p, {{11, 27}, {13, 5}, {16, 1}, {19, 5}, {21, 27}}, Hex(0x8E8A9A));
  // The right half is painted again in a darker tone, in keeping with the light from the left used
  // for the other solids.
  Polygon(p, {{16, 1}, {19, 5}, {21, 27}, {16, 27}}, Hex(0x5E5A6A));
  Line(p, 15, 10, 15, 20, Hex(0x6AE0F0));
  Line(p, 13, 14, 17, 14, Hex(0x6AE0F0));
}

// The small shrine fits one 32-pixel cell and returns early. The large one uses coordinates for a
// footprint 96 pixels wide and 64 high.
void Shrine(Scene& s, bool large) {
  Paint& p = s.pic;
  if (!large) {
    Rect(p, 5, 24, 22, 5, Hex(0x9A9488));
    Rect(p, 7, 12, 3, 12, Hex(0xC8C2B4));
    Rect(p, 22, 12, 3, 12, Hex(0xA8A294));
    Polygon(p, {{4, 12}, {16, 4}, {28, 12}}, Hex(0x8A4A3A));
    Ball(p, 16, 18, 3.5f, 4, Hex(0x7AD0F8));
    return;
  }
  // A temple with columns and a glowing altar in its middle.
  Rect(p, 6, 52, 84, 8, Hex(0x9A9488));
  Rect(p, 10, 48, 76, 5, Hex(0xB8B2A4));
  // Columns stand at x = 16, 29 and so on up to 81, all under the beam that spans 8 to 88.
  for (int i = 0; i < 6; ++i) Tower(p, 16 + i * 13, 48, 3, 24, 0, Hex(0xE0DACA), Hex(0xE0DACA));
  Rect(p, 8, 20, 80, 6, Hex(0xC8C2B4));
  Polygon(p, {{6, 21}, {48, 4}, {90, 21}}, Hex(0x9A5A44));
  Polygon(p, {{48, 4}, {90, 21}, {48, 21}}, Hex(0x7A4434));
  Rect(p, 42, 38, 12, 10, Hex(0x8A8478));
  // The altar's glow swings between blue and white once in six frames; the still picture keeps the
  // plain blue.
  Ball(p, 48, 33, 4, 5, s.Animated() ? Mix(Hex(0x7AD0F8), Hex(0xFFFFFF), 0.5f + 0.5f * std::sin(s.frame * kPi / 3)) : Hex(0x7AD0F8));
}

void Gazebo(Scene& s) {
  Paint& p = s.pic;
  Ellipse(p, 16, 27, 13, 3.5f, Hex(0xB8B0A0));
  // The posts start at y = 13 and the roof reaches down to 14, so the roof painted afterwards
  // hides their tops.
  for (float x : {6.f, 12.f, 20.f, 26.f}) Rect(p, x, 13, 1.5f, 14, Hex(0xF0ECE0));
  Polygon(p, {{2, 14}, {16, 2}, {30, 14}}, Hex(0x5A8A4A));
  Polygon(p, {{16, 2}, {30, 14}, {16, 14}}, Hex(0x3E6A34));
}

// `kind` 0 to 3 fit one cell. Any other value draws the lodge, whose coordinates need a footprint
// two cells high.
void Cottage(Scene& s, int kind) {
  Paint& p = s.pic;
  if (kind == 0) House(p, 4, 16, 16, 12, 6, 9, Hex(0xE0D0B0), Hex(0xA84A2A));
  else if (kind == 1) House(p, 5, 17, 15, 11, 6, 11, Hex(0x9A7448), Hex(0xD0B060));  // thatch
  else if (kind == 2) {  // a round hut
    Ball(p, 16, 22, 12, 8, Hex(0xA88A58));
    Polygon(p, {{3, 20}, {16, 4}, {29, 20}}, Hex(0xC8A860));
  } else if (kind == 3) {  // a log cabin in the snow
    House(p, 4, 16, 17, 12, 6, 9, Hex(0x7A5430), Hex(0xF0F4F8));
  } else {  // a lodge on two cells: smoke from its chimney, firelight in its window
    House(p, 3, 44, 19, 16, 6, 11, Hex(0x7A5430), Hex(0xF0F4F8));
    Rect(p, 18, 26, 4, 16, Hex(0x6A6260));
    Rect(p, 17, 25, 6, 2, Hex(0x4A4240));
    if (s.Animated()) {
      Smoke(p, 20, 26, s.frame, 24, Hex(0xC8C8D0));
      // A step of 2.1 radians brings the light round in about three frames, so the window flickers
      // faster than the smoke rises.
      Rect(p, 6, 50, 4, 4, Mix(Hex(0xF0A030), Hex(0xFFE070), 0.5f + 0.5f * std::sin(s.frame * 2.1f)));
    }
  }
  // The door comes last so that it lies on the wall. The round hut has it in the middle, and the
  // lodge's ground line is at 60 instead of 28.
  Door(p, kind == 2 ? 16 : 12, kind == 4 ? 60 : 28, 4, 7, Hex(0x2A1A10));
}

// Mushrooms stand on an ellipse 22 by 8 pixels in radius, a circle seen at a slant. Each stalk is
// painted before its cap, which covers the joint.
void FairyRing(Scene& s) {
  Paint& p = s.pic;
  for (int i = 0; i < 11; ++i) {
    float a = i * 2 * kPi / 11;
    float x = 32 + 22 * std::cos(a), y = 19 + 8 * std::sin(a);
    Rect(p, x - 0.5f, y, 1.5f, 3, Hex(0xF0E8D8));
    Ball(p, x, y, 2.5f, 1.8f, i % 2 ? Hex(0xE04030) : Hex(0xF0E0C0));
  }
  for (int i = 0; i < 5; ++i) p.Set(26 + i * 3, 14 + (i % 2) * 8, Hex(0xFFFFA0));
}

void Cave(Scene& s, bool demon) {
  Paint& p = s.pic;
  Rgb rock = s.rec.group == 4 ? Hex(0x4A3634) : s.rec.group == 5 ? Hex(0xC09A60) : Hex(0x6A6A58);
  // The outline is a parabola with its top near y = 18 at x = 32. At x = 4 it has dropped by 0.02
  // * 28 * 28, about 16 pixels. The noise reads x alone with a fixed seed, so it roughens the
  // skyline the same way on each build.
  FillWhere(
      p, 0, 0, 63, 63, [&](float x, float y) { return y > 18 + 0.02f * (x - 32) * (x - 32) + 3 * Noise(x * 0.2f, 0, 3) && y < 60 && x > 3 && x < 61; },
      [&](float x, float y) { return Shade(rock, Tone(Lighting((x - 32) / 28, -0.4f, 1) * (1.05f - 0.3f * y / 64))); });
  // An ellipse for the arch and a rectangle below it form one dark mouth, so both need the same
  // colour.
  Ellipse(p, 24, 50, 12, 12, Hex(0x100808));
  Rect(p, 12, 50, 24, 10, Hex(0x100808));
  if (demon) {
    Ellipse(p, 24, 54, 7, 5, Hex(0x8A1A0A));
    p.Set(21, 47, Hex(0xFFE040));
    // Both eyes are single pixels, set after the dark mouth and the red body so that nothing
    // covers them.
    p.Set(27, 47, Hex(0xFFE040));
  }
}

void StandingStones(Scene& s) {
  Paint& p = s.pic;
  Rgb stone = s.rec.group == 5 ? Hex(0xC8A878) : s.rec.group == 2 ? Hex(0xB8C0CC) : Hex(0x9A9488);
  Rect(p, 5, 10, 6, 19, stone);
  Rect(p, 21, 10, 6, 19, Shade(stone, 0.8f));
  Rect(p, 3, 6, 26, 5, Shade(stone, 1.1f));
  // The glow fills x = 12 to 20, inside the gap of 11 to 21 between the pillars, with a brighter
  // core on top.
  Ellipse(p, 16, 20, 4, 7, Hex(0x8AE0FF));
  Ellipse(p, 16, 20, 2, 5, Hex(0xE0FFFF));
}

void Whirlpool(Scene& s) {
  Paint& p = s.pic;  // 96 x 64
  // The pattern has three arms and repeats every third of a turn. Six frames of pi / 9 add up to 2
  // * pi / 3, so the loop closes; another number of arms would need another step.
  float rot = (s.frame < 0 ? 0 : s.frame) * kPi / 9;
  FillWhere(
      p, 0, 0, 95, 63, [&](float x, float y) { float dx = (x - 48) / 44, dy = (y - 32) / 28; return dx * dx + dy * dy < 1; },
      [&](float x, float y) {
        float dx = (x - 48) / 44, dy = (y - 32) / 28, r = std::sqrt(dx * dx + dy * dy);
        // The term 5 * r turns the pattern further the farther out it lies, which bends straight
        // spokes into spirals.
        float a = std::atan2(dy, dx) + rot + 5 * r;
        float arm = std::sin(3 * a);
        Rgb c = Mix(Hex(0x0E2A5A), Hex(0x3A7AB8), r);
        // Foam starts where the arm's wave passes 0.6 and is strongest at its crest: (1 - 0.6) *
        // 2.5 = 1 near the centre, halved at the rim.
        if (arm > 0.6f) c = Mix(c, Hex(0xC8E4F4), (arm - 0.6f) * 2.5f * (1 - r * 0.5f));
        return c;
      });
}

void Shipwreck(Scene& s) {
  Paint& p = s.pic;  // 64 x 64: hull on the bottom row, mast in the cell above its left half
  Rgb wood = Hex(0x6A4422);
  Polygon(p, {{2, 44}, {60, 48}, {54, 60}, {10, 60}}, wood);
  Polygon(p, {{2, 44}, {60, 48}, {58, 51}, {4, 48}}, Hex(0x8A5E32));
  for (int x = 12; x < 54; x += 7) Line(p, x, 47, x + 1, 59, Hex(0x3A2410));
  Line(p, 16, 46, 20, 6, Hex(0x4A3018), 2);
  Line(p, 10, 16, 26, 14, Hex(0x4A3018));
  // The flap moves only the sail's free corner, by less than 2 pixels; the two corners at the mast
  // stay in place.
  float flap = s.Animated() ? std::sin(s.frame * kPi / 3) * 2 : 0;
  Polygon(p, {{20, 14}, {30 + flap, 20}, {19, 30}}, Hex(0xD8CCB0));
  if (s.Animated())
    for (int i = 0; i < 4; ++i) {
      // The remainder keeps each ripple's start between x = 4 and 31, so the ripples stay under
      // the left half of the hull.
      float x = 4 + ((s.frame * 4 + i * 13) % 28);
      Line(p, x, 60 - (i % 2), x + 4, 60 - (i % 2), Hex(0xE8F4FA));
    }
}

void Buoy(Scene& s) {
  Paint& p = s.pic;
  // Added to the y of the body, band, mast and lamp alike, so they rise together while the ellipse
  // of water stays put.
  float bob = s.Animated() ? std::sin(s.frame * kPi / 3) * 1.5f : 0;
  Ellipse(p, 16, 26, 10, 3, Hex(0x9AC8E8));
  Polygon(p, {{10, 26 + bob}, {13, 12 + bob}, {19, 12 + bob}, {22, 26 + bob}}, Hex(0xD03020));
  Rect(p, 11, 18 + bob, 10, 3, Hex(0xF0F0F0));
  Rect(p, 15, 6 + bob, 2, 6, Hex(0x3A3A40));
  // The lamp shows on frames 0 and 3, two flashes in a cycle of six.
  if (s.Animated() && s.frame % 3 == 0) Ball(p, 16, 5 + bob, 3, 3, Hex(0xFFF080));
}

void Windmill(Scene& s) {
  Paint& p = s.pic;  // 64 x 64; the sails turn on the frames
  Polygon(p, {{22, 62}, {26, 22}, {38, 22}, {42, 62}}, Hex(0xE0D4B8));
  Polygon(p, {{32, 22}, {38, 22}, {42, 62}, {32, 62}}, Hex(0xB8AC90));
  Polygon(p, {{23, 23}, {32, 12}, {41, 23}}, Hex(0x8A4A2A));
  Door(p, 32, 62, 6, 9, Hex(0x3A2414));
  if (s.Animated()) {
    // A step of 15 degrees turns the sails 90 degrees in six frames. That is the angle between two
    // sails, so frame 0 follows frame 5 evenly. The still picture has no sails.
    float a0 = s.frame * kPi / 12;
    for (int i = 0; i < 4; ++i) {
      float a = a0 + i * kPi / 2, ca = std::cos(a), sa = std::sin(a);
      float ex = 32 + ca * 28, ey = 22 + sa * 28;
      Line(p, 32, 22, ex, ey, Hex(0x5A3A1A), 1.5f);
      // This vector is the sail's direction turned by a right angle and 5 pixels long; it gives
      // the cloth its width on one side of the spar.
      float px = -sa * 5, py = ca * 5;
      Polygon(p, {{32 + ca * 8, 22 + sa * 8}, {ex, ey}, {ex + px, ey + py}, {32 + ca * 8 + px, 22 + sa * 8 + py}}, Hex(0xF0ECE0));
    }
    // Painted after the sails, so the hub covers the point where the spars cross.
    Ball(p, 32, 22, 2.5f, 2.5f, Hex(0x4A3A2A));
  }
}

void WaterMill(Scene& s) {
  Paint& p = s.pic;  // 96 x 96: the wheel on the lower left, the house on the right up to the roof row
  House(p, 50, 40, 34, 52, 8, 34, Hex(0xC8B898), Hex(0x7A4A2A));
  for (int y = 50; y < 92; y += 8) Line(p, 50, y, 83, y, Hex(0xA8987A));
  Door(p, 66, 92, 8, 12, Hex(0x2A1A10));
  Rect(p, 0, 80, 50, 14, Hex(0x3A78B0));
  // Six frames turn the wheel by 90 degrees, which is two of the 45-degree gaps between its eight
  // spokes, so the loop closes.
  float rot = (s.frame < 0 ? 0 : s.frame) * kPi / 12;
  // The rim and its trestle stand still; the spokes and the splashing turn on the frames.
  Line(p, 26, 66, 50, 50, Hex(0x4A3018), 3);
  Ellipse(p, 26, 66, 22, 22, Hex(0x5A3A1A));
  // Pure black marks what is to be cut out. The loop below turns it into transparent pixels, along
  // with the water and trestle it covered, and leaves the rim as a ring. Other paint inside the
  // box x 4 to 48, y 44 to 88 must therefore not be pure black.
  Ellipse(p, 26, 66, 18, 18, Hex(0x000000));
  for (int y = 44; y < 89; ++y)
    for (int x = 4; x < 49; ++x)
      if (p.In(x, y) && p.at(x, y).a > 0 && p.at(x, y).c.r == 0 && p.at(x, y).c.g == 0 && p.at(x, y).c.b == 0) p.at(x, y) = Px{};
  Ball(p, 26, 66, 4, 4, Hex(0x4A3A2A));
  if (s.Animated()) {
    // An animated frame fills the wheel again and draws the spokes over the black, so that the
    // second clearing removes only what lies between them. Clearing before the spokes would leave
    // no need for the mark.
    Ellipse(p, 26, 66, 22, 22, Hex(0x5A3A1A));
    Ellipse(p, 26, 66, 18, 18, Hex(0x000000));
    for (int i = 0; i < 8; ++i) {
      float a = rot + i * kPi / 4;
      Line(p, 26, 66, 26 + 21 * std::cos(a), 66 + 21 * std::sin(a), Hex(0x7A5430), 2);
    }
    // Clear the hub's inside so the ground shows through between the spokes.
    for (int y = 44; y < 89; ++y)
      for (int x = 4; x < 49; ++x)
        if (p.In(x, y) && p.at(x, y).c.r == 0 && p.at(x, y).c.g == 0 && p.at(x, y).c.b == 0) p.at(x, y) = Px{};
    Ball(p, 26, 66, 4, 4, Hex(0x4A3A2A));
    for (int i = 0; i < 5; ++i) {
      // The splashes move 5 pixels per frame and wrap within 40, so they start between x = 6 and
      // 45. They come after the clearing.
      float x = 6 + ((s.frame * 5 + i * 9) % 40);
      Line(p, x, 86, x + 3, 86, Hex(0xE8F4FA));
    }
  }
}

void Wagon(Scene& s) {
  Paint& p = s.pic;  // 96 x 64
  Rect(p, 14, 36, 66, 14, Hex(0x8A5A2C));
  Rect(p, 14, 36, 66, 3, Hex(0xA87440));
  // A canvas cover on hoops.
  FillWhere(p, 14, 10, 80, 38, [&](float x, float y) { float dx = (x - 47) / 33; return y > 36 - 24 * std::sqrt(std::max(0.f, 1 - dx * dx)) && y < 37; },
            [&](float x, float y) { return Shade(Hex(0xE8DCC0), Tone(Lighting((x - 47) / 33, (y - 24) / 14, 1))); });
  Polygon(p, {{76, 18}, {88, 24}, {80, 36}}, Hex(0xD8CCB0));
  if (s.Animated()) {  // a lantern swinging from the middle hoop
    // The cord's upper end stays at x = 47, while its lower end and the lantern share this offset
    // and so swing together.
    float sw = std::sin(s.frame * kPi / 3) * 4;
    Line(p, 47, 50, 47 + sw, 56, Hex(0x3A2A1A));
    Rect(p, 45 + sw, 56, 4, 5, Hex(0xFFD040));
    Rect(p, 45 + sw, 56, 4, 1, Hex(0x3A2A1A));
  }
  // The wheels are painted after the wagon's body to stand in front of it: rim, disc and hub, each
  // smaller than the last.
  for (float x : {26.f, 68.f}) {
    Ellipse(p, x, 52, 9, 9, Hex(0x4A3018));
    Ellipse(p, x, 52, 6, 6, Hex(0x7A5430));
    Ball(p, x, 52, 2, 2, Hex(0x3A2410));
  }
  Line(p, 80, 46, 94, 52, Hex(0x6A4422), 2);
}

void Tents(Scene& s) {
  Paint& p = s.pic;  // 96 x 64
  // `w` is half the tent's width and the height is 1.1 w. The second polygon shades the right side
  // and the third is the dark opening.
  auto tent = [&](float x, float base, float w, Rgb c) {
    Polygon(p, {{x - w, base}, {x, base - w * 1.1f}, {x + w, base}}, c);
    Polygon(p, {{x, base - w * 1.1f}, {x + w, base}, {x + 0.5f, base}}, Shade(c, 0.75f));
    Polygon(p, {{x - w * 0.25f, base}, {x, base - w * 0.5f}, {x + w * 0.25f, base}}, Hex(0x2A1A10));
  };
  // The three tents at the back just touch: 16 + 14 = 48 - 18 = 30, and 48 + 18 = 80 - 14 = 66.
  tent(16, 40, 14, Hex(0xE0C890));
  tent(80, 40, 14, Hex(0xD8B888));
  tent(48, 36, 18, Hex(0xC87A48));
  tent(28, 60, 14, Hex(0xE8D8B0));
  tent(70, 62, 13, Hex(0xE0C890));
}

void Oasis(Scene& s) {
  Paint& p = s.pic;  // 128 x 64: pool on the bottom row, palms behind it
  Rng rng(s.Seed());
  for (int y = 36; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      // The pool is an ellipse 120 pixels wide and 24 high around (64, 50), with its edge
      // roughened by noise. The outer band, above 0.8, is green bank, and the water darkens
      // towards the middle.
      float dx = (x - 64) / 60.f, dy = (y - 50) / 12.f;
      float d = dx * dx + dy * dy + 0.1f * Noise(x * 0.15f, y * 0.15f, 4);
      if (d < 1) p.Set(x, y, d > 0.8f ? Hex(0x6A9A3A) : Mix(Hex(0x4A9AD0), Hex(0x2A6AA8), 1 - d));
    }
  auto palm = [&](float x, float base, float size) {
    Line(p, x, base, x + size * 0.15f, base - size * 0.8f, Hex(0x8A6436), 2.5f);
    float tx = x + size * 0.15f, ty = base - size * 0.8f;
    for (int i = 0; i < 6; ++i) {
      // The angles run from -2.8 to -0.05 radians, a fan over the upper half because y grows
      // downwards. The constant size * 0.15 then lowers all tips so the leaves droop.
      float a = -2.8f + i * 0.55f;
      Line(p, tx, ty, tx + std::cos(a) * size * 0.45f, ty + std::sin(a) * size * 0.3f + size * 0.15f,
           i % 2 ? Hex(0x4E9A34) : Hex(0x3A7A28), 2.5f);
    }
  };
  // Palms are painted in the order of their bases, 40, 42 and 46, so a nearer one covers those
  // behind.
  palm(52, 40, 34);
  palm(82, 42, 30);
  palm(70, 46, 26);
}

void Skeleton(Scene& s) {
  Paint& p = s.pic;  // 64 x 32
  Rgb bone = Hex(0xF0E8D8);
  Ball(p, 12, 21, 5, 4.5f, bone);
  Rect(p, 9, 22, 2, 2, Hex(0x1A1410));
  Rect(p, 13, 22, 2, 2, Hex(0x1A1410));
  Line(p, 18, 22, 44, 22, bone, 2);
  // Ribs start every 4 pixels from x = 22 and cross the spine at y = 22, reaching 4 pixels above
  // and below it.
  for (int i = 0; i < 4; ++i) Line(p, 22 + i * 4, 18, 23 + i * 4, 26, bone);
  Line(p, 44, 22, 56, 17, bone, 1.5f);
  Line(p, 44, 22, 56, 27, bone, 1.5f);
  Line(p, 26, 22, 34, 12, bone, 1.5f);
  Line(p, 34, 22, 38, 30, bone, 1.5f);
}

void Graveyard(Scene& s) {
  Paint& p = s.pic;  // 96 x 32
  for (int i = 0; i < 5; ++i) {
    // Bases alternate between y = 24 and 29, so the graves stand in two staggered rows.
    float x = 10 + i * 18, base = 24 + (i % 2) * 5;
    Rect(p, x - 4, base - 12, 8, 12, Hex(0x9A9898));
    Ellipse(p, x, base - 12, 4, 3, Hex(0x9A9898));
    Rect(p, x + 1, base - 14, 3, 14, Hex(0x7A7878));
    Line(p, x, base - 11, x, base - 5, Hex(0x5A5858));
    Line(p, x - 2, base - 9, x + 2, base - 9, Hex(0x5A5858));
  }
  Line(p, 2, 30, 94, 30, Hex(0x4A3A2A));
}

void Fountain(Scene& s) {
  Paint& p = s.pic;
  Ellipse(p, 16, 25, 13, 5, Hex(0xB8B2A4));
  Ellipse(p, 16, 24, 10, 3.5f, Hex(0x4A8CC8));
  Rect(p, 14, 10, 4, 14, Hex(0xC8C2B4));
  Ellipse(p, 16, 10, 6, 2, Hex(0xB8B2A4));
  if (s.Animated())
    for (int i = 0; i < 6; ++i) {
      // The drops are one frame apart on the same path, and each returns to its start after six
      // frames. Odd drops fall to the right, even ones to the left.
      float t = ((s.frame + i) % 6) / 6.f, side = i % 2 ? 1.f : -1.f;
      // The height follows a throw: y starts at 8, rises to about 7 and falls to nearly 14 at t =
      // 5/6.
      p.Set(static_cast<int>(16 + side * 9 * t), static_cast<int>(8 - 8 * t + 18 * t * t), Hex(0xD8F0FF));
      p.Set(static_cast<int>(16 + side * 9 * t), static_cast<int>(7 - 8 * t + 18 * t * t), Hex(0xA8D0F0));
    }
}

void Statue(Scene& s) {
  Paint& p = s.pic;  // 32 x 64
  Rect(p, 6, 48, 20, 13, Hex(0x9A9488));
  Rect(p, 6, 48, 20, 2, Hex(0xC8C2B4));
  Rgb stone = Hex(0xC8C4BC);
  Ball(p, 16, 16, 4, 4, stone);
  Polygon(p, {{10, 22}, {22, 22}, {20, 48}, {12, 48}}, stone);
  // Repeats the right half of the robe in a darker tone, so the figure looks round.
  Polygon(p, {{16, 22}, {22, 22}, {20, 48}, {16, 48}}, Shade(stone, 0.75f));
  Line(p, 22, 24, 26, 6, Hex(0xA8A49C), 2);
}

// A brook along a path through the cell sides' middles: the path smoothed into curves, a wet bank
// and the water of the sea with a light ripple down its middle (lying in the ground, a stream
// takes no outline).
void Stream(Scene& s, const std::vector<std::pair<float, float>>& path) {
  // Turns the stops into a dense list of points first, then paints that list several times with
  // narrower and lighter lines. `path` must hold at least one stop, since its last one is read
  // without a check.
  Paint& p = s.pic;
  std::vector<std::pair<float, float>> pts;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    // The curve needs a neighbour on either side of a segment. At the ends the index is clamped,
    // so the first and last stops stand in for the neighbours that do not exist.
    auto at = [&](int k) { return path[std::clamp<int>(k, 0, static_cast<int>(path.size()) - 1)]; };
    auto [x0, y0] = at(static_cast<int>(i) - 1);
    auto [x1, y1] = at(static_cast<int>(i));
    auto [x2, y2] = at(static_cast<int>(i) + 1);
    auto [x3, y3] = at(static_cast<int>(i) + 2);
    // Each segment adds points for t = 0 to 7/8; its end is the start of the next one. The path's
    // last stop therefore has to be added after the loop: four stops give 3 * 8 + 1 = 25 points.
    for (int k = 0; k < 8; ++k) {  // Catmull-Rom: through every stop, no corners
      const float t = k / 8.f, t2 = t * t, t3 = t2 * t;
      auto cr = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
      };
      pts.push_back({cr(x0, x1, x2, x3), cr(y0, y1, y2, y3)});
    }
  }
  pts.push_back(path.back());
  // Paints one band along the whole stream before the next begins. Painting all bands segment by
  // segment would let the bank of one segment cover the water of the last.
  auto run = [&](float width, Rgb c, float dx, float dy) {
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      Line(p, pts[i].first + dx, pts[i].second + dy, pts[i + 1].first + dx, pts[i + 1].second + dy, c, width);
  };
  // Bank 8 wide and water 5.5 wide leave 1.25 pixels of wet earth on each side. The lighter band
  // is moved half a pixel up and left, towards the light.
  run(8, Hex(0x5A4A30), 0, 0);
  run(5.5f, Hex(0x1F4C8A), 0, 0);
  run(3, Hex(0x2D66A6), -0.5f, -0.5f);
  // Looks at every third point and marks about a third of those. The choice hashes the position,
  // so a given path shows the same ripples each time it is painted.
  for (size_t i = 0; i + 1 < pts.size(); i += 3)
    if (Hash(static_cast<uint32_t>(pts[i].first * 7), static_cast<uint32_t>(pts[i].second * 5)) % 3 == 0)
      p.Set(static_cast<int>(pts[i].first - 1), static_cast<int>(pts[i].second - 1), Hex(0x8CC0E8));
}

void Streams(Scene& s, int n) {
  // The single pieces join at the middles of the cell sides: straight, bends, a spring.
  switch (n) {
    // Open ends lie at (0, 16), (32, 16), (16, 0) or (16, 32). A piece whose end is moved from
    // there no longer meets its neighbours.
    case 0: return Stream(s, {{0, 16}, {10, 14}, {22, 18}, {32, 16}});
    case 1: return Stream(s, {{16, 0}, {14, 10}, {18, 22}, {16, 32}});
    case 2: return Stream(s, {{16, 32}, {17, 22}, {24, 16}, {32, 16}});
    case 3: return Stream(s, {{0, 16}, {8, 16}, {15, 22}, {16, 32}});
    case 4: return Stream(s, {{16, 0}, {15, 9}, {22, 16}, {32, 16}});
    case 5: return Stream(s, {{0, 16}, {9, 15}, {16, 8}, {16, 0}});
    case 6:
      Ellipse(s.pic, 18, 16, 7, 5, Hex(0x5A4A30));
      Ellipse(s.pic, 18, 16, 5, 3.5f, Hex(0x2D66A6));
      // The brook is painted over the pool and ends inside it, so its last stop hides in the
      // water.
      Stream(s, {{0, 16}, {10, 16}, {16, 16}});
      return;
    case 7:  // three springs join and run off through the bottom cell
      Stream(s, {{48, 96}, {47, 66}, {30, 48}, {16, 24}, {14, 0}});
      // Both side arms start at (47, 66), which is a stop of the main stream. The curve passes
      // through its stops, so the arms begin exactly on it.
      Stream(s, {{47, 66}, {66, 46}, {80, 24}, {82, 0}});
      Stream(s, {{47, 66}, {50, 36}, {48, 0}});
      return;
    default:  // a river bend with a brook joining from above
      Stream(s, {{0, 48}, {18, 64}, {34, 80}, {62, 80}, {80, 62}, {96, 48}});
      // The start (48, 80) is not a stop of the river. Half way between (34, 80) and (62, 80) the
      // curve lies near (48, 82), so the brook still begins inside the 5.5-pixel water.
      Stream(s, {{48, 80}, {46, 48}, {50, 20}, {48, 0}});
      return;
  }
}

}  // namespace

// Picks the painter by the sprite's name and returns at the first match. Where a name has numbered
// variants, its last character minus '0' is the variant, so such a name must end in a digit.
void PaintScenery(Scene& s) {
  std::string_view n = s.Name();
  Rng rng(s.Seed());
  int t = s.Terrain();
  Paint& p = s.pic;
  // The larger margin lowers the depth by a further 0.02, so this one lake comes out slightly
  // smaller within its footprint.
  if (n.starts_with("lake")) return Lake(s, t, s.rec.group == 3 && n == "lake-02" ? 3 : 2);
  if (n == "rock-00" || n == "rock-01" || n == "rock-02")  // rocks in the sea, surf round them
    return Rocks(s, n == "rock-00" ? 6 : 3, Hex(0x7A7670), n == "rock-00" ? 11 : 8, true);
  if (n.starts_with("rocks") || n == "outcrop") {
    Rgb c = t == kSnow ? Hex(0xB8C4D4) : t == kDesert ? Hex(0xC8A070) : Hex(0x8A8478);
    // The digit sets the number of rocks, so a name ending in 1 asks for four. An outcrop is two
    // larger stones instead.
    return Rocks(s, n == "outcrop" ? 2 : 3 + (n.back() - '0'), c, n == "outcrop" ? 11 : 6);
  }
  if (n.starts_with("mound")) {
    Rgb c = t == kGrass ? Hex(0x6A9A3A) : Hex(0x8A6A44);
    // The digit raises the mound by 4 pixels a step: variant 2 has a vertical radius of 12 and so
    // reaches from y = 28 up to y = 4.
    Boulder(p, 16, 28, 13, 8 + (n.back() - '0') * 2, c);
    return;
  }
  if (n.starts_with("crack") || n.starts_with("fissure")) return Crack(s, t == kLava);
  if (n.starts_with("flowr") || n == "rosebush" || n == "bramble" || n == "grasclmp" || n == "grndplnt" || n == "swmpgras") {
    // `bloom` starts out black, which Bush takes as no flowers; names not given a colour below
    // stay plain green.
    Rgb leaf = t == kSwamp ? Hex(0x5A6A2A) : Hex(0x3E7A2A), bloom;
    if (n.starts_with("flowr")) bloom = n.back() == '0' ? Hex(0xF0E040) : n.back() == '1' ? Hex(0xF07AA0) : Hex(0xE8F0FF);
    if (n == "rosebush") bloom = Hex(0xE02838);
    if (n == "bramble") bloom = Hex(0x3A1A3A);
    if (n == "swmpgras" || n == "grasclmp") {
      // Seven blades per column of the footprint, with every fourth getting a brown head: blades 0
      // and 4 in a single cell.
      for (int i = 0; i < (s.cols * 7); ++i) {
        float x = rng.Range(3, p.w() - 3), b = rng.Range(20, 30);
        Line(p, x, b, x + rng.Range(-3, 3), b - rng.Range(8, 16), i % 2 ? Hex(0x8A9A48) : Hex(0x5A6A2A), 1);
        if (i % 4 == 0) Rect(p, x - 0.5f, b - 15, 2, 4, Hex(0x6A4422));  // cattails
      }
      return;
    }
    // Flower sprites get three small bushes at x = 7, 16 and 25, the middle one lower; other
    // plants get one large bush.
    int bushes = n.starts_with("flowr") ? 3 : 1;
    for (int i = 0; i < bushes; ++i)
      Bush(p, bushes == 1 ? 16 : 7 + i * 9, bushes == 1 ? 28 : 18 + (i % 2) * 9, bushes == 1 ? 22 : 11, leaf, bloom, rng);
    return;
  }
  if (n.starts_with("dune")) {
    // The dune's back is half an ellipse from y = 16 in the middle down to its foot at 30, ending
    // 2 pixels short of each side. The colour changes at 45 percent of the width, which puts the
    // ridge left of the middle.
    FillWhere(p, 0, 0, p.w() - 1, p.h() - 1,
              [&](float x, float y) { float dx = (x - p.w() / 2.f) / (p.w() / 2.f - 2); return y > 30 - 14 * std::max(0.f, 1 - dx * dx) && y < 30; },
              [&](float x, float) { return x < p.w() * 0.45f ? Hex(0xF0D898) : Hex(0xC8A460); });
    return;
  }
  if (n == "sandpit") {
    Ellipse(p, 48, 20, 44, 10, Hex(0xB89050));
    Ellipse(p, 48, 21, 36, 7, Hex(0x8A6A34));
    Ellipse(p, 50, 22, 24, 4, Hex(0x5A4420));
    return;
  }
  if (n == "deadguy") return Skeleton(s);
  if (n == "oasis") return Oasis(s);
  if (n == "tent") return Tents(s);
  if (n == "bsign") return Signpost(s);
  if (n.starts_with("obelisk")) return Obelisk(s);
  if (n == "smshrine" || n == "lgshrine") return Shrine(s, n == "lgshrine");
  if (n == "gazebo") return Gazebo(s);
  // In group 2 the digit is shifted by 3, so house 0 becomes the cabin and house 1 the two-cell
  // lodge. Elsewhere the digit is the kind itself.
  if (n.starts_with("house")) return Cottage(s, s.rec.group == 2 ? 3 + (n.back() - '0') : n.back() - '0');
  if (n == "faeriemd") return FairyRing(s);
  if (n == "cavehead") return Cave(s, true);
  if (n == "fire" || n == "firemult") return Campfire(s, n == "firemult");
  if (n.ends_with("gate")) return StandingStones(s);
  if (n == "whrlpool") return Whirlpool(s);
  if (n == "shipwrek") return Shipwreck(s);
  if (n == "buoy") return Buoy(s);
  if (n == "windmill") return Windmill(s);
  if (n == "mill") return WaterMill(s);
  if (n == "wagon") return Wagon(s);
  if (n == "grave") return Graveyard(s);
  if (n == "fountain") return Fountain(s);
  if (n == "statue") return Statue(s);
  if (n.starts_with("stream")) return Streams(s, n.back() - '0');
  if (n == "hole") {
    Ellipse(p, 16, 22, 11, 6, Hex(0x6A4A2A));
    Ellipse(p, 16, 22, 8, 4, Hex(0x140C08));
    return;
  }
  if (n == "stump") {
    Rect(p, 9, 16, 14, 11, Hex(0x6A4422));
    Ellipse(p, 16, 16, 7, 3, Hex(0xD8AA6A));
    Line(p, 9, 27, 5, 29, Hex(0x5A3A1A), 2);
    Line(p, 23, 27, 27, 29, Hex(0x5A3A1A), 2);
    return;
  }
  if (n == "chest") {
    Rect(p, 6, 16, 20, 11, Hex(0x8A5428));
    Ellipse(p, 16, 16, 10, 5, Hex(0xA86A30));
    // The gold band covers the line where the chest's body begins under the curved lid.
    Rect(p, 6, 16, 20, 2, Hex(0xE8C040));
    Rect(p, 14, 17, 4, 5, Hex(0xF8D860));
    return;
  }
  if (n == "lamp") {
    Ellipse(p, 15, 22, 9, 5, Hex(0xE8B830));
    Polygon(p, {{22, 20}, {30, 15}, {24, 23}}, Hex(0xD0A020));
    Ellipse(p, 15, 17, 4, 2, Hex(0xF8E070));
    Line(p, 6, 20, 3, 16, Hex(0xC89820), 2);
    return;
  }
  if (n == "bigoak") {
    Rect(p, 28, 38, 8, 22, Hex(0x5A3A1E));
    for (int i = 0; i < 7; ++i)
      Ball(p, 32 + 16 * std::cos(i * 0.9f), 24 + 10 * std::sin(i * 0.9f), 11, 9, Shade(Hex(0x3E7A2A), 0.9f + 0.04f * i));
    // The seven crowns form a ring, so this lighter ball is painted last to fill its middle and
    // give the tree a lit top.
    Ball(p, 30, 18, 14, 11, Hex(0x4C8C30));
    return;
  }
  if (n == "vent") {  // a cinder cone whose smoke rises into the cell above
    Polygon(p, {{4, 62}, {12, 30}, {20, 30}, {28, 62}}, Hex(0x4A3430));
    Polygon(p, {{16, 30}, {20, 30}, {28, 62}, {16, 62}}, Hex(0x2E201E));
    Ellipse(p, 16, 30, 4, 1.5f, Hex(0xFF8A1A));
    if (s.Animated()) {
      Smoke(p, 16, 26, s.frame, 24, Hex(0x8A8484));
      // Lava trickles down the cone, brightening and fading as it goes.
      for (int k = 0; k < 6; ++k) {
        // Each step down the cone lags by a sixth of a turn, so the bright spot moves down one
        // step per frame: steps 1 and 2 glow most at frame 0, steps 2 and 3 at frame 1.
        float glow = 0.5f + 0.5f * std::sin((k - s.frame) * kPi / 3);
        Line(p, 15 - k * 0.6f, 32 + k * 5, 14 - k * 0.6f, 36 + k * 5, Mix(Hex(0xA83010), Hex(0xFFC040), glow), 2);
      }
    }
    return;
  }
  if (n == "vsmoke") {  // a smoking vent among rocks
    // Boulders go only on drawn cells that are not in the animated mask, which leaves the smoking
    // cell to the shapes placed by hand below.
    for (int i = 0; i < kFootprintCells; ++i)
      if (s.rec.Draws(i) && !((s.rec.animatedMask >> i) & 1))
        Boulder(p, s.CellX(i) + 16.f, s.CellY(i) + 28.f, 11, 8, Shade(Hex(0x4A3634), 1 + 0.05f * i));
    // A crag behind the vent reaches into the cell above it.
    Polygon(p, {{76, 52}, {82, 14}, {88, 8}, {94, 52}}, Hex(0x4A3634));
    Polygon(p, {{88, 8}, {94, 52}, {86, 52}}, Hex(0x2E201E));
    Ball(p, 80, 56, 10, 5, Hex(0x3A2420));
    Ellipse(p, 80, 54, 4, 2, Hex(0xFF8A1A));
    // The smoke starts at y = 50 and rises up to 46 pixels, so it climbs through the cell above
    // the vent.
    if (s.Animated()) Smoke(p, 80, 50, s.frame, 46, Hex(0x8A8484));
    return;
  }
  if (n == "vglow") return Lake(s, kLava, 2, 0.35f);  // glowing patches where the crust is thin
  if (n == "vflow") {  // a tongue of lava running down between rocks
    std::vector<std::pair<float, float>> path = {{6, 4}, {22, 20}, {40, 34}, {62, 44}, {90, 56}};
    // Crust, lava and bright core are each laid along the whole path in turn, so the dark edge of
    // one segment does not cut across the lava of the one before.
    for (size_t i = 0; i + 1 < path.size(); ++i)
      Line(p, path[i].first, path[i].second, path[i + 1].first, path[i + 1].second, Hex(0x2E1A14), 14);
    for (size_t i = 0; i + 1 < path.size(); ++i)
      Line(p, path[i].first, path[i].second, path[i + 1].first, path[i + 1].second, Hex(0xE85A14), 9);
    for (size_t i = 0; i + 1 < path.size(); ++i)
      Line(p, path[i].first, path[i].second - 1, path[i + 1].first, path[i + 1].second - 1, Hex(0xFFA030), 3);
    // The boulders are painted over the flow's edges, so the lava seems to run between them.
    Boulder(p, 70, 26, 9, 7, Hex(0x3A2A26));
    Boulder(p, 16, 58, 10, 7, Hex(0x3A2A26));
    Boulder(p, 84, 28, 6, 5, Hex(0x4A3430));
    if (s.Animated())
      for (int k = 0; k < 5; ++k) {  // bright blobs ride down the flow
        // Over six frames a blob covers a fifth of the way and arrives where the next one started,
        // so the loop closes. The sine bows the straight line from (6, 4) to (90, 56) towards the
        // bends of the path.
        float along = (k + s.frame / 6.f) / 5.f;
        float fx = 6 + 84 * along, fy = 4 + 52 * along + 4 * std::sin(along * 6);
        Ball(p, fx, fy, 2.5f, 2, Hex(0xFFE070));
      }
    return;
  }
  // Every scenery record has a painter of its own; a new record without one stops the build
  // rather than turning up as some stand-in picture.
  throw std::runtime_error("map art: scenery record \"" + std::string(n) + "\" of group " +
                           std::to_string(s.rec.group) + " has no painter");
}

}  // namespace map_art
