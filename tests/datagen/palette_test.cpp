// The editor's palette as the program will show it: placed on the physical palette by the
// program's own remapping, darkened by its own shading table.
#include <gtest/gtest.h>

#include <array>

#include "base/frame_buffer.h"
#include "base/res/palette.h"
#include "palette.h"

namespace {

namespace pal = datagen::pal;

struct Shown {
  std::array<uint8_t, 768> rgb;
  Shown() {
    rgb = pal::StoredPalette();
    RemapPalette(rgb.data());
  }
  int Luma(int p) const { return 30 * rgb[3 * p] + 59 * rgb[3 * p + 1] + 11 * rgb[3 * p + 2]; }
  int R(int p) const { return rgb[3 * p]; }
  int G(int p) const { return rgb[3 * p + 1]; }
  int B(int p) const { return rgb[3 * p + 2]; }
};

TEST(EditorPalette, ShadingAlwaysDarkensAFixedColour) {
  const Shown s;
  for (int p = 11; p <= 213; ++p) {
    const int d = ShadeTable[p];
    EXPECT_LE(s.Luma(d), s.Luma(p)) << "physical " << p << " shades to " << d;
    // Shading must visibly darken, except at the dark end of a ramp where it stays put.
    if (d != p) {
      EXPECT_LT(s.Luma(d), s.Luma(p) * 95 / 100) << "physical " << p;
    }
  }
}

TEST(EditorPalette, NamedRampsRunFromLightToDarkAndCoverThePicture) {
  const Shown s;
  const pal::Ramp fixed[] = {pal::kLight, pal::kBrown, pal::kBlue, pal::kGreen, pal::kSand,
                             pal::kGrey,  pal::kOlive, pal::kGold, pal::kSkin};
  int covered = 0;
  for (const pal::Ramp r : fixed) {
    covered += r.Size();
    for (int p = r.first; p < r.last; ++p) EXPECT_GT(s.Luma(p), s.Luma(p + 1)) << "physical " << p;
  }
  EXPECT_EQ(covered, 213 - 11 + 1);  // every fixed colour of the picture belongs to one ramp
}

TEST(EditorPalette, ColoursTheProgramAsksForByNumberLookTheirPart) {
  const Shown s;
  auto phys = [](int logical) { return ColourMap[logical]; };
  EXPECT_EQ(s.Luma(phys(0)), 0);             // the black field
  EXPECT_EQ(s.Luma(phys(1)), 100 * 63);      // white text
  EXPECT_GT(s.Luma(phys(192)), 100 * 40);    // ruler digits are bright
  EXPECT_GT(s.Luma(phys(118)), 100 * 45);    // the terrain selection frame is bright
  EXPECT_GT(s.Luma(180), 100 * 45);          // the dragged rectangle (physical)
  EXPECT_GT(s.Luma(phys(190)), 100 * 45);    // the radar's view marker
  EXPECT_NE(phys(101), phys(199));           // the two placement outlines differ

  // Radar: water, grass, snow, swamp, lava, desert, dirt and the +3 variants of peaks and trees.
  const int water = phys(82), grass = phys(99), snow = phys(7), swamp = phys(180),
            lava = phys(26), desert = phys(123), dirt = phys(55);
  EXPECT_GT(s.B(water), s.R(water) + 10);
  EXPECT_GT(s.G(grass), s.R(grass) + 10);
  EXPECT_GT(s.G(grass), s.B(grass) + 10);
  EXPECT_GT(s.Luma(snow), 100 * 50);
  EXPECT_GT(s.R(lava), s.G(lava) + 15);
  EXPECT_GT(s.R(desert), s.B(desert) + 15);
  EXPECT_GT(s.R(dirt), s.B(dirt));
  EXPECT_LT(s.Luma(swamp), s.Luma(grass));
  for (int terrain : {82, 99, 7, 180, 26, 123, 55})
    EXPECT_LT(s.Luma(phys(terrain + 3)), s.Luma(phys(terrain))) << "radar colour " << terrain;
  for (int other : {4, 10})  // towns and mines stand out from every terrain
    for (int terrain : {82, 99, 180, 26, 123, 55}) EXPECT_NE(phys(other), phys(terrain));
}

TEST(EditorPalette, StoredComponentsAreSixBitAndBothPalettesAgree) {
  const auto stored = pal::StoredPalette();
  for (int i = 0; i < 768; ++i) ASSERT_LE(stored[i], 63) << "byte " << i;
  // The 8-bit colours used for the sheets and the icon tinting are the stored ones scaled up.
  for (int n = 0; n < 256; ++n) {
    const datagen::Rgb c = pal::ColourOf(ColourMap[n]);
    EXPECT_EQ(c.r, (stored[3 * n] * 255 + 31) / 63) << "logical " << n;
  }
}

}  // namespace
