/*
 * Converts between screen points, view cells, map origins and thumb positions; the origins it
 * produces all pass through ClampOrigin, so they stay between 0 and the zoom's limit.
 */
#include "editor/view/view_geometry.h"

#include <algorithm>

namespace view {

int ClampOrigin(int value, int zoom) { return std::clamp(value, 0, MaxOrigin(zoom)); }

ViewCell ScreenToViewCell(int x, int y, int zoom) {
  const int s = TileSize(zoom), n = VisibleCount(zoom);
  // Division rounds towards zero, so the pixels just left of or above the view still give cell 0.
  return {std::clamp((x - kViewX) / s, 0, n - 1), std::clamp((y - kViewY) / s, 0, n - 1)};
}

bool InsideView(int x, int y) {
  return x >= kViewX && x < kViewX + kViewSize && y >= kViewY && y < kViewY + kViewSize;
}

bool InsideRadar(int x, int y) {
  return x >= kRadarX && x <= kRadarX + kRadarSize && y >= kRadarY && y <= kRadarY + kRadarSize;
}

void ScrollOrigin(ViewState& v, int dx, int dy) {
  v.originX = ClampOrigin(v.originX + dx, v.zoom);
  v.originY = ClampOrigin(v.originY + dy, v.zoom);
}

void OriginFromRadarPoint(ViewState& v, int px, int py) {
  // Half the visible count, which centres the cell: at zoom 0, px = 552 is map column 36 and gives
  // origin 29.
  const int half = v.zoom == 0 ? 7 : 14;
  v.originX = ClampOrigin((px - kRadarX) / 2 - half, v.zoom);
  v.originY = ClampOrigin((py - kRadarY) / 2 - half, v.zoom);
}

double ThumbScale(int zoom) { return zoom == 0 ? 402.0 / 59.0 : 402.0 / 45.0; }

int ThumbPosition(int origin, int zoom) {
  return kBarLow + static_cast<int>(origin * ThumbScale(zoom));
}

int OriginFromBar(int coordinate, int zoom) {
  const int c = std::clamp(coordinate, kBarLow, kBarHigh);
  // The fraction is cut off: at zoom 1, coordinate 100 is 65 pixels along, 65 / 8.93 = 7.28, so
  // origin 7.
  return ClampOrigin(static_cast<int>((c - kBarLow) / ThumbScale(zoom)), zoom);
}

}  // namespace view
