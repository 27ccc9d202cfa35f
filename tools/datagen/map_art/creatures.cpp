// Creatures: whole figures standing on the ground, lit from the top-left like the buildings. A
// figure is first laid out as a map of materials (a pictogram of the icon set, or a body drawn here
// with a pictogram's head on it), then shaded pixel by pixel along each material's palette ramp:
// light where the figure faces the light, dark on the far side, a mid tone between. The outline and
// the ground shadow come from the finishing every picture gets.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "icon_render.h"
#include "map_art/draw.h"
#include "map_art/scene.h"
#include "palette.h"

namespace map_art {
namespace {

namespace pal = datagen::pal;

// A material: a place on one of the palette's ramps; its shades are steps along that ramp.
struct Mat {
  pal::Ramp ramp;
  int pos;
};

constexpr int kStep = 3;  // ramp places between neighbouring shades

Rgb RampColour(Mat m, int level) {  // level 0 lightest .. 3 darkest
  // The shade side keeps clear of the ramp's near-black end, which belongs to the outline.
  const int place = std::min(m.pos + kStep * (level - 1), m.ramp.Size() - 3);
  const datagen::Rgb c = pal::ColourOf(m.ramp[place]);
  return {c.r / 255.f, c.g / 255.f, c.b / 255.f};
}

// The layout of a figure: per pixel the number of its material (0: nothing), drawn with the same
// shape routines as every picture by painting the number as the red component.
class Figure {
 public:
  Figure(int w, int h) : canvas(w, h) {}
  Paint canvas;
  std::vector<Mat> mats{Mat{pal::kGrey, 8}};  // entry 0 is never drawn

