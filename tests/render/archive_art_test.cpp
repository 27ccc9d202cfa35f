// The built data archive holds every sprite the catalogue draws, with its animation frames, at
// both scales, and the ground and cover tile sets the map is drawn with.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/res/tileset.h"
#include "model/catalogue/catalogue.h"
#include "model/catalogue/sprite_needs.h"
#include "support/headless_harness.h"

namespace {

class ArchiveArtTest : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(REDEDIT_TEST_ARCHIVE))
        << "the data archive is not built: " << REDEDIT_TEST_ARCHIVE;
    resources_ = std::make_unique<ResMgr>();
    ASSERT_EQ(resources_->OpenArchive(REDEDIT_TEST_ARCHIVE), 0);
  }
  void TearDown() override {
    resources_.reset();
    HeadlessTest::TearDown();
  }
  std::unique_ptr<ResMgr> resources_;
};

TEST_F(ArchiveArtTest, EveryCatalogueSpriteAndFrameIsDrawnAtBothScales) {
  for (const SpriteSetNeeds& needs : AllSpriteSetNeeds()) {
    const int cell = needs.zoom ? 16 : 32;
    Icon* icon = resources_->GetIcon(needs.setName);
    EXPECT_GE(icon->Count(), needs.minimumCount) << needs.setName;
    for (int sprite : RequiredSpriteIndices(needs)) {
      const SpriteRecord r = icon->Record(sprite);
      // A cell's sprite has pixels and stays inside its cell, as the view draws it there.
      EXPECT_TRUE(r.width > 0 && r.height > 0) << needs.setName << " sprite " << sprite << " is empty";
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= cell && r.y + r.height <= cell)
          << needs.setName << " sprite " << sprite << " leaves its cell";
    }
    resources_->Release(icon);
  }
}

TEST_F(ArchiveArtTest, GroundAndCoverTileSets) {
  struct Case { const char* name; int size; int count; };
  const Case cases[] = {{"ground32.til", 32, 140}, {"ground16.til", 16, 140},
                        {"clof32.til", 32, 4},     {"clof16.til", 16, 4}};
  for (const Case& c : cases) {
    Tileset* t = resources_->GetTileset(c.name);
    EXPECT_EQ(t->width, c.size) << c.name;
    EXPECT_EQ(t->height, c.size) << c.name;
    EXPECT_GE(t->count, c.count) << c.name;
    resources_->Release(t);
  }
}

}  // namespace
