/*
 * Runs the eraser: a panel with an options button in the editing window, and strokes that remove
 * objects from the map. Main sorts the widget events, so that a left press on the map view runs a
 * whole Stroke and a release on the button opens the options. Stroke shares the map and the
 * dragged rectangle with the editor and its view.
 */
#include "editor/eraser/clear_manager.h"

#include "base/message_box.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "core/text.h"
#include "editor/dialogs/dialogs.h"
#include "editor/edit/edit_manager.h"
#include "editor/edit/panel_widgets.h"

namespace eraser {
namespace {

// The panel and its button, in screen pixels (the editing screen's window lies at 0, 0).
constexpr int kPanelSprite = 36, kOptionsSprite = 34, kOptionsPressedSprite = 35;  // "buttons.icn"
constexpr int16_t kOptionsStyle = 2;

// The categories are asked for at each call, so changed options count from the next erasure on.
void Erase(MapModel& map, int x, int y, int w, int h) {
  RemoveObjects(map, x, y, w, h, dialogs::ClearCategories(), false);
}

}  // namespace

const char* OptionsHelp() { return "Обеспечивает более детальное управление процессом удаления объектов."_cp; }

// After Close both widget pointers are null and the second call returns at once; it matters for a
// manager that is not active.
ClearManager::~ClearManager() {
  if (active) Close();
  DestroyWidgets();
}

int16_t ClearManager::Open(int16_t orderValue) {
  if (Window* window = editor_.GetWindow()) {
    // The window takes ownership in AddWidget; the raw pointer stays behind so that DestroyWidgets
    // can name the widget later.
    panel_ = new SpriteWidget(480, 197, 144, 139, "buttons.icn", kPanelSprite, 0, -1, SPRITE_PLAIN, 0);
    window->AddWidget(std::unique_ptr<Widget>(panel_), -1);
    options_ = new ButtonWidget(504, 268, 95, 25, "buttons.icn", kOptionsSprite, kOptionsPressedSprite, 0,
                                -1, ID_OPTIONS, kOptionsStyle);
    window->AddWidget(std::unique_ptr<Widget>(options_), -1);
    window->Redraw(true);
  }
  MarkOpen(KIND_EDITOR, orderValue, "clearManager");
  return 0;
}

void ClearManager::DestroyWidgets() {
  if (!panel_ && !options_) return;
  Window* window = editor_.GetWindow();
  DropPanelWidget(window, options_);
  DropPanelWidget(window, panel_);
}

void ClearManager::Close() {
  DestroyWidgets();
  if (Window* window = editor_.GetWindow()) window->Redraw(true);
  active = 0;
}

int16_t ClearManager::Main(Event& event) {
  if (!(event.type & eventMask) || event.type != EV_WIDGET) return 0;
  const int16_t id = event.param;
  const bool right = (event.modifiers & MOD_RIGHT_BUTTON) != 0;
  switch (event.code) {
    case WE_HOVER:
      return editor_.TrackPointer(event);
    case WE_PRESSED:
      if (!right && id == ID_MAP_VIEW) Stroke(event.modifiers);
      break;
    case WE_RELEASED:
      if (id == ID_OPTIONS) dialogs::EditClearOptions();
      break;
    case WE_HELP:
      if (id == ID_OPTIONS) ShowMessage(OptionsHelp(), MSG_HELP);
      break;
    default:
      break;
  }
  return 0;
}

void ClearManager::ShowView() {
  editor_.RedrawView();
  editor_.PresentView();
  editor_.DrawRadar();
}

void ClearManager::Stroke(uint16_t modifiers) {
  const stroke::Brush brush = stroke::BrushFor(modifiers, false);
  const stroke::MapCell start = stroke::CellUnderPointer(editor_);
  view::CellRect& dragged = editor_.view.state.dragged;
  dragged = view::CellRect{};
  MapModel& map = editor_.map;
  // Taken once, before the first change, so that the editor's Undo swaps back the whole stroke and
  // not just its last cell.
  TakeSnapshot(map);

  stroke::Follow(editor_, last_, [&](stroke::MapCell cell) {
    if (brush == stroke::Brush::Single) {
      // The view shows the result when the stroke ends.
      Erase(map, cell.x, cell.y, 1, 1);
    } else {
      // While dragging only the rectangle changes; the map is left alone until the stroke ends.
      dragged = stroke::Span(start, cell);
      ShowView();
    }
  });

  if (brush == stroke::Brush::Rectangle) {
    // Without a dragged rectangle the starting cell alone is erased.
    if (dragged.Set()) Erase(map, dragged.x, dragged.y, dragged.w, dragged.h);
    else Erase(map, start.x, start.y, 1, 1);
  }
  // Emptied before ShowView, so the final redraw no longer finds a rectangle in the view's state.
  dragged = view::CellRect{};
  ShowView();
  last_ = stroke::MapCell{};
}

}  // namespace eraser
