// The list of sprites the catalogue needs from each sprite set, which the art builder follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "model/catalogue/catalogue.h"
#include "model/catalogue/sprite_needs.h"

TEST(SpriteNeeds, CoversEverySetOfEveryGroupAtBothScales) {
  const auto& all = AllSpriteSetNeeds();
  ASSERT_EQ(all.size(), 28u);
  for (int g = 0; g < kSpriteGroups; ++g)
    for (int zoom = 0; zoom < 2; ++zoom) {
      const SpriteSetNeeds* n = FindSpriteSetNeeds(SpriteSetName(g, zoom));
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->group, g);
      EXPECT_EQ(n->zoom, zoom);
      EXPECT_FALSE(n->sprites.empty()) << n->setName;
    }
  EXPECT_EQ(FindSpriteSetNeeds("buttons.icn"), nullptr);
  // Both scales share one numbering.
  EXPECT_EQ(RequiredSpriteIndices(*FindSpriteSetNeeds("town32.icn")),
            RequiredSpriteIndices(*FindSpriteSetNeeds("town16.icn")));
}

TEST(SpriteNeeds, ListsEveryStampedSpriteAndFlagsTheAnimatedOnes) {
  for (int i = 0; i < kCatalogueSize; ++i) {
    const ObjectRecord& r = CatalogueRecord(i);
    const SpriteSetNeeds* n = FindSpriteSetNeeds(SpriteSetName(r.group, 0));
    for (int cell = 0; cell < kFootprintCells; ++cell) {
      if (!r.Draws(cell)) continue;
      auto it = std::find_if(n->sprites.begin(), n->sprites.end(),
                             [&](const SpriteUse& u) { return u.sprite == r.sprites[cell]; });
      ASSERT_NE(it, n->sprites.end()) << r.Name() << " cell " << cell;
      if ((r.animatedMask >> cell) & 1) {
        EXPECT_TRUE(it->animated) << r.Name() << " cell " << cell;
      }
    }
  }
  const SpriteSetNeeds& rsrc = *FindSpriteSetNeeds("rsrc32.icn");
  auto use = [&](int sprite) {
    return *std::find_if(rsrc.sprites.begin(), rsrc.sprites.end(),
                         [&](const SpriteUse& u) { return u.sprite == sprite; });
  };
  EXPECT_TRUE(use(70).animated);   // the lighthouse lamp
  EXPECT_FALSE(use(68).animated);
  EXPECT_EQ(use(70).record, 67);   // litehous
  EXPECT_EQ(use(70).cell, 2);
}

// An animation frame that is also some object's own sprite would draw the wrong picture, so the
// numbering must keep the six frames after each animated sprite free.
TEST(SpriteNeeds, AnimationFramesNeverCollideWithOtherSprites) {
  for (const SpriteSetNeeds& n : AllSpriteSetNeeds()) {
    std::set<int> base;
    for (const SpriteUse& u : n.sprites) base.insert(u.sprite);
    for (const SpriteUse& u : n.sprites) {
      if (!u.animated) continue;
      for (int f = 1; f <= kAnimationFrames; ++f)
        EXPECT_EQ(base.count(u.sprite + f), 0u) << n.setName << ": frame " << f << " of " << int(u.sprite);
    }
  }
}

TEST(SpriteNeeds, MinimumCountsIncludeTrailingFrames) {
  struct Case { const char* set; int count; };
  const Case cases[] = {
      {"obj32-00.icn", 74},  // rock sprites 72, 73 after the whirlpool's frames
      {"obj32-07.icn", 168}, // the last stream piece is 167
      {"mtn32.icn", 132},    // snow mountains: 110 + 11 + 11
      {"tree32.icn", 101},
      {"town32.icn", 120},
      {"rsrc32.icn", 85},    // the random resource 84
      {"mons32.icn", 34},
      {"art32.icn", 38},
  };
  for (const Case& c : cases) EXPECT_EQ(FindSpriteSetNeeds(c.set)->minimumCount, c.count) << c.set;
  std::vector<int> group0 = RequiredSpriteIndices(*FindSpriteSetNeeds("obj16-00.icn"));
  // The buoy (7) brings its frames 8..13.
  for (int s = 7; s <= 13; ++s) EXPECT_TRUE(std::binary_search(group0.begin(), group0.end(), s)) << s;
  EXPECT_EQ(group0.back(), 73);
}
