/*
 * Draws the visible map cells, rulers, radar and scroll thumbs into the frame buffer, and runs the
 * drags that move the origin. Moves of the view change `state` first, through the clamping
 * geometry functions, and then redraw from it. DrawView paints the cells and leaves presenting
 * them to PresentView, while DrawRadar presents its own area and goes on to the thumbs and the
 * rulers. The two drag functions run their own event loops until a button goes up.
 */
#include "editor/view/map_view.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/frame_buffer.h"
#include "base/input/drag_events.h"
#include "base/input/input_manager.h"
#include "base/mouse/mouse_manager.h"
#include "base/res/font.h"
#include "base/res/bitmap.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widget.h"
#include "base/ui/window.h"
#include "editor/view/cell_drawing.h"
#include "editor/view/radar_picture.h"

namespace view {
namespace {

// Sprites of "buttons.icn" the view draws.
constexpr int kRulerSmall = 18, kRadarDot = 21, kMarker32 = 22, kMarker16 = 23, kRulerTop = 24,
              kRulerLeft = 25;
constexpr uint8_t kOutlineColour = 180;  // physical
constexpr int kMarkerColour = 190, kRulerColour = 192, kRulerHighlight = 1;

void Present(int x, int y, int w, int h) { UpdateRect(x, y, w, h); }

bool IsButtonUp(const Event& e) { return e.type == EV_LEFT_UP || e.type == EV_RIGHT_UP; }

// The drag loops take events from the input manager themselves, so they pass pointer moves on to
// the mouse manager through here.
void GiveToMouseManager(Event& e) {
  if (MouseManager* m = TheMouseManager()) m->Main(e);
}

// "%02d" of a number 0..99, which the rulers print some fifty times a redraw.
void TwoDigits(char* label, int n) {
  // Callers reduce the number with % 100, which keeps n / 10 a single digit: 7 gives "07", 71
  // gives "71".
  label[0] = static_cast<char>('0' + n / 10);
  label[1] = static_cast<char>('0' + n % 10);
  label[2] = 0;
}

// Whether the dot sprite paints exactly the 2 x 2 square at its drawing position in colour mode,
// so a radar cell is a square of its colour whatever lies under it.
bool DotIsSquare(const Icon* icon, int index) {
  if (!icon || index >= icon->Count() || !(icon->readable[index] & 2)) return false;
  const SpriteRecord r = icon->Record(index);
  if (r.x != 0 || r.y != 0 || r.width != kRadarCellPixels || r.height != kRadarCellPixels) return false;
  bool painted[kRadarCellPixels][kRadarCellPixels] = {};
  int row = 0, col = 0;
  // Each byte is one run: 0x80 ends the sprite, 0 starts the next row, a larger value skips its
  // low 7 bits in columns, a smaller one paints that many pixels. The bytes 2, 0, 2, 0x80
  // therefore fill both rows of the square.
  for (size_t at = r.offset; at < icon->data.size();) {
    const uint8_t c = icon->data[at++];
    if (c == 0x80) break;
    if (c == 0x00) {
      ++row, col = 0;
    } else if (c > 0x80) {
      col += c & 0x7F;
    } else {
      for (int i = 0; i < c; ++i, ++col) painted[row][col] = true;  // the load check keeps runs inside
    }
  }
  // One unpainted pixel is enough to refuse, since the background would show through it and a
  // cached picture could not reproduce that.
  for (const auto& line : painted)
    for (bool p : line)
      if (!p) return false;
  return true;
}

}  // namespace

// Only a reference is kept, so the map must outlive the view.
MapView::MapView(const MapModel& map) : map_(map) {}
// Defined here because the header only declares Bitmap, and destroying a unique_ptr to it needs
// the complete type.
MapView::~MapView() = default;

void PointerPosition(int& x, int& y) {
  x = y = 0;
  if (MouseManager* m = TheMouseManager()) m->GetMousePosition(x, y);
}

void MapView::DrawCell(int x, int y, int column, int row, int layers) const {
  if (!gFrameBuffer || !parts_.art) return;
  // A map held back for saving is shown at the 32-pixel zoom, whatever the zoom is.
  const int zoom = pendingSave ? 0 : state.zoom;
  // View cells are offset by the view's corner: column 3 at zoom 1 starts at pixel 3 * 16 + 16 =
  // 64.
  const int s = TileSize(zoom);
  ::DrawCell(map_, x, y, parts_.art->At(zoom), *gFrameBuffer, column * s + kViewX, row * s + kViewY,
             layers, state.frame, pendingSave);
}

void MapView::DrawView(int ox, int oy) {
  const int zoom = pendingSave ? 0 : state.zoom;
  const int n = VisibleCount(zoom), s = TileSize(zoom);
  // What DrawCell does for each visible cell, row by row.
  if (gFrameBuffer && parts_.art)
    ::DrawCells(map_, ox, oy, n, n, parts_.art->At(zoom), *gFrameBuffer, kViewX, kViewY, state.frame, pendingSave);
  // The frame advances once per call, after the cells are drawn, so each redraw is one animation
  // step; 5 wraps to 0. A DrawCell that follows already uses the new frame.
  state.frame = (state.frame + 1) % 6;

  const CellRect& r = state.dragged;
  if (!r.Set() || !gFrameBuffer) return;
  const int t = zoom == 0 ? 2 : 1;
  // The dragged rectangle is in map cells, so the drawn origin is subtracted to get its place in
  // the view.
  const int X = (r.x - ox) * s + kViewX, Y = (r.y - oy) * s + kViewY;
  const int W = r.w * s - 1, H = r.h * s - 1;
  FillRect(gFrameBuffer, X, Y, t, H, kOutlineColour);
  FillRect(gFrameBuffer, X, Y, W, t, kOutlineColour);
  // The right and bottom strips start t pixels before the far edge, which keeps them on the
  // rectangle's own last cells.
  FillRect(gFrameBuffer, X + r.w * s - t, Y, t, H, kOutlineColour);
  FillRect(gFrameBuffer, X, Y + r.h * s - t, W, t, kOutlineColour);
}

bool MapView::ShowsAnimation() const {
  const int n = VisibleCount(state.zoom);
  // The first animated cell ends the scan. The map limits in both loops keep CellAt within the
  // map.
  for (int x = state.originX; x < state.originX + n && x < kMapWidth; ++x)
    for (int y = state.originY; y < state.originY + n && y < kMapHeight; ++y)
      if (map_.CellAt(x, y).flags & (CELL_LOWER_ANIMATED | CELL_UPPER_ANIMATED)) return true;
  return false;
}

void MapView::PresentView() const { Present(kViewX, kViewY, kViewSize, kViewSize); }

void MapView::DrawRulers() {
  int column = state.cursorColumn, row = state.cursorRow;
  int px, py;
  PointerPosition(px, py);
  // With the pointer outside the view, -1 matches no ruler cell and nothing is highlighted.
  if (!InsideView(px, py)) column = row = -1;

  if (gFrameBuffer && parts_.buttons && parts_.smallFont) {
    const int k = state.zoom == 0 ? 2 : 1;
    // i counts 16-pixel slots, 28 along each ruler. A 32-pixel cell takes two of them, so at zoom
    // 0 the slot i = 4 is cell 2, drawn at 16 + 64 = 80, where that column begins.
    for (int i = 0; i < 28; i += k) {
      char label[8];
      const int cell = i / k;
      DrawIcon(parts_.buttons, static_cast<int16_t>(16 + 16 * i), 0, k == 2 ? kRulerTop : kRulerSmall,
               false);
      TwoDigits(label, (state.originX + cell) % 100);
      parts_.smallFont->DrawText(label, k == 2 ? 16 * i + 27 : 16 * i + 19, 2,
                                 cell == column ? kRulerHighlight : kRulerColour);
      DrawIcon(parts_.buttons, 0, static_cast<int16_t>(16 + 16 * i), k == 2 ? kRulerLeft : kRulerSmall,
               false);
      TwoDigits(label, (state.originY + cell) % 100);
      parts_.smallFont->DrawText(label, 3, k == 2 ? 16 * i + 26 : 16 * i + 18,
                                 cell == row ? kRulerHighlight : kRulerColour);
    }
  }
  Present(16, 0, 448, 16);
  Present(0, 16, 16, 448);
}

void MapView::PaintRadarCells(Icon* icon) {
  // Any other dot shape has to be drawn as a sprite, cell by cell. Dropping the cached picture
  // makes the next square dot start from a full repaint.
  if (!DotIsSquare(icon, kRadarDot)) {
    radarPicture_.reset();
    const auto colours = RadarColours(map_, pendingSave);
    for (int y = 0; y < kMapHeight; ++y)
      for (int x = 0; x < kMapWidth; ++x)
        DrawIconInColour(icon, static_cast<int16_t>(kRadarX + 2 * x), static_cast<int16_t>(kRadarY + 2 * y),
                         kRadarDot, colours[y * kMapWidth + x], false);
    return;
  }
  constexpr int kSide = kMapWidth * kRadarCellPixels;
  // Worked out before the allocation below, which would hide that the picture is new. A changed
  // dot set or hidden flag also forces a full repaint, because the cell comparison cannot notice
  // either.
  const bool fresh = !radarPicture_ || radarDotSet_ != icon || radarHidden_ != pendingSave;
  if (!radarPicture_) {
    radarPicture_ = std::make_unique<Bitmap>(0, kSide, kSide);
    radarCells_ = std::make_unique<std::array<Cell, kCellCount>>();
  }
  radarDotSet_ = icon;
  radarHidden_ = pendingSave;
  // The cells of a map column lie together (CellIndex(x, y) = x * 72 + y); a column whose cells
  // are as they were keeps its colours, the others are painted again.
  const Cell* cells = map_.grid.cells.data();
  uint8_t* picture = radarPicture_->pixels;
  for (int x = 0; x < kMapWidth; ++x) {
    const Cell* column = cells + x * kMapHeight;
    Cell* painted = radarCells_->data() + x * kMapHeight;
    // Comparing bytes may repaint a column for a change that does not affect its colours, which
    // costs only time.
    if (!fresh && std::memcmp(column, painted, kMapHeight * sizeof(Cell)) == 0) continue;
    for (int y = 0; y < kMapHeight; ++y) {
      const uint8_t physical = ColourMap[RadarColour(column[y], pendingSave)];
      // The picture is 144 bytes wide, so cell (3, 5) starts at 5 * 2 * 144 + 3 * 2 = 1446.
      uint8_t* at = picture + y * kRadarCellPixels * kSide + x * kRadarCellPixels;
      for (int row = 0; row < kRadarCellPixels; ++row) std::memset(at + row * kSide, physical, kRadarCellPixels);
    }
    // The copy must follow the painting, as it records which cells the picture now shows.
    std::memcpy(painted, column, kMapHeight * sizeof(Cell));
  }
  // The whole picture is copied even if no column changed, because the frame still holds the view
  // marker drawn last time.
  CopyRect(radarPicture_.get(), 0, 0, kSide, kSide, gFrameBuffer, kRadarX, kRadarY);
}

void MapView::DrawRadar() {
  if (gFrameBuffer && HaveResources()) {
    Icon* icon = Resources().GetIcon("buttons.icn");
    PaintRadarCells(icon);
    // The marker goes on after the cells, which would otherwise cover it. At two pixels a cell,
    // origin 10 puts it 20 pixels into the radar.
    DrawIconInColour(icon, static_cast<int16_t>(kRadarX + 2 * state.originX),
                     static_cast<int16_t>(kRadarY + 2 * state.originY),
                     state.zoom == 0 ? kMarker32 : kMarker16, kMarkerColour, false);
    Resources().Release(icon);
  }
  Present(kRadarX, kRadarY, kRadarSize, kRadarSize);
  MoveThumbs();
  DrawRulers();
}

void MapView::MoveThumbs() {
  if (parts_.hThumb) parts_.hThumb->x = static_cast<int16_t>(ThumbPosition(state.originX, state.zoom));
  if (parts_.vThumb) parts_.vThumb->y = static_cast<int16_t>(ThumbPosition(state.originY, state.zoom));
  // The id range 10 to 21 takes in both bars, both thumbs and the arrows.
  if (parts_.window && gFrameBuffer) parts_.window->Redraw(false, ID_HBAR, ID_LAST_ARROW);
  Present(0, 464, 480, 16);
  Present(464, 0, 16, 480);
  // Runs last, so that whatever the callback draws lands on top of the redrawn bars.
  if (afterRadar) afterRadar();
}

void MapView::ShowOrigin() {
  RedrawView();
  PresentView();
  DrawRadar();
}

void MapView::ScrollBy(int dx, int dy) {
  ScrollOrigin(state, dx, dy);
  ShowOrigin();
}

void MapView::ToggleZoom() {
  const int step = state.zoom == 0 ? -10 : 10;
  // The zoom changes before the scroll so that the new zoom's limit applies. From zoom 0, origin
  // 20 becomes 10 and returns to 20 on the way back, but 58 becomes 48 and is clamped to 44.
  state.zoom = state.zoom == 0 ? 1 : 0;
  ScrollBy(step, step);
  RedrawView();
  DrawRadar();
  PresentView();
}

void MapView::SetOriginFromRadar(int px, int py) {
  OriginFromRadarPoint(state, px, py);
  RedrawView();
  DrawRadar();
  PresentView();
}

void MapView::RadarDrag() {
  InputManager* input = sys::Get().input.get();
  int px, py;
  PointerPosition(px, py);
  // The drag starts only from a point on the radar; later moves may leave it, since the origin is
  // clamped.
  if (!InsideRadar(px, py) || !input) return;
  SetOriginFromRadar(px, py);
  std::optional<Event> held;
  for (;;) {
    Event e = NextDragEvent(*input, held);
    if (IsButtonUp(e)) break;
    if (e.type != EV_MOUSE_MOVE) continue;
    GiveToMouseManager(e);
    const int oldX = state.originX, oldY = state.originY;
    // The new origin is tried on a copy, so a move that stays within the same radar cell causes no
    // redraw.
    ViewState probe = state;
    OriginFromRadarPoint(probe, e.code, e.param);
    if (probe.originX != oldX || probe.originY != oldY) SetOriginFromRadar(e.code, e.param);
  }
  // The button-up ended here, so the radar never saw it.
  if (parts_.window) parts_.window->Send(WidgetEvent(WE_CLEAR_FLAGS, 39, WF_PRESSED));
}

void MapView::ScrollBarDrag(bool horizontal) {
  InputManager* input = sys::Get().input.get();
  if (!input) return;
  input->FlushEvents();
  Event e;
  // The first pass uses a move made up from the current pointer position, so the thumb jumps to
  // the press before any real event arrives.
  e.type = EV_MOUSE_MOVE;
  {
    int px, py;
    PointerPosition(px, py);
    e.code = static_cast<int16_t>(px);
    e.param = static_cast<int16_t>(py);
  }
  std::optional<Event> held;
  for (bool first = true;; first = false) {
    if (!first) e = NextDragEvent(*input, held);
    if (IsButtonUp(e)) break;
    if (e.type != EV_MOUSE_MOVE) continue;
    // A reference into the event: clamping it also changes the coordinate that the mouse manager
    // receives next.
    int16_t& along = horizontal ? e.code : e.param;
    along = static_cast<int16_t>(std::clamp<int>(along, kBarLow, kBarHigh));
    GiveToMouseManager(e);
    Widget* thumb = horizontal ? parts_.hThumb : parts_.vThumb;
    // The thumb follows the pointer pixel by pixel here. When the origin changes, ShowOrigin
    // reaches MoveThumbs, which sets it to the exact position for that origin.
    if (thumb) {
      (horizontal ? thumb->x : thumb->y) = along;
      // Only this bar is drawn again: the other may lie under the status line's text.
      if (parts_.window && gFrameBuffer) {
        const int16_t bar = horizontal ? ID_HBAR : ID_VBAR, knob = horizontal ? ID_HTHUMB : ID_VTHUMB;
        // The bar is drawn before its thumb, which lies on it.
        parts_.window->Redraw(false, bar, bar);
        parts_.window->Redraw(false, knob, knob);
      }
      if (horizontal) Present(32, 464, 416, 16);
      else Present(464, 32, 16, 416);
    }
    const int origin = OriginFromBar(along, state.zoom);
    int& current = horizontal ? state.originX : state.originY;
    // Several pixels share one origin, so the view and radar are redrawn only when the cell
    // changes.
    if (origin != current) {
      current = origin;
      ShowOrigin();
    }
  }
  if (parts_.window) {
    // The loop consumed the button-up, and the press may have been on the thumb or the bar, so
    // both are cleared.
    parts_.window->Send(WidgetEvent(WE_CLEAR_FLAGS, horizontal ? ID_HTHUMB : ID_VTHUMB, WF_PRESSED));
    parts_.window->Send(WidgetEvent(WE_CLEAR_FLAGS, horizontal ? ID_HBAR : ID_VBAR, WF_PRESSED));
  }
}

}  // namespace view
