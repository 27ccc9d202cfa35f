// The map art in the built archive: ground tiles that join without seams whatever variants and
// mirrorings the terrain repair picks, object pieces that show something, animations that move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/res/bitmap.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/res/tileset.h"
#include "model/catalogue/catalogue.h"
#include "model/catalogue/sprite_needs.h"
#include "image.h"
#include "palette.h"
#include "support/headless_harness.h"

namespace {

class MapArtTest : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(REDEDIT_TEST_ARCHIVE)) << "the data archive is not built";
    resources_ = std::make_unique<ResMgr>();
    ASSERT_EQ(resources_->OpenArchive(REDEDIT_TEST_ARCHIVE), 0);
  }
  void TearDown() override {
    resources_.reset();
    HeadlessTest::TearDown();
  }

  // The sprite drawn alone at the top-left of a clear cell-sized picture.
  std::vector<uint8_t> Draw(Icon* icon, int index, int cell) {
    Bitmap target(0, static_cast<uint16_t>(cell), static_cast<uint16_t>(cell));
    std::fill(target.pixels, target.pixels + cell * cell, uint8_t{0});
    BlitIcon(icon, &target, 0, 0, index);
    return std::vector<uint8_t>(target.pixels, target.pixels + cell * cell);
  }

  std::unique_ptr<ResMgr> resources_;
};

// A map of terrain numbers with the ground tile shapes the terrain repair gives each cell: shape
// 0..4 and the two mirroring bits, from the four direct neighbours and then the diagonals.
struct Layout {
  int w, h;
  std::vector<int> terrain;
  int T(int x, int y) const { return terrain[y * w + x]; }
  // Outside the map counts as not differing.
  bool Differs(int x, int y, int c) const { return x >= 0 && y >= 0 && x < w && y < h && T(x, y) != c; }
  void Shape(int x, int y, int* shape, int* flip) const {
    const int c = T(x, y);
    *shape = 0;
    *flip = 0;
    if (c == 6) return;  // dirt never gets edges
    bool u = Differs(x, y - 1, c), d = Differs(x, y + 1, c), r = Differs(x + 1, y, c), l = Differs(x - 1, y, c);
    if (u && l) *shape = 2, *flip = 2;
    else if (u && r) *shape = 2;
    else if (u) *shape = 1;
    else if (d && l) *shape = 2, *flip = 3;
    else if (d && r) *shape = 2, *flip = 1;
    else if (d) *shape = 1, *flip = 1;
    else if (l) *shape = 3, *flip = 2;
    else if (r) *shape = 3;
    else if (Differs(x - 1, y - 1, c)) *shape = 4, *flip = 2;
    else if (Differs(x + 1, y + 1, c)) *shape = 4, *flip = 1;
    else if (Differs(x + 1, y - 1, c)) *shape = 4;
    else if (Differs(x - 1, y + 1, c)) *shape = 4, *flip = 3;
  }
};

// Pixel (i, j) of a tile drawn with the mirroring bits (bit 0 top to bottom, bit 1 left to right).
uint8_t TilePixel(const Tileset* t, int tile, int flip, int i, int j) {
  const int n = t->width;
  if (flip & 2) i = n - 1 - i;
  if (flip & 1) j = n - 1 - j;
  return t->pixels[(static_cast<size_t>(tile) * n + j) * n + i];
}

TEST_F(MapArtTest, CellsOfOneTerrainJoinWithoutSeamsInEveryVariantAndMirroring) {
  // Two blocks of one terrain on another, with a notch so inner corners occur on both sides: every
  // shape and mirroring appears. Where two cells of the same terrain meet, the facing lines of
  // pixels must be equal, for any variants the editor picks.
  std::mt19937 rng(7);
  for (const char* name : {"ground32.til", "ground16.til"}) {
    Tileset* tiles = resources_->GetTileset(name);
    const int n = tiles->width;
    for (int outer = 0; outer < 7; ++outer)
      for (int inner = 0; inner < 7; ++inner) {
        if (inner == outer) continue;
        Layout m{12, 10, std::vector<int>(120, outer)};
        for (int y = 2; y < 8; ++y)
          for (int x = 2; x < 10; ++x)
            if (!(x >= 6 && y < 4)) m.terrain[y * 12 + x] = inner;
        std::vector<int> tile(120), flip(120);
        for (int y = 0; y < m.h; ++y)
          for (int x = 0; x < m.w; ++x) {
            int shape, f;
            m.Shape(x, y, &shape, &f);
            tile[y * m.w + x] = m.T(x, y) * 20 + shape * 4 + static_cast<int>(rng() % 4);
            flip[y * m.w + x] = f;
          }
        int mismatches = 0;
        for (int y = 0; y < m.h; ++y)
          for (int x = 0; x < m.w; ++x) {
            const int a = y * m.w + x;
            if (x + 1 < m.w && m.T(x, y) == m.T(x + 1, y))
              for (int j = 0; j < n; ++j)
                mismatches += TilePixel(tiles, tile[a], flip[a], n - 1, j) != TilePixel(tiles, tile[a + 1], flip[a + 1], 0, j);
            if (y + 1 < m.h && m.T(x, y) == m.T(x, y + 1))
              for (int i = 0; i < n; ++i)
                mismatches += TilePixel(tiles, tile[a], flip[a], i, n - 1) != TilePixel(tiles, tile[a + m.w], flip[a + m.w], i, 0);
          }
        EXPECT_EQ(mismatches, 0) << name << ": terrain " << inner << " on terrain " << outer;
      }
    resources_->Release(tiles);
  }
}

