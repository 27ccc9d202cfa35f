// What the terrain tool and the eraser share while the left button is held on the map view: the
// brush the press chose, the map cell under the pointer, the span of a dragged rectangle, and the
// loop that follows the pointer until a button goes up.
#pragma once

#include <cstdint>
#include <functional>

#include "editor/view/view_geometry.h"

class EditManager;

namespace stroke {

enum class Brush { Single, TwoByTwo, Rectangle };

// Shift gives one cell; otherwise Ctrl gives 2 by 2 where the tool has that brush; otherwise a
// dragged rectangle.
Brush BrushFor(uint16_t modifiers, bool hasTwoByTwo);

struct MapCell {
  int x = -1, y = -1;
  friend bool operator==(const MapCell&, const MapCell&) = default;
};

// The map cell under a frame-buffer point (clamped into the view), at the editor's zoom and origin.
MapCell CellAt(const EditManager& editor, int px, int py);
// The map cell under the pointer.
MapCell CellUnderPointer(const EditManager& editor);
// The rectangle of cells spanned by two corners, either way round.
view::CellRect Span(MapCell a, MapCell b);

// Follows the pointer until a left or right button-up: pumps the window messages, gives every
// event to the mouse manager, and calls `entered` for each pointer move whose map cell differs from
// `last` (which it updates). The button-up is taken here, so the map view is told it is no longer
// pressed.
void Follow(EditManager& editor, MapCell& last, const std::function<void(MapCell)>& entered);

}  // namespace stroke
