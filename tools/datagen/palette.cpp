#include "palette.h"

#include <cmath>
#include <initializer_list>

namespace datagen::pal {
namespace {

// A colour at a position of its ramp; positions between stops are interpolated.
struct Stop {
  int pos;
  Rgb c;
};

using Table = std::array<Rgb, 256>;

void Paint(Table& t, Ramp r, std::initializer_list<Stop> stops) {
  for (int i = 0; i < r.Size(); ++i) {
    const Stop* s = stops.begin();
    while (s + 1 != stops.end() && (s + 1)->pos <= i) ++s;
    const Stop& a = *s;
    const Stop& b = (s + 1 != stops.end()) ? *(s + 1) : *s;
    double f = (b.pos == a.pos) ? 0.0 : double(i - a.pos) / double(b.pos - a.pos);
    if (f < 0) f = 0;
    if (f > 1) f = 1;
    auto mix = [f](uint8_t x, uint8_t y) {
      return static_cast<uint8_t>(std::lround(x + (y - x) * f));
    };
    t[r.first + i] = {mix(a.c.r, b.c.r), mix(a.c.g, b.c.g), mix(a.c.b, b.c.b)};
  }
}

// Loops for the cycling groups are listed colour by colour.
void List(Table& t, Ramp r, std::initializer_list<Rgb> colours) {
  int i = r.first;
  for (Rgb c : colours) t[i++] = c;
}

// The design in 8-bit RGB, before it is reduced to the stored 6-bit components.
Table Design() {
  Table t{};
  // Radar reads 13 as towns, 15 as snow, 17 as mines and snowy peaks, 28 as lava, 30 as lava peaks.
  Paint(t, kLight, {{0, {255, 255, 255}},
                    {2, {238, 238, 232}},
                    {4, {214, 226, 240}},
                    {6, {184, 188, 196}},
                    {8, {164, 152, 148}},
                    {11, {160, 112, 96}},
                    {14, {158, 66, 46}},
                    {17, {132, 34, 24}},
                    {20, {48, 10, 8}}});
  // Dirt on the radar is 48 (position 16), its mountains 50.
  Paint(t, kBrown, {{0, {240, 220, 178}},
                    {5, {206, 166, 110}},
                    {10, {166, 118, 68}},
                    {16, {118, 80, 44}},
                    {21, {44, 28, 14}}});
  // Water on the radar is 72 (position 18).
  Paint(t, kBlue, {{0, {214, 238, 252}},
                   {6, {124, 186, 234}},
                   {12, {60, 124, 204}},
                   {18, {30, 74, 156}},
                   {23, {8, 18, 52}}});
  // Grass on the radar is 89 (position 11); 91 outlines the passable part of a placed object.
  Paint(t, kGreen, {{0, {222, 246, 164}},
                    {5, {154, 212, 92}},
                    {11, {78, 152, 50}},
                    {13, {58, 128, 44}},
                    {17, {34, 94, 34}},
                    {23, {8, 30, 12}}});
  // 108 frames the chosen terrain and must be bright; desert on the radar is 113.
  Paint(t, kSand, {{0, {255, 248, 208}},
                   {6, {250, 222, 124}},
                   {11, {224, 190, 112}},
                   {17, {172, 130, 68}},
                   {23, {72, 50, 22}}});
  Paint(t, kGrey, {{0, {236, 236, 240}},
                   {8, {168, 170, 178}},
                   {16, {92, 94, 102}},
                   {21, {40, 40, 46}},
                   {23, {18, 18, 22}}});
  // Swamp on the radar is 170 (position 20).
  Paint(t, kOlive, {{0, {216, 222, 172}},
                    {8, {152, 162, 102}},
                    {14, {104, 116, 66}},
                    {20, {60, 74, 46}},
                    {23, {30, 40, 26}}});
  // 180 is the radar's view marker and the dragged rectangle, 182 the ruler digits, 189 the outline
  // of the part of a placed object that blocks movement.
  Paint(t, kGold, {{0, {255, 250, 196}},
                   {6, {255, 222, 72}},
                   {8, {244, 196, 52}},
                   {12, {232, 150, 32}},
                   {15, {220, 100, 26}},
                   {19, {160, 56, 22}},
                   {23, {62, 20, 10}}});
  Paint(t, kSkin, {{0, {255, 230, 208}},
                   {5, {234, 178, 142}},
                   {10, {178, 112, 80}},
                   {15, {78, 42, 30}}});
  List(t, kLavaCycle, {{255, 236, 120}, {255, 198, 60}, {250, 148, 32}, {234, 94, 22},
                       {196, 52, 16}, {234, 94, 22}, {250, 148, 32}, {255, 198, 60}});
  List(t, kGlowCycle, {{252, 220, 92}, {246, 206, 76}, {238, 190, 62}, {230, 174, 52},
                       {224, 162, 46}, {230, 174, 52}, {238, 190, 62}, {246, 206, 76}});
  List(t, kWaterCycle, {{40, 96, 180}, {44, 104, 188}, {56, 120, 200}, {84, 148, 216},
                        {132, 188, 236}, {84, 148, 216}, {56, 120, 200}, {44, 104, 188},
                        {40, 96, 180}, {36, 88, 170}, {36, 88, 170}});
  List(t, kMagicCycle, {{224, 186, 255}, {184, 126, 246}, {142, 82, 222}, {112, 60, 190},
                        {162, 102, 236}});
  return t;
}

uint8_t SixBit(uint8_t v) { return static_cast<uint8_t>((v * 63 + 127) / 255); }
uint8_t EightBit(uint8_t v) { return static_cast<uint8_t>((v * 255 + 31) / 63); }

long Distance(Rgb a, Rgb b) {
  long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

}  // namespace

const std::array<Rgb, 256>& PhysicalColours() {
  static const Table shown = [] {
    Table t = Design();
    for (Rgb& c : t) c = {EightBit(SixBit(c.r)), EightBit(SixBit(c.g)), EightBit(SixBit(c.b))};
    return t;
  }();
  return shown;
}

std::array<uint8_t, 768> StoredPalette() {
  const Table t = Design();
  std::array<uint8_t, 768> out{};
  for (int n = 0; n < 256; ++n) {
    const Rgb c = t[ColourMap(n)];
    out[3 * n] = SixBit(c.r);
    out[3 * n + 1] = SixBit(c.g);
    out[3 * n + 2] = SixBit(c.b);
  }
  return out;
}

uint8_t Nearest(Rgb c, Ramp within) {
  const Table& t = PhysicalColours();
  uint8_t best = within.first;
  long bestD = -1;
  for (int p = within.first; p <= within.last; ++p) {
    long d = Distance(c, t[p]);
    if (bestD < 0 || d < bestD) bestD = d, best = static_cast<uint8_t>(p);
  }
  return best;
}

uint8_t Nearest(Rgb c) { return Nearest(c, Ramp{10, 213}); }

}  // namespace datagen::pal