TEST_F(MapArtTest, FieldsOfOneTerrainShowNoLatticeOfTheirTiles) {
  // A 20 x 20 field of one terrain with the random variants the terrain repair draws: the average of
  // its cells, less the field's mean, is the pattern that repeats on every cell (the lattice the eye
  // picks out). Measured as RMS luminance in levels, it stays well under the texture's own RMS,
  // and the texture is no flat fill. Dirt fills a field with one tile, so its whole texture repeats
  // and must stay faint.
  auto luma = [](uint8_t p) {
    const datagen::Rgb c = datagen::pal::ColourOf(p);
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
  };
  const char* const names[7] = {"water", "grass", "snow", "swamp", "lava", "desert", "dirt"};
  for (const char* set : {"ground32.til", "ground16.til"}) {
    Tileset* tiles = resources_->GetTileset(set);
    const int n = tiles->width;
    std::mt19937 rng(27);
    for (int t = 0; t < 7; ++t) {
      constexpr int kField = 20;
      std::vector<double> sum(static_cast<size_t>(n) * n, 0);
      std::vector<double> all;
      for (int c = 0; c < kField * kField; ++c) {
        const int tile = t * 20 + (t == 6 ? 0 : static_cast<int>(rng() % 4));
        for (int k = 0; k < n * n; ++k) {
          const double l = luma(tiles->pixels[static_cast<size_t>(tile) * n * n + k]);
          sum[k] += l;
          all.push_back(l);
        }
      }
      double mean = 0;
      for (double l : all) mean += l;
      mean /= static_cast<double>(all.size());
      double texture = 0, pattern = 0;
      for (double l : all) texture += (l - mean) * (l - mean);
      texture = std::sqrt(texture / static_cast<double>(all.size()));
      for (double s : sum) pattern += (s / (kField * kField) - mean) * (s / (kField * kField) - mean);
      pattern = std::sqrt(pattern / static_cast<double>(sum.size()));
      const std::string what = std::string(set) + " " + names[t] + ": pattern " + std::to_string(pattern) +
                               ", texture " + std::to_string(texture);
      if (t == 6) {
        EXPECT_LE(pattern, 3.0) << what;
        EXPECT_GE(texture, 1.5) << what << " (a flat fill)";
      } else {
        EXPECT_LE(pattern, 0.35 * texture) << what;
        EXPECT_GE(texture, 4.0) << what;
      }
    }
    resources_->Release(tiles);
  }
}

TEST_F(MapArtTest, GroundAndCoverTilesUseOnlySteadyPictureColours) {
  // Physical 0..9 and 246..255 belong to the host display, 214..245 shimmer with the colour cycling.
  for (const char* name : {"ground32.til", "ground16.til", "clof32.til", "clof16.til"}) {
    Tileset* tiles = resources_->GetTileset(name);
    const auto bad = std::count_if(tiles->pixels.begin(), tiles->pixels.end(), [](uint8_t p) { return p < 10 || p >= 214; });
    EXPECT_EQ(bad, 0) << name;
    resources_->Release(tiles);
  }
}

TEST_F(MapArtTest, EveryPieceTheCatalogueDrawsShowsSomethingAndAnimationsMove) {
  for (const SpriteSetNeeds& needs : AllSpriteSetNeeds()) {
    const int cell = needs.zoom ? 16 : 32;
    Icon* icon = resources_->GetIcon(needs.setName);
    for (const SpriteUse& use : needs.sprites) {
      std::vector<uint8_t> base = Draw(icon, use.sprite, cell);
      const auto ink = std::count_if(base.begin(), base.end(), [](uint8_t p) { return p != 0; });
      // A piece with barely a pixel on it leaves a hole in its object.
      EXPECT_GE(ink, cell * cell / 40) << needs.setName << " sprite " << int{use.sprite} << " of "
                                       << CatalogueRecord(use.record).Name();
      if (!use.animated) continue;
      int distinct = 0;
      std::vector<uint8_t> previous = Draw(icon, use.sprite + kAnimationFrames, cell);
      for (int f = 1; f <= kAnimationFrames; ++f) {
        std::vector<uint8_t> frame = Draw(icon, use.sprite + f, cell);
        distinct += frame != previous;
        previous = std::move(frame);
      }
      // Six frames in a loop: a still picture shows no change between any neighbours.
      EXPECT_GE(distinct, 2) << needs.setName << " sprite " << int{use.sprite} << " of "
                             << CatalogueRecord(use.record).Name() << " does not animate";
    }
    resources_->Release(icon);
  }
}

