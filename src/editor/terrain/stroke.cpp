/*
 * Turns pointer positions into map cells and keeps a stroke going while a button is held.
 * Positions are read against the view's current zoom and origin, and two cells give a rectangle.
 * Follow runs its own event loop, so its caller regains control only after the release and
 * meanwhile works through the callback.
 */
#include "editor/terrain/stroke.h"

#include <algorithm>
#include <cstdlib>

#include "base/input/input_manager.h"
#include "base/mouse/mouse_manager.h"
#include "base/system.h"
#include "base/ui/widget.h"
#include "base/ui/window.h"
#include "base/wait.h"
#include "editor/edit/edit_manager.h"

namespace stroke {

Brush BrushFor(uint16_t modifiers, bool hasTwoByTwo) {
  // Tested first, so Shift wins when both keys are held.
  if (modifiers & MOD_SHIFT) return Brush::Single;
  if (hasTwoByTwo && (modifiers & 0x0C)) return Brush::TwoByTwo;
  return Brush::Rectangle;
}

MapCell CellAt(const EditManager& editor, int px, int py) {
  const view::ViewState& v = editor.view.state;
  const view::ViewCell c = view::ScreenToViewCell(px, py, v.zoom);
  return {v.originX + c.column, v.originY + c.row};
}

MapCell CellUnderPointer(const EditManager& editor) {
  int px, py;
  view::PointerPosition(px, py);
  return CellAt(editor, px, py);
}

view::CellRect Span(MapCell a, MapCell b) {
  view::CellRect r;
  r.x = std::min(a.x, b.x);
  r.y = std::min(a.y, b.y);
  // Both corners count: columns 7 and 4 give x = 4 and w = 3 + 1 = 4, and equal corners give one
  // cell.
  r.w = std::abs(a.x - b.x) + 1;
  r.h = std::abs(a.y - b.y) + 1;
  return r;
}

void Follow(EditManager& editor, MapCell& last, const std::function<void(MapCell)>& entered) {
  InputManager* input = sys::Get().input.get();
  if (!input) return;
  for (;;) {
    PumpMessages();
    Event e = input->GetEvent();
    if (e.type == EV_LEFT_UP || e.type == EV_RIGHT_UP) break;
    if (e.type == EV_NONE) continue;
    if (MouseManager* mouse = TheMouseManager()) mouse->Main(e);
    if (e.type != EV_MOUSE_MOVE) continue;
    const MapCell cell = CellAt(editor, e.code, e.param);
    if (cell == last) continue;
    last = cell;
    entered(cell);
  }
  // The release never reached the map view, which would otherwise turn the next button-up
  // anywhere into its own.
  if (Window* w = editor.GetWindow()) w->Send(WidgetEvent(WE_CLEAR_FLAGS, ID_MAP_VIEW, WF_PRESSED));
}

}  // namespace stroke
