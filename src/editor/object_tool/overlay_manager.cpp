/*
 * Lets the user pick an object from a paged palette, see it under the pointer and put it on the
 * map. Main sends widget events to hover, press and release handlers, which share the Palette()
 * state, entries_ and the view's cursor cell. The chosen index lives in Palette() and counts into
 * entries_, so the two must describe the same page whenever Selected() is to return an object.
 * Hovering moves the cursor cell after clamping it, and a click places at that same cell, so the
 * object lands where its preview stood. Open must run before the drawing methods, as it loads the
 * icon and font they use.
 */
#include "editor/object_tool/overlay_manager.h"

#include <algorithm>

#include "base/frame_buffer.h"
#include "base/input/input_manager.h"
#include "base/message_box.h"
#include "base/res/font.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "core/language.h"
#include "core/text.h"
#include "editor/edit/edit_manager.h"
#include "editor/object_tool/object_names.h"
#include "editor/object_tool/object_palette.h"
#include "editor/view/view_geometry.h"
#include "model/catalogue/catalogue.h"
#include "model/placement.h"

namespace overlay {
namespace {

// The tool panel.
constexpr int kBoxX = 509, kBoxY = 227, kBoxW = 86, kBoxH = 70;
constexpr int kPreviewX = 512, kPreviewY = 273;
constexpr int kTitleX = 500, kTitleY = 312, kTitleW = 104, kTitleH = 16, kTitleTextX = 505;

// Sprites of "overlay.icn".
constexpr int kOutline16 = 0, kOutline32 = 1, kEmptyBox = 2;
// Outline colours: upper-layer cells, lower-layer cells.
constexpr int kUpperColour = 101, kLowerColour = 199;

// Cells 0 to 14 run in rows of five: cell 7 is column 2, row 1, so it needs at least 3 columns and
// 2 rows. Cell 15 breaks the pattern. The general rule would put it at column 0, row 3, but it is
// tested as needing 3 columns and 4 rows.
bool CellShown(int cell, const FootprintSpot& at) {
  if (cell == 15) return at.rows >= 4 && at.columns >= 3;
  return cell % 5 < at.columns && cell / 5 < at.rows;
}

// Does nothing when no input manager exists.
void FlushInput() {
  if (InputManager* input = sys::Get().input.get()) input->FlushEvents();
}

}  // namespace

void DrawOutline(Icon* overlay, const ObjectRecord& entry, const FootprintSpot& at) {
  if (!gFrameBuffer || !overlay) return;
  const int size = view::TileSize(at.zoom);
  for (int i = 0; i < kFootprintCells; ++i) {
    if (!((entry.occupiedMask >> i) & 1) || !CellShown(i, at)) continue;
    // The offset is counted in cells from the anchor, so it is multiplied by the cell size: dx 2
    // at 16-pixel cells is 32 pixels to the right.
    const FootprintOffset o = FootprintCellOffset(i);
    const int colour = (entry.upperMask >> i) & 1 ? kUpperColour : kLowerColour;
    DrawIconInColour(overlay, static_cast<int16_t>(at.px + o.dx * size),
                     static_cast<int16_t>(at.py + o.dy * size), at.zoom == 0 ? kOutline32 : kOutline16,
                     colour, false);
  }
}

// Walks the same cells as DrawOutline, but clips each one itself. A 32-pixel cell that starts 10
// pixels left of the view is shaded 22 pixels wide.
void ShadeFootprint(const ObjectRecord& entry, const FootprintSpot& at) {
  if (!gFrameBuffer) return;
  const int size = view::TileSize(at.zoom);
  for (int i = 0; i < kFootprintCells; ++i) {
    if (!((entry.occupiedMask >> i) & 1) || !CellShown(i, at)) continue;
    const FootprintOffset o = FootprintCellOffset(i);
    // Within the view: the rulers and the panel around it stay as they are.
    const int x0 = std::max(at.px + o.dx * size, view::kViewX), y0 = std::max(at.py + o.dy * size, view::kViewY);
    const int x1 = std::min(at.px + (o.dx + 1) * size, view::kViewX + view::kViewSize);
    const int y1 = std::min(at.py + (o.dy + 1) * size, view::kViewY + view::kViewSize);
    // A cell wholly outside the view ends with its far edge at or before its near edge and is
    // skipped, so ShadeRect gets no zero or negative size.
    if (x0 < x1 && y0 < y1) ShadeRect(gFrameBuffer, x0, y0, x1 - x0, y1 - y0);
  }
}

// Draws back to front within each cell: the still sprite, the animation frame over it, then the
// attached sprite. Nothing is drawn when the group has no sprite set for this zoom.
void DrawObject(const ObjectRecord& entry, const FootprintSpot& at, int frame) {
  if (!gFrameBuffer || !HaveResources()) return;
  const char* setName = SpriteSetName(entry.group, at.zoom);
  if (!setName) return;
  ResMgr& res = Resources();
  ResourceRef<Icon> held(res.GetIcon(setName));
  Icon* set = held.get();
  const int size = view::TileSize(at.zoom);
  // An out-of-range frame falls back to 0, which keeps the sprite index below within the object's
  // own animation run.
  if (frame < 0 || frame >= kAnimationFrames) frame = 0;
  for (int i = 0; i < kFootprintCells; ++i) {
    if (!entry.Draws(i) || !CellShown(i, at)) continue;
    const FootprintOffset o = FootprintCellOffset(i);
    const auto x = static_cast<int16_t>(at.px + o.dx * size);
    const auto y = static_cast<int16_t>(at.py + o.dy * size);
    DrawIcon(set, x, y, entry.sprites[i], false);
    // The frames follow the still sprite directly: with sprite 40 and frame 2, sprite 43 is drawn
    // over sprite 40.
    if ((entry.animatedMask >> i) & 1) DrawIcon(set, x, y, entry.sprites[i] + 1 + frame, false);
    // The attached sprite belongs to the whole object and is drawn once, at cell 1, provided that
    // cell is itself drawn and shown.
    if ((entry.attachFlags & kAttachOwnSprite) && i == 1) DrawIcon(set, x, y, entry.attachSprite, false);
  }
}

// Close sets active to 0, so a tool that was already closed is not torn down a second time here.
OverlayManager::~OverlayManager() {
  if (active) Close();
}

// The current page and selection are not reset, so a reopened tool comes back with the object
// chosen before. The order matters: the icon and font are fetched before anything is drawn with
// them, and the entries are built before DrawPreview looks up the selection.
int16_t OverlayManager::Open(int16_t orderValue) {
  PaletteState& state = Palette();
  state.builtPage = state.currentPage;
  previewShown_ = false;
  lastColumn_ = lastRow_ = -1;

  Window* window = editor_.GetWindow();
  auto* background = new SpriteWidget(480, 197, 144, 139, "buttons.icn", 20, 0, -1, SPRITE_PLAIN, 0);
  if (window) window->AttachWidget(background, -1);
  ResMgr& res = Resources();
  smallFont_ = res.GetFont("smalfont.fnt");
  overlay_ = res.GetIcon("overlay.icn");
  paletteBox_ = new PictureWidget(kBoxX, kBoxY, kBoxW, kBoxH, ID_PALETTE_BOX, 1, 0, nullptr);
  previousArrow_ = new ButtonWidget(485, 313, 16, 16, "escroll.icn", 8, 9, 0, -1, ID_PREVIOUS_PAGE, 2);
  nextArrow_ = new ButtonWidget(604, 313, 16, 16, "escroll.icn", 10, 11, 0, -1, ID_NEXT_PAGE, 2);
  if (window) {
    window->AttachWidget(paletteBox_, -1);
    window->AttachWidget(previousArrow_, -1);
    window->AttachWidget(nextArrow_, -1);
    // The panel background is drawn once and stays on the screen; it need not live in the list.
    if (gFrameBuffer) window->Redraw(false);
    // Detached before the delete below, so the window's list does not keep a pointer to a freed
    // widget.
    window->RemoveWidget(background);
  }
  delete background;

  if (gFrameBuffer) DrawIcon(overlay_, kBoxX, kBoxY, kEmptyBox, false);
  DrawPageTitle();
  state.lastPlacedX = state.lastPlacedY = -1;
  BuildEntries(state.builtPage);
  DrawPreview();
  // The view's animation redraws wipe the preview off the map; it is drawn again after each.
  editor_.afterAnimation = [this] {
    if (previewShown_) {
      DrawMapPreview();
      editor_.PresentView();
    }
  };
  MarkOpen(KIND_EDITOR, orderValue, "overlayManager");
  return 0;
}

// Undoes Open. The animation hook goes first because it captures this object and must not outlive
// it. Widgets are detached before they are deleted, and the panel and map are redrawn last to
// clear away what the tool had painted.
void OverlayManager::Close() {
  editor_.afterAnimation = nullptr;
  ResMgr& res = Resources();
  res.Release(overlay_);
  overlay_ = nullptr;
  Window* window = editor_.GetWindow();
  for (Widget* w : {static_cast<Widget*>(paletteBox_), static_cast<Widget*>(nextArrow_),
                    static_cast<Widget*>(previousArrow_)}) {
    if (!w) continue;
    // A widget that was never attached to this window, as when Open found none, is deleted without
    // being removed.
    if (window && w->window == window) window->RemoveWidget(w);
    delete w;
  }
  paletteBox_ = nullptr;
  nextArrow_ = previousArrow_ = nullptr;
  res.Release(smallFont_);
  smallFont_ = nullptr;
  if (window && gFrameBuffer) window->Redraw(false);
  editor_.RedrawView();
  editor_.PresentView();
  previewShown_ = false;
  active = 0;
}

// Replacing entries_ invalidates any pointer obtained earlier from Selected(). The cached size is
// refreshed with it, since OnHover uses it to keep the object inside the view.
void OverlayManager::BuildEntries(int page) {
  entries_ = BuildPage(page);
  const ObjectRecord* e = Selected();
  selectedWidth_ = e ? ObjectWidth(*e) : 0;
  selectedHeight_ = e ? ObjectHeight(*e) : 0;
}

// The pointer aims into entries_ and must not be kept across a rebuild. A selection of -1, or an
// index past the end of the list, gives null, which callers treat as nothing chosen.
const ObjectRecord* OverlayManager::Selected() const {
  const int s = Palette().selection;
  return s >= 0 && s < static_cast<int>(entries_.size()) ? &entries_[static_cast<size_t>(s)] : nullptr;
}

void OverlayManager::DrawPageTitle(bool textOnly) {
  if (gFrameBuffer) {
    // The text alone leaves the band's left edge as it is, where the arrow beside it may lie.
    const int from = textOnly ? kTitleTextX : kTitleX;
    // The right edge stays at 604 either way: the full band is 104 pixels wide from 500, the text
    // part 99 pixels from 505. The left arrow, 16 pixels wide from 485, covers pixel 500, the
    // band's first column.
    FillRect(gFrameBuffer, from, kTitleY, kTitleX + kTitleW - from, kTitleH, 0);
    if (smallFont_) smallFont_->DrawText(lang::Tr(PageTitle(Palette().currentPage)), kTitleTextX, 313, 1);
  }
  UpdateRect(kTitleX, kTitleY, kTitleW, kTitleH);
}

// Measures the selection again because callers change it just before calling. The empty box is
// drawn first and wipes the previous object, and is all that remains when nothing is chosen.
void OverlayManager::DrawPreview() {
  const ObjectRecord* e = Selected();
  selectedWidth_ = e ? ObjectWidth(*e) : 0;
  selectedHeight_ = e ? ObjectHeight(*e) : 0;
  if (gFrameBuffer) {
    DrawIcon(overlay_, kBoxX, kBoxY, kEmptyBox, false);
    if (e) {
      // The box always shows the 16-pixel pictures, whatever the view's zoom.
      const FootprintSpot at{kPreviewX, kPreviewY, 5, 4, 1};
      DrawOutline(overlay_, *e, at);
      DrawObject(*e, at, editor_.view.state.frame);
    }
  }
  UpdateRect(kBoxX, kBoxY, kBoxW, kBoxH);
}

// Draws at the view's cursor cell without presenting the result, so callers follow it with
// PresentView. The placement test needs map coordinates: view column 3 with the origin at 20 is
// map column 23. Markers skip that test and are not shaded.
void OverlayManager::DrawMapPreview() {
  const ObjectRecord* e = Selected();
  if (!e) return;
  const view::ViewState& v = editor_.view.state;
  const int size = view::TileSize(v.zoom);
  const FootprintSpot at{v.cursorColumn * size + view::kViewX, v.cursorRow * size + view::kViewY, 5, 4,
                         v.zoom};
  DrawOutline(overlay_, *e, at);
  DrawObject(*e, at, v.frame);
  // Where the object cannot stand its preview shows shaded, before a click is refused.
  const int x = v.originX + v.cursorColumn, y = v.originY + v.cursorRow;
  if (!(e->attachFlags & kAttachIsMarker) && CanPlace(editor_.map, *e, x, y) != PlaceResult::kPlaced)
    ShadeFootprint(*e, at);
}

void OverlayManager::ClearPreview() {
  // Cleared before the redraw, so the animation hook no longer puts the preview back.
  previewShown_ = false;
  lastColumn_ = lastRow_ = -1;
  editor_.RedrawView();
  editor_.PresentView();
  editor_.view.DrawRulers();
}

int16_t OverlayManager::OnHover(const Event& event) {
  if (event.param != ID_MAP_VIEW) {
    if (previewShown_) ClearPreview();
    // Resting on the palette's box names the object chosen, once for each time the pointer comes
    // and for each new choice.
    const int chosenIndex = Palette().selection;
    if (event.param != ID_PALETTE_BOX) {
      // The value -2 matches neither an index nor the -1 of an empty selection, so the next visit
      // to the box counts as new.
      namedSelection_ = -2;
    } else if (chosenIndex != namedSelection_) {
      if (const ObjectRecord* chosen = Selected()) editor_.StatusNote(ObjectName(*chosen).c_str());
      namedSelection_ = chosenIndex;
    }
    return 1;
  }
  namedSelection_ = -2;
  editor_.hoveredWidget = ID_MAP_VIEW;
  view::ViewState& v = editor_.view.state;
  int px, py;
  view::PointerPosition(px, py);
  view::ViewCell cell = view::ScreenToViewCell(px, py, v.zoom);
  const ObjectRecord* e = Selected();
  // Two cells are compared because clamping can part them. With 14 cells visible and an object 3
  // wide, a pointer at column 13 leaves the cursor at 11, and resting at 13 must not redraw each
  // time.
  const bool sameCell = (cell.column == v.cursorColumn && cell.row == v.cursorRow) ||
                        (cell.column == lastColumn_ && cell.row == lastRow_);
  // A preview wiped by a redraw comes back even when the pointer stays in its cell.
  if (sameCell && (!e || previewShown_)) return 1;
  lastColumn_ = cell.column;
  lastRow_ = cell.row;
  if (!e) {
    v.cursorColumn = cell.column;
    v.cursorRow = cell.row;
  } else {
    // The whole object stays inside the view.
    const int visible = view::VisibleCount(v.zoom);
    if (cell.column + selectedWidth_ > visible) cell.column = visible - selectedWidth_;
    // The object reaches upwards from its anchor row: one 2 cells high with the pointer on row 0
    // is moved to row 1.
    if (cell.row - selectedHeight_ + 1 < 0) cell.row = selectedHeight_ - 1;
    // Wipes the old preview, so it has to come before DrawMapPreview. Presenting only after both
    // shows the move in one step.
    editor_.RedrawView();
    v.cursorColumn = cell.column;
    v.cursorRow = cell.row;
    DrawMapPreview();
    previewShown_ = true;
    editor_.PresentView();
  }
  editor_.view.DrawRulers();
  return 1;
}

// Works from the clamped cursor cell, not the pointer. A refused placement returns early, leaving
// the change flag, the last placed position and the preview as they were.
void OverlayManager::PlaceAtCursor() {
  const ObjectRecord* e = Selected();
  if (!e) return;
  editor_.ClearStatus();
  // Taken whether or not the placement succeeds, so undo always goes back to the state before the click.
  TakeSnapshot(editor_.map);
  const view::ViewState& v = editor_.view.state;
  const int x = v.originX + v.cursorColumn, y = v.originY + v.cursorRow;
  const PlaceResult result = (e->attachFlags & kAttachIsMarker)
                                 ? AttachMarker(editor_.map, *e, x, y, true)
                                 : PlaceObject(editor_.map, *e, x, y);
  if (result != PlaceResult::kPlaced) {
    if (editor_.active) editor_.StatusBeep(PlaceResultText(result).c_str());
    return;
  }
  PaletteState& state = Palette();
  state.lastPlacedX = x;
  state.lastPlacedY = y;
  state.lastPlacedFlag = 0;
  editor_.map.changed = true;
  editor_.RedrawView();
  editor_.PresentView();
  editor_.DrawRadar();
  // The redraw took the preview away; the next pointer move brings it back over the new object.
  previewShown_ = false;
}

// Placing happens on the press, while the palette box and arrows act on the release. A right press
// outside the box is ignored.
void OverlayManager::OnPressed(const Event& event) {
  if (event.modifiers & MOD_RIGHT_BUTTON) {
    if (event.param != ID_PALETTE_BOX) return;
    ShowMessage("Выбранный объект."_cp, MSG_HELP);
    // The help box took the button-up, so the box would otherwise stay pressed and report a
    // release on the next click anywhere.
    if (paletteBox_) paletteBox_->flags &= static_cast<uint16_t>(~WF_PRESSED);
    return;
  }
  if (event.param == ID_MAP_VIEW) PlaceAtCursor();
}

void OverlayManager::OnReleased(const Event& event) {
  PaletteState& state = Palette();
  switch (event.param) {
    case ID_PALETTE_BOX:
      if (event.modifiers & MOD_RIGHT_BUTTON) return;
      state.builtPage = state.currentPage;
      // Leaving the picker with Escape returns -1, which drops the earlier choice too.
      state.selection = PickObject(state.currentPage);
      DrawPreview();
      DrawPageTitle();
      // Discards input still queued from the picker, so it is not handled by the panel or the map.
      FlushInput();
      // The picker covered the map; whatever preview was there is gone.
      previewShown_ = false;
      lastColumn_ = lastRow_ = -1;
      break;
    case ID_NEXT_PAGE:
    case ID_PREVIOUS_PAGE:
      state.currentPage = event.param == ID_NEXT_PAGE ? NextPage(state.currentPage)
                                                      : PreviousPage(state.currentPage);
      // entries_ still holds the old page until the picker rebuilds it, so a kept index would
      // select an object that is not on the page now titled.
      state.selection = -1;
      DrawPreview();
      DrawPageTitle();
      if (previewShown_) ClearPreview();
      break;
    default:
      break;
  }
}

// Hover events return 1; presses, releases and everything else return 0, whether or not they were
// acted on.
int16_t OverlayManager::Main(Event& event) {
  if (!(event.type & kEventMask)) return 0;
  if (event.type != EV_WIDGET) return 0;
  switch (event.code) {
    case WE_HOVER: return OnHover(event);
    case WE_PRESSED: OnPressed(event); return 0;
    case WE_RELEASED: OnReleased(event); return 0;
    default: return 0;
  }
}

}  // namespace overlay