TEST_F(MapArtTest, EveryCreatureIsShadedAlongItsColourAndOutlinedDark) {
  // Each creature at both sizes: the pixels on its rim (next to clear ones) are the dark outline or
  // the dark ground shadow, and inside, its main colour shows at least three shades of one ramp
  // (light side, middle, shade side), never one flat tint.
  auto dark = [](uint8_t p) {
    const datagen::Rgb c = datagen::pal::ColourOf(p);
    return c.r + c.g + c.b < 3 * 48;
  };
  int checked = 0;
  for (const char* name : {"mons32.icn", "mons16.icn"}) {
    const SpriteSetNeeds* needs = FindSpriteSetNeeds(name);
    ASSERT_NE(needs, nullptr) << name;
    const int cell = needs->zoom ? 16 : 32;
    Icon* icon = resources_->GetIcon(name);
    for (const SpriteUse& use : needs->sprites) {
      const std::vector<uint8_t> px = Draw(icon, use.sprite, cell);
      auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= cell || y >= cell ? uint8_t{0} : px[y * cell + x]; };
      int rim = 0, darkRim = 0;
      std::vector<int> shades(256, 0);
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          const uint8_t p = at(x, y);
          if (!p) continue;
          if (!at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1)) {
            ++rim;
            darkRim += dark(p);
          } else if (!dark(p)) {
            ++shades[p];
          }
        }
      const std::string what = std::string(name) + " " + std::string(CatalogueRecord(use.record).Name());
      EXPECT_GE(darkRim * 10, rim * 9) << what << ": " << darkRim << " of " << rim << " rim pixels are dark";
      // The ramp most of the inside is painted in, and how many of its shades appear.
      std::vector<int> byRamp(256, 0);
      for (int p = 0; p < 256; ++p) byRamp[datagen::RampOf(static_cast<uint8_t>(p)).first] += shades[p];
      const int main = static_cast<int>(std::max_element(byRamp.begin(), byRamp.end()) - byRamp.begin());
      int levels = 0;
      for (int p = 0; p < 256; ++p)
        levels += shades[p] > 0 && datagen::RampOf(static_cast<uint8_t>(p)).first == main;
      EXPECT_GE(levels, 3) << what;
      ++checked;
    }
    resources_->Release(icon);
  }
  EXPECT_EQ(checked, 2 * 34);
}

TEST_F(MapArtTest, ResourcesAndMineMarkersAreToldApartAtAGlance) {
  // Any two of the seven resources, and any two of the five mine markers, at both sizes, laid over
  // each other: over half of the pixels either of them covers differ, ink against ground or one
  // colour against a clearly other one, so no two are told apart by a few pixels only.
  auto record = [](const std::string& name) -> const ObjectRecord& {
    for (const ObjectRecord& r : Catalogue())
      if (r.Name() == name) return r;
    ADD_FAILURE() << "no record " << name;
    return Catalogue().front();
  };
  auto sprite = [](const ObjectRecord& r) {
    for (int i = 0; i < kFootprintCells; ++i)
      if (r.Draws(i)) return static_cast<int>(r.sprites[i]);
    return 0;
  };
  auto apart = [](uint8_t a, uint8_t b) {
    if (!a || !b) return a != b;
    const datagen::Rgb p = datagen::pal::ColourOf(a), q = datagen::pal::ColourOf(b);
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 90;
  };
  const std::vector<std::string> groups[2] = {
      {"rsrc-00", "rsrc-01", "rsrc-02", "rsrc-03", "rsrc-04", "rsrc-05", "rsrc-06"},
      {"rovr-02", "rovr-03", "rovr-04", "rovr-05", "rovr-06"}};
  for (const char* set : {"rsrc32.icn", "rsrc16.icn"}) {
    const int cell = std::string(set) == "rsrc16.icn" ? 16 : 32;
    Icon* icon = resources_->GetIcon(set);
    for (const auto& names : groups) {
      std::vector<std::vector<uint8_t>> pictures;
      for (const std::string& n : names) pictures.push_back(Draw(icon, sprite(record(n)), cell));
      for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
          int either = 0, differ = 0;
          for (size_t k = 0; k < pictures[i].size(); ++k) {
            either += pictures[i][k] || pictures[j][k];
            differ += apart(pictures[i][k], pictures[j][k]);
          }
          EXPECT_GE(differ * 2, either) << set << " " << names[i] << " and " << names[j] << ": " << differ
                                        << " of " << either << " pixels differ";
        }
    }
    resources_->Release(icon);
  }
}

}  // namespace
