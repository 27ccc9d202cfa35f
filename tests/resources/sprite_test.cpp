#include "base/res/icon.h"
#include "res_fixture.h"

namespace {

using archive::IcnMode;
using archive::IndexedImage;
using archive::Sprite;

class SpriteTest : public ResFixture {
 protected:
  // Loads a set made of `sprites` under "s.icn".
  Icon* Load(const std::vector<Sprite>& sprites, IcnMode mode, int transparent = 0) {
    archive::Writer w;
    w.Add("s.icn", archive::EncodeIcn(sprites, transparent, mode));
    Open(w);
    return resources->GetIcon("s.icn");
  }
  // Columns of row `y` of the frame buffer that differ from the background 0.
  std::vector<int> Inked(int y, int from = 0, int to = 40) const {
    std::vector<int> cols;
    for (int x = from; x < to; ++x)
      if (Px(x, y)) cols.push_back(x);
    return cols;
  }
};

TEST_F(SpriteTest, PixelModeRoundTripKeepsPixelsAndLeavesTransparencyAlone) {
  // 7 x 4 with transparent holes, a run longer than a row's half and an empty last row.
  IndexedImage img{7, 4, {0, 11, 12, 13, 0, 0, 14,  //
                          15, 16, 17, 18, 19, 20, 21,  //
                          0, 0, 0, 22, 0, 0, 0,        //
                          0, 0, 0, 0, 0, 0, 0}};
  Icon* icon = Load({{2, 3, img}, {0, 0, Solid(1, 1, 99)}}, IcnMode::Pixels);
  ASSERT_EQ(icon->Count(), 2);
  EXPECT_EQ(icon->Record(0).width, 7);
  EXPECT_EQ(icon->Record(0).x, 2);
  std::fill(screen->pixels, screen->pixels + 640 * 480, uint8_t{5});
  DrawIcon(icon, 100, 50, 0, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x) {
      uint8_t want = img.At(x, y) ? img.At(x, y) : 5;
      EXPECT_EQ(Px(102 + x, 53 + y), want) << x << "," << y;
    }
  EXPECT_EQ(Px(101, 53), 5);
  EXPECT_EQ(Px(109, 54), 5);

  // BlitIcon draws the same into any picture.
  Bitmap target(0, 10, 8);
  std::fill(target.pixels, target.pixels + 80, uint8_t{5});
  BlitIcon(icon, &target, 1, 1, 0);
  EXPECT_EQ(target.pixels[4 * 10 + 3], 5);
  EXPECT_EQ(target.pixels[5 * 10 + 3], 15);
  EXPECT_EQ(target.pixels[5 * 10 + 9], 21);
  resources->Release(icon);
}

TEST_F(SpriteTest, ColourModePaintsThePhysicalIndexOfTheColour) {
  IndexedImage img{3, 2, {1, 0, 1, 0, 1, 0}};
  Icon* icon = Load({{0, 0, img}}, IcnMode::Colour);
  DrawIconInColour(icon, 10, 10, 0, 64, false);
  EXPECT_EQ(Px(10, 10), ColourMap[64]);
  EXPECT_EQ(Px(11, 10), 0);
  EXPECT_EQ(Px(12, 10), ColourMap[64]);
  EXPECT_EQ(Px(11, 11), ColourMap[64]);
  resources->Release(icon);
}

TEST_F(SpriteTest, PlacementAndTheEdgeRules) {
  struct Case {
    const char* what;
    int16_t xOffset;
    int x;
    bool mirrored;
    bool colour;
    std::vector<int> columns;  // inked columns of row 0
  } cases[] = {
      {"offset -3 at x 1 moves to column 0 whole", -3, 1, false, false, {0, 1, 2, 3, 4}},
      {"plain", 0, 10, false, false, {10, 11, 12, 13, 14}},
      {"mirrored about x", 0, 10, true, false, {6, 7, 8, 9, 10}},
      {"mirrored with an offset", 2, 10, true, false, {4, 5, 6, 7, 8}},
      {"mirrored to column 0, pixels", 0, 4, true, false, {0, 1, 2, 3, 4}},
      {"mirrored to column 0, colour", 0, 4, true, true, {}},
      {"mirrored one short of column 0, colour", 0, 5, true, true, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    std::fill(screen->pixels, screen->pixels + 640 * 480, uint8_t{0});
    Icon* icon = Load({{c.xOffset, 0, Solid(5, 1, 7)}}, c.colour ? IcnMode::Colour : IcnMode::Pixels);
    if (c.colour) DrawIconInColour(icon, static_cast<int16_t>(c.x), 0, 0, 200, c.mirrored);
    else DrawIcon(icon, static_cast<int16_t>(c.x), 0, 0, c.mirrored);
    EXPECT_EQ(Inked(0), c.columns) << c.what;
    resources->Release(icon);
  }
}

TEST_F(SpriteTest, ASpriteThatWouldLeaveTheTargetIsNotDrawn) {
  Icon* icon = Load({{0, 0, Solid(5, 3, 7)}}, IcnMode::Pixels);
  DrawIcon(icon, 635, 477, 0, false);  // ends exactly at the right and bottom edges
  EXPECT_EQ(Px(639, 479), 7);
  EXPECT_EQ(Px(635, 477), 7);
  std::fill(screen->pixels, screen->pixels + 640 * 480, uint8_t{0});
  DrawIcon(icon, 636, 0, 0, false);
  DrawIcon(icon, 0, 478, 0, false);
  DrawIcon(icon, 0, 0, 1, false);   // index beyond the set
  DrawIcon(icon, 0, 0, -1, false);
  DrawIcon(icon, 640, 0, 0, true);  // mirrored, right edge past the last column
  EXPECT_EQ(std::count(screen->pixels, screen->pixels + 640 * 480, 7), 0);
  resources->Release(icon);
}

TEST_F(SpriteTest, HandWrittenStreams) {
  // 1 x 1 pixel-mode and colour-mode forms; skips leave pixels alone; 0x00 before 0x80 ends cleanly.
  auto set = [](archive::Bytes stream, uint16_t w, uint16_t h) {
    archive::Bytes b = {1, 0, uint8_t(12 + stream.size()), 0, 0, 0};
    for (uint8_t v : {0, 0, 0, 0, int(w), 0, int(h), 0, 12, 0, 0, 0}) b.push_back(v);
    for (uint8_t v : stream) b.push_back(v);
    return b;
  };
  archive::Writer w;
  w.Add("p.icn", set({0x01, 42, 0x80}, 1, 1));
  w.Add("c.icn", set({0x01, 0x80}, 1, 1));
  w.Add("k.icn", set({0x82, 0x01, 9, 0x00, 0x80}, 3, 1));
  Open(w);
  Icon* p = resources->GetIcon("p.icn");
  Icon* c = resources->GetIcon("c.icn");
  Icon* k = resources->GetIcon("k.icn");
  screen->pixels[20] = 3;
  screen->pixels[21] = 4;
  DrawIcon(p, 0, 0, 0, false);
  DrawIconInColour(c, 1, 0, 0, 255, false);
  DrawIcon(k, 20, 0, 0, false);
  EXPECT_EQ(Px(0, 0), 42);
  EXPECT_EQ(Px(1, 0), 245);
  EXPECT_EQ(Px(20, 0), 3);
  EXPECT_EQ(Px(21, 0), 4);
  EXPECT_EQ(Px(22, 0), 9);
  for (Icon* i : {p, c, k}) resources->Release(i);
}

TEST_F(SpriteTest, AStreamDrawnInTheWrongModeEndsTheProgramNamingTheSet) {
  // Colour-mode runs read as pixel runs would take the codes after them as pixels and run past.
  Icon* icon = Load({{0, 0, Solid(4, 2, 1)}}, IcnMode::Colour);
  std::string m = FatalMessage([&] { DrawIcon(icon, 0, 0, 0, false); });
  EXPECT_NE(m.find("sprite 0 of the sprite set \"s.icn\""), std::string::npos) << m;
  EXPECT_EQ(std::count(screen->pixels, screen->pixels + 640 * 480, 0), 640 * 480);
}

}  // namespace

namespace {

// The stream read pixel by pixel as the format describes it, for comparing with the drawing.
void DrawByTheRules(const Icon& icon, int index, uint8_t* frame, int x, int y, bool mirrored, int colour) {
  const SpriteRecord rec = icon.Record(index);
  const int top = std::max(0, y + rec.y);
  int start = mirrored ? x - rec.x : x + rec.x;
  start = std::max(0, start);
  if (top + rec.height > 480) return;
  if (!mirrored && start + rec.width > 640) return;
  if (mirrored && (start - rec.width + (colour >= 0 ? 0 : 1) < 0 || start > 639)) return;
  const uint8_t* s = icon.data.data() + rec.offset;
  int row = top, col = 0;
  for (;;) {
    const uint8_t c = *s++;
    if (c == 0x80) return;
    if (c == 0x00) {
      ++row, col = 0;
    } else if (c > 0x80) {
      col += c & 0x7F;
    } else {
      for (int i = 0; i < c; ++i, ++col) {
        const uint8_t v = colour >= 0 ? ColourMap[colour] : *s++;
        frame[row * 640 + (mirrored ? start - col : start + col)] = v;
      }
    }
  }
}

// Sprites of many widths (runs of every length class up to the longest code, 127, and longer rows
// split into several runs), with holes, tall ones with long empty stretches, drawn plain and
// mirrored, in both modes, at the left edge (where a negative offset moves them whole), the right
// edge and in between: the whole frame must match the pixel-by-pixel reading.
TEST_F(SpriteTest, TheDrawingMatchesTheStreamReadPixelByPixel) {
  struct Shape {
    int w, h;
    int16_t xOffset, yOffset;
  };
  const Shape shapes[] = {{1, 1, 0, 0},   {2, 3, 0, 0},   {3, 2, -2, 1}, {7, 5, 1, -3},  {8, 4, 0, 0},
                          {15, 6, 3, 0},  {16, 3, 0, 2},  {17, 9, -5, 0}, {31, 4, 0, 0}, {32, 32, 0, 0},
                          {33, 7, 2, 2},  {64, 5, 0, 0},  {127, 3, 0, 0}, {130, 4, -1, 0}, {200, 3, 0, 0},
                          {5, 300, 0, 0}};
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (const Shape& sh : shapes)
    for (int pattern = 0; pattern < 3; ++pattern) {
      IndexedImage img{sh.w, sh.h, std::vector<uint8_t>(static_cast<size_t>(sh.w) * sh.h, 0)};
      for (int y = 0; y < sh.h; ++y) {
        // Pattern 0 solid, 1 runs and holes of random lengths, 2 ink only on the first and last rows.
        int x = 0;
        bool ink = next() % 2;
        while (x < sh.w) {
          const int len = pattern == 0 ? sh.w : static_cast<int>(next() % 40) + 1;
          for (int i = 0; i < len && x < sh.w; ++i, ++x) {
            const bool on = pattern == 0 || (pattern == 1 ? ink : (y == 0 || y == sh.h - 1));
            if (on) img.px[y * sh.w + x] = static_cast<uint8_t>(next() % 250 + 1);
          }
          ink = !ink;
        }
      }
      for (IcnMode mode : {IcnMode::Pixels, IcnMode::Colour}) {
        Icon* icon = Load({{sh.xOffset, sh.yOffset, img}}, mode);
        const int colour = mode == IcnMode::Colour ? 77 : -1;
        for (bool mirrored : {false, true})
          for (int x : {0, 1, 3, 200, 639 - sh.w, 639})
            for (int y : {0, 2, 479 - sh.h}) {
              std::vector<uint8_t> want(640 * 480);
              for (size_t i = 0; i < want.size(); ++i) want[i] = static_cast<uint8_t>(i * 29 + 3);
              std::copy(want.begin(), want.end(), screen->pixels);
              DrawByTheRules(*icon, 0, want.data(), x, y, mirrored, colour);
              if (colour >= 0) DrawIconInColour(icon, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, colour, mirrored);
              else DrawIcon(icon, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, mirrored);
              ASSERT_TRUE(std::equal(want.begin(), want.end(), screen->pixels))
                  << sh.w << " x " << sh.h << " pattern " << pattern << (colour >= 0 ? " colour" : " pixels")
                  << (mirrored ? " mirrored" : "") << " at " << x << "," << y;
            }
        resources->Release(icon);
      }
    }
}

}  // namespace
