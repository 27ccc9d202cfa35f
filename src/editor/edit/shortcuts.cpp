// The editing screen's keys that every editor has, in the room the screen's own keys leave:
// Ctrl+S, Ctrl+O and Ctrl+N do what the save, load and new map buttons do; the arrow keys move the
// view by a cell (with Shift by the view's width), Page Up and Page Down by its height, Home to the
// map's top left corner. The number pad's keys of the same codes move the view alike.
#include "base/event.h"
#include "base/input/input_manager.h"
#include "editor/edit/edit_manager.h"
#include "editor/view/view_geometry.h"

int16_t EditManager::OnShortcut(Event& event) {
  const uint16_t mods = event.modifiers;
  if (mods & MOD_ALT) return 0;
  if (mods & MOD_CTRL) {
    int16_t command = 0;
    switch (event.code) {
      case SC_S: command = ID_SAVE; break;
      case SC_O: command = ID_LOAD; break;
      case SC_N: command = ID_NEW_MAP; break;
      default: return 0;
    }
    Command(command);
    return 1;
  }
  const int cells = view::VisibleCount(view.state.zoom);
  const int step = (mods & MOD_SHIFT) ? cells : 1;
  switch (event.code) {
    case SC_LEFT: view.ScrollBy(-step, 0); return 1;
    case SC_RIGHT: view.ScrollBy(step, 0); return 1;
    case SC_UP: view.ScrollBy(0, -step); return 1;
    case SC_DOWN: view.ScrollBy(0, step); return 1;
    case SC_PAGE_UP: view.ScrollBy(0, -cells); return 1;
    case SC_PAGE_DOWN: view.ScrollBy(0, cells); return 1;
    case SC_HOME: view.ScrollBy(-kMapWidth, -kMapHeight); return 1;
    default: return 0;
  }
}
