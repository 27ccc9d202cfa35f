// The map art builder itself: the same archive on every run whatever the threads' timing, a
// complete set of pictures even without the icon set, and a painter of its own for every scenery
// record.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "map_art/map_art.h"
#include "map_art/scene.h"
#include "model/catalogue/catalogue.h"
#include "model/catalogue/sprite_needs.h"

namespace {

bool SameSprites(const std::vector<archive::Sprite>& a, const std::vector<archive::Sprite>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].image.w != b[i].image.w || a[i].image.px != b[i].image.px) return false;
  return true;
}

TEST(MapArtBuild, TwoRunsGiveTheSameArtAndEveryNeededSprite) {
  // Without the icon set the creatures, artifacts and resources fall back to drawn shapes; the sets
  // must still hold every sprite the catalogue uses.
  const map_art::MapArt first = map_art::BuildMapArt(nullptr);
  const map_art::MapArt second = map_art::BuildMapArt(nullptr);
  ASSERT_EQ(first.big.size(), 14u);
  ASSERT_EQ(first.ground32.size(), 140u);
  EXPECT_EQ(first.ground32.size(), first.ground16.size());
  for (size_t t = 0; t < first.ground32.size(); ++t) {
    EXPECT_EQ(first.ground32[t].px, second.ground32[t].px) << "ground tile " << t;
    EXPECT_EQ(first.ground16[t].px, second.ground16[t].px) << "ground tile " << t;
  }
  for (int g = 0; g < 14; ++g) {
    EXPECT_TRUE(SameSprites(first.big[g], second.big[g])) << "group " << g;
    EXPECT_TRUE(SameSprites(first.small[g], second.small[g])) << "group " << g;
  }
  for (const SpriteSetNeeds& needs : AllSpriteSetNeeds()) {
    const auto& set = needs.zoom ? first.small[needs.group] : first.big[needs.group];
    EXPECT_GE(static_cast<int>(set.size()), needs.minimumCount) << needs.setName;
  }
}

// Scenery (groups 0..7) has no stand-in picture: a record that no painter knows stops the build.
TEST(MapArtBuild, EverySceneryRecordHasAPainterOfItsOwn) {
  int scenery = 0;
  for (const ObjectRecord& rec : Catalogue()) {
    if (rec.group > 7) continue;
    ++scenery;
    map_art::Scene still(rec, nullptr, -1);
    EXPECT_NO_THROW(map_art::PaintObject(still)) << rec.Name();
  }
  EXPECT_GT(scenery, 100);

  ObjectRecord stranger = *FindObjectRecord("stump");
  std::memcpy(stranger.name, "nopaintr", 8);
  map_art::Scene scene(stranger, nullptr, -1);
  try {
    map_art::PaintObject(scene);
    ADD_FAILURE() << "a record without a painter was painted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"nopaintr\""), std::string::npos) << e.what();
  }
}

}  // namespace