  int Add(Mat m) {
    mats.push_back(m);
    return static_cast<int>(mats.size()) - 1;
  }
  static Rgb Code(int m) { return {static_cast<float>(m), 0, 0}; }
  int At(int x, int y) const {
    return canvas.In(x, y) && canvas.at(x, y).a >= 0.5f ? static_cast<int>(canvas.at(x, y).c.r + 0.5f) : 0;
  }
  // A pictogram in material m fitted into the box. Returns false when no icon set is loaded or
  // the icon is missing.
  bool Icon(const Scene& s, const char* name, float x, float y, float w, float h, int m, datagen::Fit fit) {
    if (!s.icons || !name || !s.icons->Has(name)) return false;
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    const std::vector<float> cov = s.icons->Coverage(name, iw, ih, fit, 0);
    // At 16 pixels a lower threshold keeps thin limbs; holes of one pixel are closed there too.
    const float ink = s.cell < kCell ? 0.4f : 0.45f;
    auto at = [&](int i, int j) {
      if (i < 0 || j < 0 || i >= iw || j >= ih) return false;
      return cov[static_cast<size_t>(j) * iw + i] >= ink;
    };
    for (int j = 0; j < ih; ++j)
      for (int i = 0; i < iw; ++i) {
        bool on = at(i, j);
        if (!on && s.cell < kCell)
          on = (at(i - 1, j) + at(i + 1, j) + at(i, j - 1) + at(i, j + 1)) >= 3;
        if (on) canvas.Set(static_cast<int>(x) + i, static_cast<int>(y) + j, Code(m));
      }
    return true;
  }
  // The box of the drawn pixels, corners inclusive; x1 and y1 are -1 when nothing is drawn.
  void Bounds(int& x0, int& y0, int& x1, int& y1) const {
    x0 = canvas.w(), y0 = canvas.h(), x1 = -1, y1 = -1;
    for (int y = 0; y < canvas.h(); ++y)
      for (int x = 0; x < canvas.w(); ++x)
        if (At(x, y)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
  }
  // Gives the pixels of material `from` in the rows between shares lo and hi of the figure's
  // height (from its top) material `to`: a head, a hood, a rider over a horse, a belt.
  void Band(int from, int to, float lo, float hi) {
    int x0, y0, x1, y1;
    Bounds(x0, y0, x1, y1);
    if (y1 < 0) return;
    for (int y = y0; y <= y1; ++y) {
      const float t = (y - y0 + 0.5f) / (y1 - y0 + 1);
      if (t < lo || t >= hi) continue;
      for (int x = 0; x < canvas.w(); ++x)
        if (At(x, y) == from) canvas.Set(x, y, Code(to));
    }
  }
};

// Shades the figure into the scene's picture. A pixel whose right or lower neighbour is empty or of
// another material is on the shade side; one whose left or upper neighbour is empty faces the
// light; the lower right of the figure as a whole lies in its own shade.
void ShadeFigure(Scene& s, const Figure& f) {
  int x0, y0, x1, y1;
  f.Bounds(x0, y0, x1, y1);
  const bool small = s.cell < kCell;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const int m = f.At(x, y);
      if (!m) continue;
      auto other = [&](int dx, int dy) { return f.At(x + dx, y + dy) != m; };
      auto empty = [&](int dx, int dy) { return f.At(x + dx, y + dy) == 0; };
      int level = 1;
      const float across = static_cast<float>(x - x0) / std::max(1, x1 - x0) + static_cast<float>(y - y0) / std::max(1, y1 - y0);
      if (across > (small ? 1.2f : 1.35f)) level = 2;
      if (empty(-1, 0) || empty(0, -1)) level = 0;
      else if (!small && (empty(-2, 0) || empty(0, -2)) && level == 1) level = 0;
      if (other(1, 0) || other(0, 1)) level = 3;
      else if (!small && (other(2, 0) || other(0, 2) || other(1, 1)) && level != 0) level = 2;
      s.pic.Set(x, y, RampColour(f.mats[m], level));
    }
}

enum class Build {
  Icon,      // one pictogram, optionally banded into materials by height
  Humanoid,  // a body drawn here, the pictogram as its head
  Beast,     // a four-legged body drawn here, the pictogram as head and neck
};

enum class Weapon { None, Axe, Bow, Club };

struct Band {
  Mat mat;
  float lo, hi;  // share of the figure's height, from its top
};

struct Look {
  Build build;
  const char* icon;
  Mat main;
  Band bands[2];
  int bandCount;
  Weapon weapon;
  float bulk;         // humanoids: body width factor
  float stature = 1;  // humanoids: height factor
};

constexpr Mat M(pal::Ramp r, int pos) { return {r, pos}; }
constexpr Band B(pal::Ramp r, int pos, float lo, float hi) { return {{r, pos}, lo, hi}; }
constexpr Band kNoBand{{pal::kGrey, 8}, 0, 0};

// Monster kinds 0..27; the random monsters and the hero are drawn below.
const Look kLooks[28] = {
    {Build::Icon, "farmer", M(pal::kBrown, 8), {B(pal::kSkin, 4, 0, 0.2f), B(pal::kBrown, 15, 0.72f, 1)}, 2, Weapon::None, 1},
    {Build::Icon, "bowman", M(pal::kGreen, 9), {B(pal::kGreen, 15, 0, 0.24f), B(pal::kBrown, 12, 0.7f, 1)}, 2, Weapon::None, 1},
    {Build::Icon, "pikeman", M(pal::kGrey, 5), {B(pal::kGrey, 3, 0, 0.2f), B(pal::kBlue, 13, 0.62f, 1)}, 2, Weapon::None, 1},
    {Build::Icon, "swordman", M(pal::kBlue, 8), {B(pal::kGrey, 4, 0, 0.24f), B(pal::kGrey, 10, 0.7f, 1)}, 2, Weapon::None, 1},
    {Build::Icon, "cavalry", M(pal::kBrown, 11), {B(pal::kLight, 14, 0, 0.42f), kNoBand}, 1, Weapon::None, 1},
    {Build::Icon, "mounted-knight", M(pal::kLight, 3), {B(pal::kGold, 6, 0, 0.45f), kNoBand}, 1, Weapon::None, 1},
    {Build::Humanoid, "goblin-head", M(pal::kBrown, 10), {B(pal::kGreen, 6, 0, 0), B(pal::kGreen, 12, 0, 0)}, 2, Weapon::Club, 0.9f, 0.85f},
    {Build::Humanoid, "orc-head", M(pal::kBrown, 13), {B(pal::kOlive, 6, 0, 0), B(pal::kBrown, 18, 0, 0)}, 2, Weapon::Axe, 1.15f},
    {Build::Icon, "fox", M(pal::kGrey, 8), {kNoBand, kNoBand}, 0, Weapon::None, 1},
    {Build::Humanoid, "ogre", M(pal::kBrown, 14), {B(pal::kSkin, 6, 0, 0), B(pal::kSkin, 8, 0, 0)}, 2, Weapon::Club, 1.45f},
    {Build::Icon, "rock-golem", M(pal::kOlive, 9), {kNoBand, kNoBand}, 0, Weapon::None, 1},
    {Build::Icon, "giant", M(pal::kSand, 10), {B(pal::kBrown, 11, 0.5f, 0.68f), kNoBand}, 1, Weapon::None, 1},
    {Build::Icon, "fairy", M(pal::kBlue, 3), {B(pal::kSkin, 3, 0, 0.3f), kNoBand}, 1, Weapon::None, 1},
    {Build::Humanoid, "dwarf-face", M(pal::kLight, 14), {B(pal::kGold, 8, 0, 0), B(pal::kBrown, 15, 0, 0)}, 2, Weapon::Axe, 1.3f},
    {Build::Humanoid, "woman-elf-face", M(pal::kGreen, 10), {B(pal::kSkin, 3, 0, 0), B(pal::kGreen, 16, 0, 0)}, 2, Weapon::Bow, 0.85f},
    {Build::Icon, "robe", M(pal::kOlive, 5), {B(pal::kOlive, 10, 0, 0.3f), kNoBand}, 1, Weapon::None, 1},
    {Build::Beast, "unicorn", M(pal::kLight, 2), {B(pal::kGold, 5, 0, 0), kNoBand}, 1, Weapon::None, 1},
    {Build::Icon, "eagle-emblem", M(pal::kGold, 10), {B(pal::kGold, 4, 0, 0.3f), B(pal::kLight, 16, 0.72f, 1)}, 2, Weapon::None, 1},
    {Build::Icon, "centaur", M(pal::kBrown, 7), {B(pal::kSkin, 4, 0, 0.38f), kNoBand}, 1, Weapon::None, 1},
    {Build::Icon, "gargoyle", M(pal::kGrey, 10), {kNoBand, kNoBand}, 0, Weapon::None, 1},
    {Build::Icon, "griffin-symbol", M(pal::kSand, 8), {B(pal::kLight, 2, 0, 0.3f), kNoBand}, 1, Weapon::None, 1},
    {Build::Humanoid, "minotaur", M(pal::kBrown, 12), {B(pal::kBrown, 17, 0, 0), B(pal::kLight, 16, 0, 0)}, 2, Weapon::Axe, 1.35f},
    {Build::Icon, "hydra", M(pal::kGreen, 14), {B(pal::kOlive, 7, 0.75f, 1), kNoBand}, 1, Weapon::None, 1},
    {Build::Icon, "wyvern", M(pal::kLight, 15), {B(pal::kGold, 9, 0.85f, 1), kNoBand}, 1, Weapon::None, 1},
    {Build::Icon, "hooded-assassin", M(pal::kGrey, 13), {B(pal::kLight, 17, 0.45f, 0.6f), kNoBand}, 1, Weapon::None, 1},
    {Build::Icon, "camel", M(pal::kSand, 9), {B(pal::kLight, 13, 0.2f, 0.35f), kNoBand}, 1, Weapon::None, 1},
    {Build::Icon, "ghost", M(pal::kLight, 2), {kNoBand, kNoBand}, 0, Weapon::None, 1},
    {Build::Icon, "djinn", M(pal::kBlue, 9), {B(pal::kGold, 6, 0.25f, 0.4f), kNoBand}, 1, Weapon::None, 1},
};

// A standing body with the pictogram as its head: legs, a torso, arms and what it carries.
void Humanoid(const Scene& s, Figure& f, const Look& l) {
  auto K = [&](float v) { return s.K(v); };
  const int body = f.Add(l.main), head = f.Add(l.bands[0].mat), legs = f.Add(l.bands[1].mat);
  const int wood = f.Add(M(pal::kBrown, 9)), iron = f.Add(M(pal::kGrey, 5));
  const float cx = K(15), foot = K(29), b = l.bulk, st = l.stature;
  const float hip = foot - K(8.5f * st), shoulder = foot - K(17 * st);
  const float half = K(5.2f) * b;
  // Legs apart, then the torso narrowing to the hips, arms at its sides.
  Rect(f.canvas, cx - half * 0.8f, hip, half * 0.7f, foot - hip, Figure::Code(legs));
  Rect(f.canvas, cx + half * 0.1f, hip, half * 0.7f, foot - hip, Figure::Code(legs));
  Polygon(f.canvas, {{cx - half, shoulder}, {cx + half, shoulder}, {cx + half * 0.8f, hip + K(1)}, {cx - half * 0.8f, hip + K(1)}},
          Figure::Code(body));
  Rect(f.canvas, cx - half - K(2.5f), shoulder + K(0.5f), K(2.5f), K(8), Figure::Code(body));
  Rect(f.canvas, cx + half, shoulder + K(0.5f), K(2.5f), K(8), Figure::Code(body));
  const float handX = cx + half + K(1.2f), handY = shoulder + K(8);
  switch (l.weapon) {
    case Weapon::Axe:
      Line(f.canvas, handX, handY + K(2), handX, shoulder - K(9), Figure::Code(wood), std::max(1.f, K(1.6f)));
      Polygon(f.canvas, {{handX, shoulder - K(9)}, {handX + K(5), shoulder - K(11)}, {handX + K(5), shoulder - K(3)}, {handX, shoulder - K(5)}},
              Figure::Code(iron));
      break;
    case Weapon::Bow:
      for (int i = 0; i <= 12; ++i) {
        const float a = -1.2f + 2.4f * i / 12;
        Line(f.canvas, cx - half - K(4) - K(3) * std::cos(a), shoulder + K(4) + K(10) * std::sin(a),
             cx - half - K(4) - K(3) * std::cos(a), shoulder + K(4) + K(10) * std::sin(a), Figure::Code(wood),
             std::max(1.f, K(1.5f)));
      }
      break;
    case Weapon::Club:
      Line(f.canvas, handX, handY + K(1), handX + K(2), shoulder - K(6), Figure::Code(wood), std::max(1.5f, K(3)));
      break;
    case Weapon::None: break;
  }
  // The head sits on the shoulders, a little wider than the body for a pictogram to read.
  const float hs = K(15 * std::sqrt(st));
  if (!f.Icon(s, l.icon, cx - hs / 2, shoulder - hs + K(3), hs, hs, head, datagen::Fit::Bottom))
    Ellipse(f.canvas, cx, shoulder - K(4), K(4.5f), K(5), Figure::Code(head));
}

// A four-legged body with the pictogram (facing left) as head and neck.
void Beast(const Scene& s, Figure& f, const Look& l) {
  auto K = [&](float v) { return s.K(v); };
  const int body = f.Add(l.main), horn = f.Add(l.bands[0].mat);
  const int hoof = f.Add(M(pal::kGrey, 12));
  const float foot = K(29);
  Ellipse(f.canvas, K(19), foot - K(11), K(9), K(5), Figure::Code(body));
  for (float x : {11.5f, 15.f, 22.f, 25.5f}) {
    Rect(f.canvas, K(x), foot - K(9), std::max(1.f, K(2)), K(8), Figure::Code(body));
    Rect(f.canvas, K(x), foot - K(1.5f), std::max(1.f, K(2)), K(1.5f), Figure::Code(hoof));
  }
  Line(f.canvas, K(27.5f), foot - K(13), K(30), foot - K(5), Figure::Code(body), std::max(1.f, K(2)));
  if (!f.Icon(s, l.icon, K(1), foot - K(27), K(16), K(17), body, datagen::Fit::Bottom))
    Ellipse(f.canvas, K(8), foot - K(18), K(4), K(5), Figure::Code(body));
  // The unicorn's horn in its own colour: the topmost rows of the head.
  int top = f.canvas.h();
  for (int y = 0; y < f.canvas.h() && top == f.canvas.h(); ++y)
    for (int x = 0; x < static_cast<int>(K(12)); ++x)
      if (f.At(x, y)) top = y;
  for (int y = top; y < top + static_cast<int>(K(5)); ++y)
    for (int x = 0; x < static_cast<int>(K(12)); ++x)
      if (f.At(x, y) == body) f.canvas.Set(x, y, Figure::Code(horn));
}

// Figures drawn here in side view, facing left like the pictograms, for the creatures whose icons
// do not read at 16 pixels (a front-view badge, a cloud, an empty robe, a lump).
// A horse with its head to the left; a rider's seat is at about (17, foot - 16).
void Horse(const Scene& s, Figure& f, int body, int mane, int hoof) {
  auto K = [&](float v) { return s.K(v); };
  auto C = [&](int m) { return Figure::Code(m); };
  const float foot = K(29), w = std::max(1.f, K(2.2f));
  Ellipse(f.canvas, K(18), foot - K(11.5f), K(8.5f), K(4.8f), C(body));
  for (float x : {10.5f, 13.5f, 21.5f, 24.5f}) {
    Rect(f.canvas, K(x), foot - K(9), w, K(8), C(body));
    Rect(f.canvas, K(x), foot - K(1.5f), w, K(1.5f), C(hoof));
  }
  Polygon(f.canvas, {{K(10), foot - K(13)}, {K(6.5f), foot - K(21)}, {K(10.5f), foot - K(23)}, {K(14.5f), foot - K(14)}}, C(body));
  Polygon(f.canvas, {{K(6.5f), foot - K(23)}, {K(2.5f), foot - K(18.5f)}, {K(4), foot - K(16.5f)}, {K(10), foot - K(19.5f)}}, C(body));
  Polygon(f.canvas, {{K(8), foot - K(22.5f)}, {K(9), foot - K(26)}, {K(10.5f), foot - K(22)}}, C(body));
  Line(f.canvas, K(9.5f), foot - K(23), K(13.5f), foot - K(15), C(mane), std::max(1.f, K(1.8f)));
  Line(f.canvas, K(26.5f), foot - K(14), K(29.5f), foot - K(5), C(mane), std::max(1.f, K(2.4f)));
}

// A rider on the horse: leg, body, arm, helmeted head.
void Rider(const Scene& s, Figure& f, int body, int helmet) {
  auto K = [&](float v) { return s.K(v); };
  auto C = [&](int m) { return Figure::Code(m); };
  const float foot = K(29);
  Rect(f.canvas, K(15.5f), foot - K(16.5f), std::max(1.f, K(3)), K(7), C(body));
  Polygon(f.canvas, {{K(14), foot - K(15)}, {K(20.5f), foot - K(15)}, {K(19.5f), foot - K(24.5f)}, {K(14.5f), foot - K(24.5f)}}, C(body));
  Ellipse(f.canvas, K(16.8f), foot - K(26.3f), K(2.9f), K(2.8f), C(helmet));
}

void Cavalry(const Scene& s, Figure& f) {
  auto K = [&](float v) { return s.K(v); };
  // A dapple-grey horse under a rider in blue and steel, his lance couched forward.
  const int horse = f.Add(M(pal::kGrey, 5)), mane = f.Add(M(pal::kGrey, 13)), hoof = f.Add(M(pal::kGrey, 15));
  const int tunic = f.Add(M(pal::kBlue, 8)), steel = f.Add(M(pal::kLight, 5)), wood = f.Add(M(pal::kBrown, 8));
  Horse(s, f, horse, mane, hoof);
  Rider(s, f, tunic, steel);
  const float foot = K(29);
  Line(f.canvas, K(27.5f), foot - K(21), K(2.5f), foot - K(25.5f), Figure::Code(wood), std::max(1.f, K(1.5f)));
  Polygon(f.canvas, {{K(5.5f), foot - K(25)}, {K(9.5f), foot - K(27)}, {K(9.5f), foot - K(24)}}, Figure::Code(f.Add(M(pal::kGold, 14))));
}

void HeroMarker(const Scene& s, Figure& f) {
  auto K = [&](float v) { return s.K(v); };
  // A white horse, a rider in a crimson cloak, the banner on its pole behind.
  const int pole = f.Add(M(pal::kBrown, 13)), flag = f.Add(M(pal::kGold, 5));
  Line(f.canvas, K(23), K(1.5f), K(23), K(16), Figure::Code(pole), std::max(1.f, K(1.5f)));
  Polygon(f.canvas, {{K(23.5f), K(1.5f)}, {K(30), K(3.5f)}, {K(27.5f), K(5.5f)}, {K(30), K(7.5f)}, {K(23.5f), K(8.5f)}}, Figure::Code(flag));
  const int horse = f.Add(M(pal::kLight, 3)), mane = f.Add(M(pal::kSand, 9)), hoof = f.Add(M(pal::kGrey, 12));
  const int cloak = f.Add(M(pal::kGold, 17)), helmet = f.Add(M(pal::kGrey, 4));
  Horse(s, f, horse, mane, hoof);
  const float foot = K(29);
  Polygon(f.canvas, {{K(17), foot - K(24)}, {K(24.5f), foot - K(10)}, {K(19), foot - K(10)}}, Figure::Code(cloak));
  Rider(s, f, cloak, helmet);
}

void Griffin(const Scene& s, Figure& f) {
  auto K = [&](float v) { return s.K(v); };
  auto C = [&](int m) { return Figure::Code(m); };
  // A lion's body and hind legs, an eagle's white head, hooked beak and raised wing.
  const int body = f.Add(M(pal::kSand, 8)), wing = f.Add(M(pal::kBrown, 8)), head = f.Add(M(pal::kLight, 3));
  const int beak = f.Add(M(pal::kGold, 6));
  const float foot = K(29), w = std::max(1.f, K(2.2f));
  Ellipse(f.canvas, K(19), foot - K(10.5f), K(8.5f), K(4.8f), C(body));
  for (float x : {11.5f, 14.5f, 22.f, 25.f}) Rect(f.canvas, K(x), foot - K(8), w, K(8), C(body));
  Line(f.canvas, K(27), foot - K(12), K(29.5f), foot - K(18), C(body), std::max(1.f, K(1.5f)));
  Polygon(f.canvas, {{K(14), foot - K(13)}, {K(18), foot - K(27)}, {K(29), foot - K(27.5f)}, {K(26), foot - K(21)}, {K(23), foot - K(13)}}, C(wing));
  Ellipse(f.canvas, K(10.5f), foot - K(14.5f), K(4.5f), K(6), C(head));
  Ellipse(f.canvas, K(8), foot - K(20.5f), K(4), K(3.6f), C(head));
  Polygon(f.canvas, {{K(5), foot - K(22)}, {K(2.5f), foot - K(19)}, {K(3.5f), foot - K(17.5f)}, {K(5.5f), foot - K(18.5f)}}, C(beak));
}

void Gargoyle(const Scene& s, Figure& f) {
  auto K = [&](float v) { return s.K(v); };
  auto C = [&](int m) { return Figure::Code(m); };
  // A crouching stone beast with bat wings spread behind it, horns and a hooked tail.
  const int stone = f.Add(M(pal::kGrey, 8)), wing = f.Add(M(pal::kGrey, 14));
  const float foot = K(29);
  Polygon(f.canvas, {{K(12), foot - K(13)}, {K(5), foot - K(27)}, {K(11), foot - K(23)}, {K(15.5f), foot - K(29)}, {K(19), foot - K(23)},
                     {K(26), foot - K(27)}, {K(24), foot - K(12)}},
          C(wing));
  Ellipse(f.canvas, K(17), foot - K(9.5f), K(7), K(6.5f), C(stone));
  Ellipse(f.canvas, K(12), foot - K(3), K(3.5f), K(3), C(stone));
  Ellipse(f.canvas, K(21.5f), foot - K(3), K(3.5f), K(3), C(stone));
  Ellipse(f.canvas, K(9.5f), foot - K(15), K(4), K(3.5f), C(stone));
  Polygon(f.canvas, {{K(8), foot - K(17.5f)}, {K(7), foot - K(22)}, {K(10.5f), foot - K(18)}}, C(stone));
  Polygon(f.canvas, {{K(11), foot - K(17.5f)}, {K(12.5f), foot - K(21.5f)}, {K(13), foot - K(16.5f)}}, C(stone));
  Line(f.canvas, K(23.5f), foot - K(5), K(29.5f), foot - K(2), C(stone), std::max(1.f, K(1.6f)));
  Line(f.canvas, K(29.5f), foot - K(2), K(30.5f), foot - K(7), C(stone), std::max(1.f, K(1.6f)));
}

void Mage(const Scene& s, Figure& f) {
  auto K = [&](float v) { return s.K(v); };
  auto C = [&](int m) { return Figure::Code(m); };
  // A robed mage in a pointed hat: a face and a white beard under it, a staff with a glowing head.
  const int robe = f.Add(M(pal::kBlue, 9)), skin = f.Add(M(pal::kSkin, 4)), beard = f.Add(M(pal::kLight, 3));
  const int wood = f.Add(M(pal::kBrown, 9)), orb = f.Add(M(pal::kGold, 4));
  const float foot = K(29);
  Polygon(f.canvas, {{K(11), foot - K(17)}, {K(19.5f), foot - K(17)}, {K(23), foot}, {K(7.5f), foot}}, C(robe));
  Line(f.canvas, K(23.5f), foot, K(23.5f), foot - K(24), C(wood), std::max(1.f, K(1.6f)));
  Rect(f.canvas, K(18.5f), foot - K(16), std::max(1.f, K(4.5f)), K(3), C(robe));
  Ellipse(f.canvas, K(15), foot - K(19.5f), K(3.6f), K(3.4f), C(skin));
  Polygon(f.canvas, {{K(10), foot - K(20.5f)}, {K(16.5f), foot - K(30)}, {K(20.5f), foot - K(20.5f)}}, C(robe));
  Polygon(f.canvas, {{K(11.5f), foot - K(18.5f)}, {K(16.5f), foot - K(18.5f)}, {K(13.5f), foot - K(11)}}, C(beard));
  Ellipse(f.canvas, K(23.5f), foot - K(25.5f), K(2.4f), K(2.4f), C(orb));
}

void Assassin(const Scene& s, Figure& f) {
  auto K = [&](float v) { return s.K(v); };
  auto C = [&](int m) { return Figure::Code(m); };
  // A cloaked killer leaning forward under a peaked hood: a pale face, a red sash, a bright dagger.
  const int cloak = f.Add(M(pal::kGrey, 9)), skin = f.Add(M(pal::kSkin, 5)), sash = f.Add(M(pal::kGold, 12));
  const int steel = f.Add(M(pal::kLight, 4));
  const float foot = K(29);
  Polygon(f.canvas, {{K(11.5f), foot - K(17)}, {K(19.5f), foot - K(16)}, {K(23), foot}, {K(9), foot}}, C(cloak));
  Ellipse(f.canvas, K(15), foot - K(20), K(4.8f), K(4.6f), C(cloak));
  Polygon(f.canvas, {{K(12), foot - K(22)}, {K(18.5f), foot - K(28)}, {K(19.5f), foot - K(19)}}, C(cloak));
  Ellipse(f.canvas, K(12.8f), foot - K(19.5f), K(2.3f), K(2.5f), C(skin));
  Rect(f.canvas, K(9.5f), foot - K(11.5f), K(12.5f), std::max(1.f, K(2)), C(sash));
  Rect(f.canvas, K(5.5f), foot - K(15), K(6), std::max(1.f, K(2.6f)), C(cloak));
  Polygon(f.canvas, {{K(6), foot - K(15.8f)}, {K(2), foot - K(17)}, {K(6), foot - K(12.5f)}}, C(steel));
}

void Fairy(const Scene& s, Figure& f) {
  auto K = [&](float v) { return s.K(v); };
  auto C = [&](int m) { return Figure::Code(m); };
  // A small winged girl hovering: two pairs of pale wings behind her, a green dress, golden hair.
  const int wing = f.Add(M(pal::kBlue, 3)), dress = f.Add(M(pal::kGreen, 7)), skin = f.Add(M(pal::kSkin, 3));
  const int hair = f.Add(M(pal::kGold, 4));
  const float foot = K(28);
  Ellipse(f.canvas, K(20.5f), foot - K(20), K(6.5f), K(7.5f), C(wing));
  Ellipse(f.canvas, K(22.5f), foot - K(10.5f), K(5), K(4.5f), C(wing));
  Polygon(f.canvas, {{K(12.5f), foot - K(15)}, {K(17.5f), foot - K(15)}, {K(20), foot - K(4)}, {K(10), foot - K(4)}}, C(dress));
  Line(f.canvas, K(13.5f), foot - K(4), K(12.5f), foot, C(skin), std::max(1.f, K(1.6f)));
  Line(f.canvas, K(16.5f), foot - K(4), K(18), foot - K(1), C(skin), std::max(1.f, K(1.6f)));
  Line(f.canvas, K(12.5f), foot - K(13.5f), K(7.5f), foot - K(17.5f), C(skin), std::max(1.f, K(1.6f)));
  Ellipse(f.canvas, K(14.5f), foot - K(18.5f), K(3.4f), K(3.4f), C(skin));
  Ellipse(f.canvas, K(15.5f), foot - K(20.5f), K(3.6f), K(2.4f), C(hair));
  Rect(f.canvas, K(17), foot - K(20), std::max(1.f, K(1.8f)), K(5), C(hair));
}

// The random monsters: a stone plinth carrying a glowing orb with a paw print, the level as pips.
void RandomMonster(Scene& s, int level) {
  auto K = [&](float v) { return s.K(v); };
  Figure f(s.pic.w(), s.pic.h());
  const int stone = f.Add(M(pal::kGrey, 10)), orb = f.Add(M(pal::kLight, 14));
  Rect(f.canvas, K(7), K(22), K(18), K(7), Figure::Code(stone));
  Rect(f.canvas, K(5), K(27), K(22), K(2.5f), Figure::Code(stone));
  Ellipse(f.canvas, K(16), K(13), K(9), K(9), Figure::Code(orb));
  ShadeFigure(s, f);
  // The paw: a pad and four toes, light on the dark-red orb; kept as solid dots so that at 16
  // pixels it reads as a paw and never as a figure.
  const Rgb paw = Hex(0xF0E6D8);
  if (s.cell < kCell) {
    Rect(s.pic, 7, 7, 3, 2, paw);
    s.pic.Set(6, 5, paw);
    s.pic.Set(8, 4, paw);
    s.pic.Set(10, 5, paw);
  } else {
    Ellipse(s.pic, 16, 15.5f, 3.5f, 2.8f, paw);
    for (auto [x, y] : {std::pair{10.5f, 11.f}, {14.f, 8.5f}, {18.f, 8.5f}, {21.5f, 11.f}}) Ellipse(s.pic, x, y, 1.6f, 1.8f, paw);
  }
  const Rgb pip = RampColour(M(pal::kGold, 3), 0);
  // At 16 pixels the pips sit in a dark slot across the plinth, or the pale stone swallows them.
  if (s.cell < kCell && level > 0) Rect(s.pic, 8 - level, 12, 2 * level + 1, 2, Hex(0x2A2420));
  for (int i = 0; i < level; ++i) {
    if (s.cell < kCell) {  // two pixels tall on the plinth's face, a dark gap between them
      s.pic.Set(8 - (level - 1) + 2 * i, 12, pip);
      s.pic.Set(8 - (level - 1) + 2 * i, 13, pip);
    } else {
      const float x = 16 + (i - (level - 1) / 2.f) * 4.5f;
      Rect(s.pic, x - 1.5f, 23.5f, 3, 3, pip);
    }
  }
}

}  // namespace

void PaintCreature(Scene& s) {
  const int kind = std::stoi(std::string(s.Name().substr(4)));
  auto K = [&](float v) { return s.K(v); };
  if (kind >= 28 && kind <= 32) return RandomMonster(s, kind - 28);
  Figure f(s.pic.w(), s.pic.h());
  if (kind >= 33) {
    HeroMarker(s, f);
    ShadeFigure(s, f);
    return;
  }
  void (*drawn)(const Scene&, Figure&) = kind == 4    ? Cavalry
                                        : kind == 12 ? Fairy
                                        : kind == 15 ? Mage
                                        : kind == 19 ? Gargoyle
                                        : kind == 20 ? Griffin
                                        : kind == 24 ? Assassin
                                                     : nullptr;
  if (drawn) {
    drawn(s, f);
    ShadeFigure(s, f);
    if (kind == 19) s.pic.Set(static_cast<int>(K(8)), static_cast<int>(K(29) - K(15.5f)), Hex(0xF03020));  // its glowing eye
    return;
  }
  const Look& l = kLooks[kind];
  if (kind == 10) {  // the golem: a hulking figure of pale stone, no pictogram head
    Look golem = l;
    golem.build = Build::Humanoid;
    golem.icon = nullptr;
    golem.main = M(pal::kGrey, 5);
    golem.bands[0] = B(pal::kGrey, 7, 0, 0);
    golem.bands[1] = B(pal::kGrey, 9, 0, 0);
    golem.bulk = 1.5f;
    Humanoid(s, f, golem);
    ShadeFigure(s, f);
    return;
  }
  switch (l.build) {
    case Build::Humanoid: Humanoid(s, f, l); break;
    case Build::Beast: Beast(s, f, l); break;
    case Build::Icon: {
      const int main = f.Add(l.main);
      if (!f.Icon(s, l.icon, K(2), K(2), K(28), K(27), main, datagen::Fit::Bottom))
        Ellipse(f.canvas, K(16), K(17), K(10), K(11), Figure::Code(main));
      for (int i = 0; i < l.bandCount; ++i) f.Band(main, f.Add(l.bands[i].mat), l.bands[i].lo, l.bands[i].hi);
      break;
    }
  }
  ShadeFigure(s, f);
  if (kind == 11) {  // the cyclops' one eye
    int top = s.pic.h(), ex = 0;
    for (int y = 0; y < s.pic.h() && top == s.pic.h(); ++y)
      for (int x = 0; x < s.pic.w(); ++x)
        if (f.At(x, y)) {
          top = y;
          ex = x;
        }
    const int ey = top + static_cast<int>(K(3));
    s.pic.Set(ex, ey, Hex(0xFFFFFF));
    if (s.cell >= kCell) s.pic.Set(ex + 1, ey, Hex(0x202020));
  }
}

}  // namespace map_art
