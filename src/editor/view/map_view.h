// The map view of the editing screen: the visible cells with their animation, the rulers, the
// radar with its view marker, the scroll thumbs, and the ways the user moves the view (scroll
// steps, zoom, dragging on the radar or a scroll bar). It draws into the frame buffer and presents
// through the screen manager; without a frame buffer (the screen manager closed) it draws nothing.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "model/map_model.h"
#include "editor/view/view_geometry.h"

class Bitmap;
class CellArtSets;
class Font;
class Icon;
class Window;
class Widget;

namespace view {

// Scroll widget ids of the editing screen window.
enum : int16_t {
  ID_HBAR = 10,
  ID_VBAR = 11,
  ID_HTHUMB = 12,
  ID_VTHUMB = 13,
  ID_FIRST_ARROW = 14,
  ID_LAST_ARROW = 21,
};

class MapView {
 public:
  explicit MapView(const MapModel& map);
  ~MapView();

  // What the view draws with, held by the editing screen while it is open. Any of them may be
  // missing: the matching part is then not drawn.
  struct Parts {
    Window* window = nullptr;
    Widget* hThumb = nullptr;
    Widget* vThumb = nullptr;
    const Font* smallFont = nullptr;
    Icon* buttons = nullptr;
    const CellArtSets* art = nullptr;
  };
  void Attach(const Parts& parts) { parts_ = parts; }
  void Detach() { parts_ = Parts{}; }

  ViewState state;
  // Set by the random map generator while a generated map is held back until it is saved: the
  // view shows cover tiles and the radar is blank.
  bool pendingSave = false;
  // Called after every radar redraw (which redraws the scroll bars over the status strip).
  std::function<void()> afterRadar;

  // Draws map cell (x, y) into view cell (column, row); layers as in cell_drawing.h.
  void DrawCell(int x, int y, int column, int row, int layers) const;
  // Every visible cell, then the next animation frame, then the dragged rectangle's outline.
  void DrawView(int ox, int oy);
  void RedrawView() { DrawView(state.originX, state.originY); }
  void PresentView() const;
  void DrawRulers();
  void DrawRadar();
  // Moves the thumbs to the origin and redraws and presents the scroll bars.
  void MoveThumbs();

  // Whether a visible cell has an animated layer.
  bool ShowsAnimation() const;

  void ScrollBy(int dx, int dy);
  void ToggleZoom();
  // Follow the pointer after a press on the radar, or on a scroll bar or its thumb, until a button
  // goes up.
  void RadarDrag();
  void ScrollBarDrag(bool horizontal);

 private:
  void SetOriginFromRadar(int px, int py);
  void ShowOrigin();
  // Paints the radar's cells into the frame buffer with the dot sprite of `icon`.
  void PaintRadarCells(Icon* icon);
  const MapModel& map_;
  Parts parts_;
  // The radar as last painted, when its dot is a plain 2 x 2 square (then every cell is a square of
  // its colour and the cells cover the radar): the cells it was painted from and the picture they
  // make. A redraw paints again only the map columns whose cells changed (a cell's colour is its
  // own) and copies the picture into the frame.
  std::unique_ptr<Bitmap> radarPicture_;
  std::unique_ptr<std::array<Cell, kCellCount>> radarCells_;
  const Icon* radarDotSet_ = nullptr;  // the set the picture was painted with
  bool radarHidden_ = false;
};

// The pointer position in frame-buffer pixels (0, 0 without a mouse manager).
void PointerPosition(int& x, int& y);

}  // namespace view
