// The object palette's pages over the real catalogue.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/text.h"
#include "editor/object_tool/object_palette.h"
#include "model/catalogue/catalogue.h"

namespace {

using overlay::BuildPage;
using overlay::kPageCount;

TEST(ObjectPalette, PagesHoldTheirShareOfTheCatalogueWithoutPlainMinesOrMarkers) {
  const size_t expected[kPageCount] = {8, 76, 64, 64, 52, 57, 73, 10, 34, 34, 11};
  for (int page = 0; page < kPageCount; ++page) {
    SCOPED_TRACE(page);
    const auto entries = BuildPage(page);
    EXPECT_EQ(entries.size(), expected[page]);
    int last = -1;
    for (const ObjectRecord& r : entries) {
      std::string name(r.Name());
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_NE(name.rfind("mine-", 0), 0u) << name;
      EXPECT_NE(name.rfind("rovr-", 0), 0u) << name;
      // Whole copies, in catalogue order (names repeat across terrains, so look for the bytes).
      int index = last + 1;
      while (index < kCatalogueSize && EncodeObjectRecord(CatalogueRecord(index)) != EncodeObjectRecord(r)) ++index;
      EXPECT_LT(index, kCatalogueSize) << name;
      last = index;
    }
  }
  // The palette's mines stand in for the plain ones on their terrains.
  const auto swamp = BuildPage(3);
  bool hasPaletteMine = false;
  for (const ObjectRecord& r : swamp) hasPaletteMine = hasPaletteMine || r.Name() == "nmine2d3";
  EXPECT_TRUE(hasPaletteMine);
}

TEST(ObjectPalette, TitlesAndTurningRound) {
  EXPECT_STREQ(overlay::PageTitle(0), "1 - Вода"_cp);
  EXPECT_STREQ(overlay::PageTitle(10), "11 - Сокровища"_cp);
  EXPECT_STREQ(overlay::PageTitle(11), "");
  EXPECT_EQ(overlay::NextPage(10), 0);
  EXPECT_EQ(overlay::PreviousPage(0), 10);
  EXPECT_TRUE(BuildPage(-1).empty());
  EXPECT_TRUE(BuildPage(kPageCount).empty());
}

}  // namespace
