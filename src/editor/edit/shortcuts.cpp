// The editing screen's keys that every editor has, in the room the screen's own keys leave:
// Ctrl+S, Ctrl+O and Ctrl+N do what the save, load and new map buttons do; the arrow keys move the
// view by a cell (with Shift by the view's width), Page Up and Page Down by its height, Home to the
// map's top left corner. The number pad's keys of the same codes move the view alike.
#include "base/event.h"
#include "editor/edit/edit_manager.h"
#include "editor/view/view_geometry.h"

namespace {

constexpr int kScanO = 24, kScanS = 31, kScanN = 49;
constexpr int kScanHome = 71, kScanUp = 72, kScanPageUp = 73, kScanLeft = 75, kScanRight = 77;
constexpr int kScanDown = 80, kScanPageDown = 81;

}  // namespace

int16_t EditManager::OnShortcut(Event& event) {
  const uint16_t mods = event.modifiers;
  if (mods & MOD_ALT) return 0;
  if (mods & MOD_CTRL) {
    int16_t command = 0;
    switch (event.code) {
      case kScanS: command = ID_SAVE; break;
      case kScanO: command = ID_LOAD; break;
      case kScanN: command = ID_NEW_MAP; break;
      default: return 0;
    }
    Command(command);
    return 1;
  }
  const int cells = view::VisibleCount(view.state.zoom);
  const int step = (mods & MOD_SHIFT) ? cells : 1;
  switch (event.code) {
    case kScanLeft: view.ScrollBy(-step, 0); return 1;
    case kScanRight: view.ScrollBy(step, 0); return 1;
    case kScanUp: view.ScrollBy(0, -step); return 1;
    case kScanDown: view.ScrollBy(0, step); return 1;
    case kScanPageUp: view.ScrollBy(0, -cells); return 1;
    case kScanPageDown: view.ScrollBy(0, cells); return 1;
    case kScanHome: view.ScrollBy(-kMapWidth, -kMapHeight); return 1;
    default: return 0;
  }
}
