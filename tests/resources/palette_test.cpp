/*
 * Tests the path of a palette from its 768 stored 6-bit bytes through the working palette to the
 * colours the host is given, and then raw screen dumps and bitmaps. The fake backend records each
 * palette shown, so the fade tests count the steps and look at single entries of them. Expected
 * colours rest on a ramp that must be set again before each fade, since that also empties the
 * record.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/res/bitmap.h"
#include "res_fixture.h"

namespace {

class PaletteTest : public ResFixture {
 protected:
  // The working palette set to a ramp, shown colours recorded from here on.
  void SetRampPalette() {
    uint8_t block[768];
    // Entry n has red 3n % 64: entry 10 has 30 and entry 21 the full 63, the two that the fade
    // tests follow.
    for (int i = 0; i < 768; ++i) block[i] = static_cast<uint8_t>(i % 64);
    SetWorkingPalette(block, false);
    backend.palettes.clear();
  }
  // Component red of physical entry `i` of a shown palette, back in 6 bits.
  static int Red(const std::vector<platform::Rgb>& shown, int i) { return shown[i].r / 4; }
};

TEST_F(PaletteTest, RemapPlacesLogicalEntriesOnPhysicalOnes) {
  uint8_t block[768];
  for (int n = 0; n < 256; ++n) block[n * 3] = block[n * 3 + 1] = block[n * 3 + 2] = uint8_t(n % 64);
  block[2 * 3] = 2;
  block[3 * 3] = 3;
  RemapPalette(block);
  // Logical 64 lands on physical 54 and logical 255 on 245, both ten lower. The ten entries at
  // each end are the host's and come out black.
  EXPECT_EQ(block[54 * 3], 64 % 64);
  EXPECT_EQ(block[12 * 3], 3);  // logical 2 and 3 share physical 12; the later one wins
  for (int p : {0, 9, 246, 255}) EXPECT_EQ(block[p * 3 + 1], 0) << p;
  EXPECT_EQ(block[245 * 3], 255 % 64);
}

TEST_F(PaletteTest, SetWorkingPaletteFillsTheCyclingStoreAndShowsOnRequest) {
  uint8_t block[768];
  for (int i = 0; i < 768; ++i) block[i] = static_cast<uint8_t>(i % 61);
  SetWorkingPalette(block, false);
  EXPECT_TRUE(backend.palettes.empty());
  // 96 bytes are the 32 entries 214..245, the last ones before the host's upper ten.
  EXPECT_EQ(0, std::memcmp(gCycleColours, block + 214 * 3, 96));
  SetWorkingPalette(block, true);
  ASSERT_EQ(backend.palettes.size(), 1u);
  const auto& shown = backend.palettes[0];
  // Byte 31 is the green of entry 10 (10 * 3 + 1). Shown components are the 6-bit ones times 4.
  EXPECT_EQ(shown[10].g, block[31] * 4);
  EXPECT_EQ(shown[245].b, block[245 * 3 + 2] * 4);
  // The host keeps its own colours at both ends.
  EXPECT_EQ(shown[7].r, display::HostColour(7).r);
  EXPECT_EQ(shown[255].r, 255);
}

TEST_F(PaletteTest, FadeOutStepCounts) {
  struct Case {
    int step, backEnd;
    // The counts equal 63 / step rounded up, plus one: step 8 gives 8 + 1 = 9, and step 1 gives 63
    // + 1 = 64. Step 128 doubles to 256 and still shows two palettes.
    size_t shown;
  } cases[] = {
      {8, display::kFullScreen, 9},
      {8, display::kWindow, 5},  // the step doubles to 16 in a window
      {1, display::kFullScreen, 64},
      {128, display::kWindow, 2},
  };
  for (const Case& c : cases) {
    SetRampPalette();
    display::Get().backEnd = c.backEnd;
    FadeOut(c.step);
    ASSERT_EQ(backend.palettes.size(), c.shown) << c.step << " " << c.backEnd;
    for (int i = 10; i <= 245; ++i) EXPECT_EQ(Red(backend.palettes.back(), i), 0) << i;
    // Byte 63 is the red of entry 21, which was just shown as 0.
    EXPECT_EQ(WorkingPalette()->data[63], 63) << "a fade leaves the working palette alone";
  }
  SetRampPalette();
  display::Get().backEnd = display::kFullScreen;
  FadeOut(8);
  EXPECT_EQ(Red(backend.palettes[0], 21), 63 - 8);  // entry 21 red is 63
  EXPECT_EQ(Red(backend.palettes[0], 10), 30 - 8);
}

TEST_F(PaletteTest, FadeInEndsOnTheExactWorkingPalette) {
  SetRampPalette();
  display::Get().backEnd = display::kFullScreen;
  FadeIn(7);
  // d = 0, 7, ... 56, then the exact palette at 63.
  ASSERT_EQ(backend.palettes.size(), 10u);
  EXPECT_EQ(Red(backend.palettes[0], 21), 0);     // 63 - 63
  EXPECT_EQ(Red(backend.palettes[8], 21), 56);    // 63 - (63 - 56)
  EXPECT_EQ(Red(backend.palettes[8], 10), 23);    // 30 - 7
  EXPECT_EQ(Red(backend.palettes[1], 10), 0);     // max(0, 30 - 56)
  EXPECT_EQ(Red(backend.palettes[9], 10), 30);

  // The back end is still full screen from above, because SetRampPalette does not touch it, so the
  // step of 9 is not doubled.
  SetRampPalette();
  FadeIn(9);  // 0, 9, ... 63 reaches the end itself: no extra step
  EXPECT_EQ(backend.palettes.size(), 8u);
  EXPECT_EQ(Red(backend.palettes.back(), 10), 30);

  SetRampPalette();
  display::Get().backEnd = display::kWindow;
  FadeIn(0);  // a step below 1 still ends (as 1, doubled in a window)
  // 0, 2, ... 62 makes 32 palettes, and the exact one after them is the 33rd.
  EXPECT_EQ(backend.palettes.size(), 33u);
}

TEST_F(PaletteTest, WriteRawIsTheStoredPaletteThenThePixels) {
  std::array<uint8_t, 768> combat{};
  for (int i = 0; i < 768; ++i) combat[i] = static_cast<uint8_t>((i * 7) % 64);
  archive::Writer w;
  // WriteRaw takes its palette from this archive entry, not from the working palette, so the
  // archive must be open before the call.
  w.Add("combat.pal", archive::EncodePalette(combat));
  Open(w);
  for (int i = 0; i < 640 * 480; ++i) screen->pixels[i] = static_cast<uint8_t>(i * 13);
  std::string path = testing::TempDir() + "shot_test.raw";
  ASSERT_TRUE(WriteRaw(gFrameBuffer, path.c_str()));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 768u + 307200u);
  EXPECT_TRUE(std::equal(combat.begin(), combat.end(), bytes.begin()));
  EXPECT_TRUE(std::equal(screen->pixels, screen->pixels + 307200, bytes.begin() + 768));
  EXPECT_EQ(resources->cache, nullptr) << "the palette is released again";
  std::remove(path.c_str());

  // The folder does not exist, so the write fails: the caller learns it from the result alone, and
  // no message box appears.
  EXPECT_FALSE(WriteRaw(gFrameBuffer, (testing::TempDir() + "no/such/folder/shot.raw").c_str()));  // silent
  EXPECT_TRUE(backend.boxes.empty());
}

TEST_F(PaletteTest, BitmapsFromTheArchiveAndInMemory) {
  archive::IndexedImage img{3, 2, {1, 2, 3, 4, 5, 6}};
  archive::Writer w;
  w.Add("b.bmp", archive::EncodeBitmap(img, 0x1234));
  Open(w);
  Bitmap* b = resources->GetBitmap("b.bmp");
  EXPECT_EQ(b->tag, 0x1234);
  EXPECT_EQ(b->refCount, 1);
  DrawBitmap(b, 100, 200);
  EXPECT_EQ(Px(100, 200), 1);
  EXPECT_EQ(Px(102, 201), 6);

  // A bitmap made in memory carries a reference count of -1 and id 0, unlike one from the archive,
  // which starts at 1.
  Bitmap saved(0, 3, 2);
  EXPECT_EQ(saved.refCount, -1);
  EXPECT_EQ(saved.id, 0);
  GrabScreen(&saved, 100, 200);
  EXPECT_EQ(0, std::memcmp(saved.pixels, img.px.data(), 6));
  Bitmap part(0, 2, 1);
  // Column 1 of row 1 in a picture 3 wide is pixel 1 * 3 + 1 = 4, whose value is 5.
  GrabFrom(&part, &saved, 1, 1);
  EXPECT_EQ(part.pixels[0], 5);
  EXPECT_EQ(part.pixels[1], 6);
  resources->Release(&saved);  // made in memory: never released, still usable
  EXPECT_EQ(saved.pixels[5], 6);
  resources->Release(b);
}

}  // namespace
