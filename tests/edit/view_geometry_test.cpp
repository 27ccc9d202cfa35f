// The view arithmetic: cells under the pointer, scrolling limits, zoom, radar points and thumbs.
#include <gtest/gtest.h>

#include "editor/view/map_view.h"
#include "editor/view/view_geometry.h"

namespace {

using namespace view;

// The view starts at pixel (16, 16) and shows 14 cells of 32 pixels at zoom 0, or 28 of 16 at zoom
// 1. So y 48 gives (48 - 16) / 32 = row 1 while 47 still lies in cell 0, and x 500 is clamped to
// column 13.
TEST(ViewGeometry, ScreenToViewCellDividesAndClamps) {
  struct Case {
    int x, y, zoom, column, row;
  } cases[] = {
      {16, 16, 0, 0, 0},    {47, 48, 0, 0, 1},    {463, 463, 0, 13, 13}, {500, 10, 0, 13, 0},
      {16, 16, 1, 0, 0},    {31, 32, 1, 0, 1},    {463, 463, 1, 27, 27}, {0, 0, 1, 0, 0},
      {5, 700, 1, 0, 27},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenToViewCell(c.x, c.y, c.zoom), (ViewCell{c.column, c.row}))
        << c.x << "," << c.y << " zoom " << c.zoom;
  }
}

// The last origin is the map's 72 cells less those in view: 58 at zoom 0, 44 at zoom 1.
TEST(ViewGeometry, ScrollingStaysWithinTheMap) {
  struct Case {
    int zoom, x, y, dx, dy, wantX, wantY;
  } cases[] = {
      {1, 3, 0, -5, 0, 0, 0}, {1, 0, 0, 100, 100, 44, 44}, {0, 0, 0, 100, 100, 58, 58},
      {0, 57, 2, 1, -1, 58, 1}, {1, 10, 10, -1, 1, 9, 11},
  };
  for (const Case& c : cases) {
    ViewState v;
    v.zoom = c.zoom;
    v.originX = c.x;
    v.originY = c.y;
    ScrollOrigin(v, c.dx, c.dy);
    EXPECT_EQ(v.originX, c.wantX);
    EXPECT_EQ(v.originY, c.wantY);
  }
}

// Without a screen the view draws nothing, but its commands still move it.
TEST(MapViewCommands, ToggleZoomMovesTheOriginByTenAndBack) {
  MapModel map;
  MapView v(map);
  v.state.zoom = 0;
  v.state.originX = v.state.originY = 5;
  v.ToggleZoom();
  EXPECT_EQ(v.state.zoom, 1);
  EXPECT_EQ(v.state.originX, 0);
  EXPECT_EQ(v.state.originY, 0);
  // The first toggle clamped 5 - 10 to 0, so the way back gives 0 + 10 = 10, not the 5 it began
  // with.
  v.ToggleZoom();
  EXPECT_EQ(v.state.zoom, 0);
  EXPECT_EQ(v.state.originX, 10);
  EXPECT_EQ(v.state.originY, 10);
  // Zooming in at the far corner keeps the view inside the map.
  v.state.originX = v.state.originY = 44;
  v.state.zoom = 1;
  v.ToggleZoom();
  EXPECT_EQ(v.state.originX, 54);
  // From the last origin of zoom 0 the toggle gives 58 - 10 = 48, which is clamped to 44.
  v.state.originX = 58;
  v.ToggleZoom();
  EXPECT_EQ(v.state.originX, 44);
}

TEST(MapViewCommands, EveryRedrawAdvancesTheAnimationThroughSixFrames) {
  MapModel map;
  MapView v(map);
  // Seven redraws go past the wrap: the sixth gives frame 0, the seventh frame 1.
  for (int i = 1; i <= 7; ++i) {
    v.RedrawView();
    EXPECT_EQ(v.state.frame, i % 6);
  }
}

// The radar starts at (480, 16) with 2 pixels to a cell: x 560 is cell 40, less half the 14 cells
// in view gives 33.
TEST(ViewGeometry, RadarPointsCentreTheView) {
  ViewState v;
  v.zoom = 0;
  OriginFromRadarPoint(v, 560, 96);
  EXPECT_EQ(v.originX, 33);
  EXPECT_EQ(v.originY, 33);
  OriginFromRadarPoint(v, 624, 160);  // the far corner
  EXPECT_EQ(v.originX, 58);
  EXPECT_EQ(v.originY, 58);
  v.zoom = 1;
  OriginFromRadarPoint(v, 490, 20);
  EXPECT_EQ(v.originX, 0);
  EXPECT_EQ(v.originY, 0);
  EXPECT_TRUE(InsideRadar(480, 16));
  EXPECT_TRUE(InsideRadar(624, 160));
  EXPECT_FALSE(InsideRadar(479, 50));
  EXPECT_FALSE(InsideRadar(500, 161));
}

TEST(ViewGeometry, ThumbsFollowTheOriginAndBarsGiveItBack) {
  EXPECT_EQ(ThumbPosition(58, 0), 430);
  EXPECT_EQ(ThumbPosition(0, 0), 35);
  // 402 pixels are shared among the possible origins, 0 to 44 at zoom 1, hence 45.
  EXPECT_EQ(ThumbPosition(44, 1), 35 + static_cast<int>(44 * 402.0 / 45));
  EXPECT_EQ(OriginFromBar(0, 0), 0);
  EXPECT_EQ(OriginFromBar(35 + 7, 0), 1);  // 7 pixels are just over one cell of 6.81
  EXPECT_EQ(OriginFromBar(2000, 0), 57);   // the thumb stops at 428
}

}  // namespace
