// The radar's colour for each cell, and the picture made of them.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/frame_buffer.h"
#include "base/res/bitmap.h"
#include "editor/view/radar_picture.h"

// The ground tile gives the base colour and the lower group may change it: grass is 99 and a tree
// on it 102, while a monster or scenery leaves the terrain colour. The upper layer has no say, and
// numbers out of range fall back instead of failing: tile 140 to water, group 15 to the bare
// ground.
TEST(RadarPicture, ColourByTerrainAndLowerObject) {
  struct Case { const char* what; Cell cell; uint8_t colour; };
  const Case cases[] = {
      {"water", Cell{.ground = 3}, 82},
      {"grass", Cell{.ground = 21}, 99},
      {"snow edge", Cell{.ground = 45}, 7},
      {"swamp", Cell{.ground = 60}, 180},
      {"lava", Cell{.ground = 99}, 26},
      {"desert", Cell{.ground = 100}, 123},
      {"dirt", Cell{.ground = 139}, 55},
      {"tile beyond the table counts as water", Cell{.ground = 140}, 82},
      {"mountain on snow", Cell{.ground = 40, .lowerGroup = 8, .lowerSprite = 0}, 10},
      {"tree on grass", Cell{.ground = 20, .lowerGroup = 9, .lowerSprite = 3}, 102},
      {"town", Cell{.ground = 20, .lowerGroup = 10, .lowerSprite = 10}, 4},
      {"mine with its marker group", Cell{.ground = 120, .lowerGroup = 0xB0 | 11, .lowerSprite = 9}, 10},
      {"monster", Cell{.ground = 20, .lowerGroup = 12, .lowerSprite = 3}, 99},
      {"scenery", Cell{.ground = 80, .lowerGroup = 4, .lowerSprite = 3}, 26},
      {"upper layer alone", Cell{.ground = 20, .upperGroup = 8, .upperSprite = 3}, 99},
      {"group number beyond 13", Cell{.ground = 20, .lowerGroup = 15, .lowerSprite = 3}, 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RadarColour(c.cell), c.colour) << c.what;
    // With the second argument true the result is 0 whatever the cell holds.
    EXPECT_EQ(RadarColour(c.cell, true), 0) << c.what << " (held back)";
  }
}

TEST(RadarPicture, TwoPixelsACellThroughTheColourMap) {
  MapModel map;
  for (Cell& c : map.grid.cells) c = Cell{.ground = 20};
  map.CellAt(0, 0) = Cell{.ground = 2};
  map.CellAt(71, 5) = Cell{.ground = 20, .lowerGroup = 10, .lowerSprite = 10};

  auto colours = RadarColours(map);
  EXPECT_EQ(colours[0], 82);
  // Index 5 * 72 + 71 is column 71 of row 5. The next check reads the swapped position, column 5
  // of row 71, which is still grass, so mixing up x and y would fail.
  EXPECT_EQ(colours[5 * 72 + 71], 4);  // row by row
  EXPECT_EQ(colours[71 * 72 + 5], 99);

  Bitmap picture(0, 150, 146);
  std::fill(picture.pixels, picture.pixels + 150 * 146, 255);
  // The 144 x 144 radar placed at (3, 1) covers x 3..146 and y 1..144, leaving a border of 255 to
  // show any stray write.
  DrawRadarPicture(map, picture, 3, 1);
  auto at = [&](int x, int y) { return int(picture.pixels[y * 150 + x]); };
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      EXPECT_EQ(at(3 + dx, 1 + dy), ColourMap[82]);
      // Cell (71, 5) starts at 3 + 2 * 71 = 145 across and 1 + 2 * 5 = 11 down.
      EXPECT_EQ(at(3 + 142 + dx, 1 + 10 + dy), ColourMap[4]);
    }
  // x = 5 is the first column of cell (1, 0), just past the two pixels of the water cell.
  EXPECT_EQ(at(5, 1), ColourMap[99]);
  EXPECT_EQ(at(2, 1), 255);
  EXPECT_EQ(at(147, 145), 255);
  EXPECT_EQ(at(146, 144), ColourMap[99]);

  // Partly off the picture: what falls outside is left out.
  Bitmap corner(0, 10, 10);
  std::fill(corner.pixels, corner.pixels + 100, 255);
  // Picture pixel (0, 0) now shows radar pixel (4, 2), in cell (2, 1), and pixel (9, 9) shows (13,
  // 11), in cell (6, 5). Both are grass; the water cell lies off the picture.
  DrawRadarPicture(map, corner, -4, -2);
  EXPECT_EQ(corner.pixels[0], ColourMap[99]);
  EXPECT_EQ(corner.pixels[99], ColourMap[99]);
}
