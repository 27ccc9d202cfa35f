// The arithmetic of the map view: zoom levels, the origin and its limits, screen points to view
// cells, radar points to origins, and the scroll thumbs. Nothing here draws.
#pragma once

#include "model/map_model.h"

namespace view {

// Frame-buffer rectangles of the editing screen.
constexpr int kViewX = 16, kViewY = 16, kViewSize = 448;
constexpr int kRadarX = 480, kRadarY = 16, kRadarSize = 144;
constexpr int kBarLow = 35, kBarHigh = 428;  // range of a thumb's position along its bar

// A dragged rectangle in map cells; x = -1 when there is none.
struct CellRect {
  int x = -1, y = 0, w = 0, h = 0;
  bool Set() const { return x != -1; }
};

struct ViewState {
  int zoom = 1;  // 0: 32-pixel cells, 14 visible; 1: 16-pixel cells, 28 visible
  int originX = 0, originY = 0;
  int cursorColumn = 0, cursorRow = 0;
  int frame = 0;  // animation frame 0..5
  CellRect dragged;
};

inline int TileSize(int zoom) { return zoom == 0 ? 32 : 16; }
inline int VisibleCount(int zoom) { return zoom == 0 ? 14 : 28; }
// The largest origin at this zoom.
inline int MaxOrigin(int zoom) { return kMapWidth - VisibleCount(zoom); }
int ClampOrigin(int value, int zoom);

struct ViewCell {
  int column = 0, row = 0;
  friend bool operator==(const ViewCell&, const ViewCell&) = default;
};
// The view cell under a frame-buffer point, clamped into the view.
ViewCell ScreenToViewCell(int x, int y, int zoom);
bool InsideView(int x, int y);
bool InsideRadar(int x, int y);

// Moves the origin by (dx, dy) within the limits of the zoom.
void ScrollOrigin(ViewState& v, int dx, int dy);
// The origin that puts the radar point's cell near the middle of the view.
void OriginFromRadarPoint(ViewState& v, int px, int py);

// Thumb scale: pixels of bar per cell of origin.
double ThumbScale(int zoom);
// Position of a thumb along its bar for an origin.
int ThumbPosition(int origin, int zoom);
// The origin for a pointer coordinate along a bar (the coordinate is clamped to the bar first).
int OriginFromBar(int coordinate, int zoom);

}  // namespace view
