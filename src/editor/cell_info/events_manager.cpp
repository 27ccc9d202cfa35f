/*
 * Puts a one-cell frame under the pointer on the map and turns a left click into the matching cell
 * editor. Open must run first: it adds the panel to the editor's window, fetches the frame icon
 * and hooks the view's animation; Close undoes all three. Main passes hover events to OnHover,
 * which stores the cursor cell in the editor's shared view state. A later press reads that stored
 * cell, so clicks depend on hovering having happened before.
 */
#include "editor/cell_info/events_manager.h"

#include "base/frame_buffer.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "editor/dialogs/dialogs.h"
#include "editor/edit/edit_manager.h"
#include "editor/view/view_geometry.h"
#include "model/object_type.h"

namespace events {
namespace {

// The tool panel background: sprite 37 of "buttons.icn".
constexpr int16_t kPanelX = 480, kPanelY = 197, kPanelW = 144, kPanelH = 139, kPanelSprite = 37;
// The cell frame of "overlay.icn" at the 16- and 32-pixel scale, and its colour.
constexpr int kFrame16 = 0, kFrame32 = 1, kFrameColour = 1;

// The widget last reported under the pointer.
int16_t gHovered = 0;

}  // namespace

// The match is on the Entrance() form of each type, so a primaryType equal to none of these values
// gets the raw cell window.
CellEditor EditorFor(uint8_t primaryType) {
  switch (primaryType) {
    case Entrance(TYPE_TOWN):
    case Entrance(TYPE_RANDOM_TOWN):
    case Entrance(TYPE_RANDOM_CASTLE):
      return CellEditor::kTown;
    case Entrance(TYPE_MONSTER):
    case Entrance(TYPE_RANDOM_MONSTER):
    case Entrance(TYPE_RANDOM_MONSTER_1):
    case Entrance(TYPE_RANDOM_MONSTER_2):
    case Entrance(TYPE_RANDOM_MONSTER_3):
    case Entrance(TYPE_RANDOM_MONSTER_4):
      return CellEditor::kMonster;
    case Entrance(TYPE_HERO):
      return CellEditor::kHero;
    default:
      return CellEditor::kRawCell;
  }
}

EventsManager::~EventsManager() {
  if (active) Close();
}

// Clearing gHovered and frameShown_ makes the first hover over the map draw the frame even when
// the stored cursor cell has not changed.
int16_t EventsManager::Open(int16_t orderValue) {
  gHovered = 0;
  frameShown_ = false;
  panel_ = new SpriteWidget(kPanelX, kPanelY, kPanelW, kPanelH, "buttons.icn", kPanelSprite, 0, -1,
                            SPRITE_PLAIN, 0);
  // Without a window the panel stays unattached; Close still deletes it.
  if (Window* window = editor_.GetWindow()) {
    window->AttachWidget(panel_, -1);
    if (gFrameBuffer) window->Redraw(true);
  }
  overlay_ = Resources().GetIcon("overlay.icn");
  // The view's animation redraws would wipe the frame off the map.
  editor_.afterAnimation = [this] {
    // The callback holds a plain this pointer, so Close has to clear it before the manager goes
    // away.
    if (frameShown_) DrawFrame();
  };
  MarkOpen(KIND_EDITOR, orderValue, "eventsManager");
  return 0;
}

void EventsManager::Close() {
  editor_.afterAnimation = nullptr;
  if (panel_) {
    // The tool owns the panel, so it takes it out of the window before deleting it; otherwise the
    // window would keep a dangling pointer.
    if (Window* window = editor_.GetWindow(); window && panel_->window == window) window->RemoveWidget(panel_);
    delete panel_;
    panel_ = nullptr;
  }
  if (overlay_ && HaveResources()) Resources().Release(overlay_);
  overlay_ = nullptr;
  frameShown_ = false;
  // With the callback gone and frameShown_ cleared, this redraw paints the map without the frame.
  editor_.RedrawView();
  editor_.PresentView();
  editor_.DrawRadar();
  active = 0;
}

// Draws into the frame buffer only; the callers present the view afterwards.
void EventsManager::DrawFrame() {
  if (!gFrameBuffer || !overlay_) return;
  const view::ViewState& v = editor_.view.state;
  // A zoom can leave the cursor cell past the view's edge: its frame would land on the panel.
  const int visible = view::VisibleCount(v.zoom);
  if (v.cursorColumn < 0 || v.cursorRow < 0 || v.cursorColumn >= visible || v.cursorRow >= visible) return;
  const int size = view::TileSize(v.zoom);
  // At a tile size of 32, column 3 puts the frame 96 pixels right of kViewX.
  DrawIconInColour(overlay_, static_cast<int16_t>(view::kViewX + v.cursorColumn * size),
                   static_cast<int16_t>(view::kViewY + v.cursorRow * size), v.zoom == 0 ? kFrame32 : kFrame16,
                   kFrameColour, false);
}

int16_t EventsManager::OnHover(const Event& event) {
  const int16_t id = event.param;
  // Repeated reports are dropped for other widgets but not for the map view, where the pointer can
  // change cells without changing widgets.
  if (id != ID_MAP_VIEW && id == gHovered) return 1;
  gHovered = id;
  editor_.hoveredWidget = id;
  if (id != ID_MAP_VIEW) return 1;
  int px, py;
  view::PointerPosition(px, py);
  view::ViewState& v = editor_.view.state;
  const view::ViewCell cell = view::ScreenToViewCell(px, py, v.zoom);
  if (cell.column == v.cursorColumn && cell.row == v.cursorRow && frameShown_) return 1;
  v.cursorColumn = cell.column;
  v.cursorRow = cell.row;
  // The order matters: the redraw wipes the old frame, the new one is drawn over the fresh map,
  // and only then is the result presented.
  editor_.RedrawView();
  DrawFrame();
  frameShown_ = true;
  editor_.PresentView();
  editor_.view.DrawRulers();
  return 1;
}

void EventsManager::OpenEditorAt(int x, int y) {
  // The bounds check has to precede CellAt, since the cursor may lie beyond the map's edge.
  if (!InsideMap(x, y)) return;
  switch (EditorFor(editor_.map.CellAt(x, y).primaryType)) {
    case CellEditor::kTown: dialogs::EditTown(x, y); break;
    case CellEditor::kMonster: dialogs::EditMonster(x, y); break;
    case CellEditor::kHero: dialogs::EditHero(x, y); break;
    case CellEditor::kRawCell: EditCell(x, y); break;
  }
  // The dialog's redraw of the view took the frame away.
  if (frameShown_) {
    DrawFrame();
    editor_.PresentView();
  }
}

int16_t EventsManager::Main(Event& event) {
  if (!(event.type & kEventMask) || event.type != EV_WIDGET) return 0;
  if (event.code == WE_HOVER) return OnHover(event);
  if (event.code == WE_PRESSED && !(event.modifiers & MOD_RIGHT_BUTTON) && event.param == ID_MAP_VIEW) {
    const view::ViewState& v = editor_.view.state;
    // View cells become map cells by adding the scroll origin: origin 10 and column 3 give map
    // column 13.
    OpenEditorAt(v.originX + v.cursorColumn, v.originY + v.cursorRow);
  }
  return 0;
}

}  // namespace events
