/*
 * Paints terrain onto the map from presses on the map view and runs the swatch palette that picks
 * it. Main sends a swatch press to SelectTerrain, a map press to Stroke and the repair key to
 * RepairAll. Stroke takes a snapshot before changing anything, stays in stroke::Follow until a
 * button goes up, then has FixTerrain settle the ground against that snapshot. Ground numbers come
 * in runs of 20, so t * 20 is the first plain tile of terrain t.
 */
#include "editor/terrain/terrain_manager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/message_box.h"
#include "core/random.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "editor/edit/edit_manager.h"
#include "editor/edit/panel_widgets.h"
#include "model/fix_terrain.h"
#include "editor/view/cell_drawing.h"

namespace terrain {
namespace {

// The tool panel and its palette, in screen pixels (the editing screen's window lies at 0, 0).
constexpr int kPanelX = 480, kPanelY = 197, kPanelW = 144, kPanelH = 139;
constexpr int kPanelSprite = 20;  // of "buttons.icn"
constexpr int kSwatchX = 488, kSwatchY = 204, kSwatchW = 96, kSwatchH = 18;
constexpr int kFrameSprite = 7;   // of "terrains.icn"
constexpr uint8_t kFrameColour = 118;
constexpr int kAreaY = 160;
constexpr uint16_t kEveryCategory = 0xFFFF;
constexpr uint8_t kFillClearsFlags = 0x20 | 0x40;

int16_t SwatchY(int t) { return static_cast<int16_t>(kSwatchY + kSwatchH * t); }

}  // namespace

// The static outlives any one manager, and the reference lets SelectTerrain write it, so Open can
// restore the choice made under an earlier manager.
int& RememberedTerrain() {
  static int remembered = 0;
  return remembered;
}

void FillTerrain(MapModel& map, int x, int y, int w, int h, int t) {
  // Clipping moves both edges: x = -1 with w = 3 gives columns 0 and 1, not three columns from 0.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, kMapWidth), y1 = std::min(y + h, kMapHeight);
  if (x0 >= x1 || y0 >= y1) return;
  RemoveObjects(map, x0, y0, x1 - x0, y1 - y0, kEveryCategory, false);
  // Row by row, like every scan of the map: the same seed gives the same variants.
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) {
      Cell& c = map.CellAt(i, j);
      // Terrain 2 starts at 40, and the random offset picks one of its plain variants.
      c.ground = static_cast<uint8_t>(t * 20 + RandomInt(0, 3));
      c.flags &= static_cast<uint8_t>(~kFillClearsFlags);
    }
}

void RepairAll(MapModel& map) {
  // No snapshot is taken here, so the repair measures against the last one. Variants come
  // afterwards because the repair can leave cells on the first plain tile.
  for (int t = 0; t < kTerrainCount; ++t) FixTerrain(map, ProcessRandom(), t, true, false, false);
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) {
      Cell& c = map.CellAt(x, y);
      if (c.ground % 20 == 0) c.ground = static_cast<uint8_t>(c.ground + RandomInt(0, 3));
    }
}

TerrainManager::~TerrainManager() {
  // Closing also clears the callback that holds this; left in place, it could call into a
  // destroyed manager.
  if (active) Close();
  DestroyWidgets();
}

int16_t TerrainManager::Open(int16_t orderValue) {
  Window* window = editor_.GetWindow();
  if (window) {
    panel_ = new SpriteWidget(kPanelX, kPanelY, kPanelW, kPanelH, "buttons.icn", kPanelSprite, 0,
                              ID_TERRAIN_PANEL, SPRITE_PLAIN, 0);
    // The window owns the widget from here; the raw pointer is kept only to reach it later.
    window->AddWidget(std::unique_ptr<Widget>(panel_), -1);
    for (int i = 0; i < kTerrainCount; ++i) {
      buttons_[i] = new SpriteWidget(kSwatchX, SwatchY(i), kSwatchW, kSwatchH, "terrains.icn", i, 0,
                                     static_cast<int16_t>(ID_FIRST_TERRAIN + i), SPRITE_PLAIN, 0);
      window->AddWidget(std::unique_ptr<Widget>(buttons_[i]), -1);
    }
    frame_ = new SpriteWidget(kSwatchX, SwatchY(current_), kSwatchW, kSwatchH, "terrains.icn",
                              kFrameSprite, 0, ID_TERRAIN_FRAME, SPRITE_IN_COLOUR, kFrameColour);
    // The frame lies over the chosen swatch; it only shows, so presses reach the swatch below
    // (its help text included).
    frame_->flags &= static_cast<uint16_t>(~WF_ACTIVE);
    window->AddWidget(std::unique_ptr<Widget>(frame_), -1);
    area_ = new HotAreaWidget(kPanelX, kAreaY, kPanelW, kPanelH, -1, 0);
    window->AddWidget(std::unique_ptr<Widget>(area_), -1);
  }
  MarkOpen(KIND_EDITOR, orderValue, "terrainManager");
  // Comes after the widgets are built so that the frame, placed at current_, moves to the
  // remembered swatch.
  SelectTerrain(RememberedTerrain());
  // Chosen with its button, the tool says how its brushes work; a start, a load or a new map
  // leave the status line as it is.
  editor_.toolButtonPressed = [this] { editor_.StatusNote(BrushNote()); };
  return 0;
}

void TerrainManager::DestroyWidgets() {
  if (!panel_ && !frame_ && !area_) return;
  Window* window = editor_.GetWindow();
  DropPanelWidget(window, area_);
  DropPanelWidget(window, frame_);
  for (SpriteWidget*& b : buttons_) DropPanelWidget(window, b);
  DropPanelWidget(window, panel_);
}

void TerrainManager::Close() {
  editor_.toolButtonPressed = nullptr;
  DestroyWidgets();
  if (Window* window = editor_.GetWindow()) window->Redraw(true);
  active = 0;
}

void TerrainManager::SelectTerrain(int t) {
  // An index outside 0..6 is ignored and the earlier choice stays, which keeps t * 20 a real
  // terrain's tile.
  if (t < 0 || t >= kTerrainCount) return;
  current_ = t;
  if (frame_) frame_->y = SwatchY(t);
  if (Window* window = editor_.GetWindow()) window->Redraw(true);
  RememberedTerrain() = t;
}

int16_t TerrainManager::Main(Event& event) {
  if (!(event.type & eventMask)) return 0;
  if (event.type == EV_KEY_DOWN && event.code == kRepairKey) {
    RepairAll(editor_.map);
    ShowView();
    return 0;
  }
  if (event.type != EV_WIDGET) return 0;
  const int16_t id = event.param;
  if (event.code == WE_HOVER) return editor_.TrackPointer(event);
  if (event.code != WE_PRESSED) return 0;
  const bool onSwatch = id >= ID_FIRST_TERRAIN && id <= ID_LAST_TERRAIN;
  // Handled before the swatch and map branches, so a right press never selects or paints.
  if (event.modifiers & MOD_RIGHT_BUTTON) {
    if (!onSwatch && id != ID_TERRAIN_PANEL) return 0;
    ShowMessage(onSwatch ? TerrainHelp(id) : BrushHelp(), MSG_HELP);
    // The help box took the button's release.
    if (Window* window = editor_.GetWindow()) window->Send(WidgetEvent(WE_CLEAR_FLAGS, id, WF_PRESSED));
  } else if (onSwatch) {
    SelectTerrain(id - ID_FIRST_TERRAIN);
  } else if (id == ID_MAP_VIEW) {
    Stroke(event.modifiers);
  }
  return 0;
}

void TerrainManager::ShowView() {
  editor_.RedrawView();
  editor_.PresentView();
  editor_.DrawRadar();
}

void TerrainManager::PaintCellsInView(int vx, int vy, int w, int h, int t) {
  const view::ViewState& v = editor_.view.state;
  const int x = v.originX + vx, y = v.originY + vy;
  // Clipped to the map, so a brush at the edge paints what lies inside.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, kMapWidth), y1 = std::min(y + h, kMapHeight);
  if (x0 >= x1 || y0 >= y1) return;
  MapModel& map = editor_.map;
  RemoveObjects(map, x0, y0, x1 - x0, y1 - y0, kEveryCategory, false);
  const int n = view::VisibleCount(v.zoom);
  for (int i = x0; i < x1; ++i)
    for (int j = y0; j < y1; ++j) {
      // The first plain tile without FillTerrain's random offset; Stroke runs the repair once the
      // button is up.
      map.CellAt(i, j).ground = static_cast<uint8_t>(t * 20);
      const int column = i - v.originX, row = j - v.originY;
      // Cells outside the view still change in the map; only their drawing is skipped.
      if (column >= 0 && column < n && row >= 0 && row < n)
        editor_.view.DrawCell(i, j, column, row, LAYER_ALL);
    }
  const int s = view::TileSize(v.zoom);
  const int px = vx * s + view::kViewX, py = vy * s + view::kViewY;
  // The presented part stops at the 640 x 480 screen: 64 pixels of brush at px = 600 are cut to
  // 40.
  const int pw = std::min(w * s, 640 - px), ph = std::min(h * s, 480 - py);
  if (pw > 0 && ph > 0)
    UpdateRect(static_cast<int16_t>(px), static_cast<int16_t>(py), static_cast<int16_t>(pw),
               static_cast<int16_t>(ph));
  editor_.DrawRadar();
}

void TerrainManager::Stroke(uint16_t modifiers) {
  // Chosen once from the press, so letting go of Shift or Ctrl in mid-stroke does not change the
  // brush.
  const stroke::Brush brush = stroke::BrushFor(modifiers, true);
  view::CellRect& dragged = editor_.view.state.dragged;
  dragged = view::CellRect{};
  const stroke::MapCell start = stroke::CellUnderPointer(editor_);
  // Must come before the first painted cell, because the repair puts patches that are too thin
  // back to this state.
  TakeSnapshot(editor_.map);
  // The terrain of each cell at the press, row by row. It shows whether the stroke covered other
  // land and whether any change outlasts the repair.
  std::vector<uint8_t> before(static_cast<size_t>(kMapWidth) * kMapHeight);
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) before[y * kMapWidth + x] = static_cast<uint8_t>(TerrainOf(editor_.map.CellAt(x, y).ground));
  bool changedAny = false;
  // Compares with the terrain at the press, not the live map, so crossing a cell twice gives the
  // same answer.
  auto paintedOver = [&](int x, int y, int w, int h) {
    for (int j = std::max(y, 0); j < std::min(y + h, kMapHeight); ++j)
      for (int i = std::max(x, 0); i < std::min(x + w, kMapWidth); ++i)
        if (before[j * kMapWidth + i] != current_) changedAny = true;
  };

  stroke::Follow(editor_, last_, [&](stroke::MapCell cell) {
    const view::ViewState& v = editor_.view.state;
    switch (brush) {
      case stroke::Brush::Single:
        paintedOver(cell.x, cell.y, 1, 1);
        PaintCellsInView(cell.x - v.originX, cell.y - v.originY, 1, 1, current_);
        break;
      case stroke::Brush::TwoByTwo:
        paintedOver(cell.x, cell.y, 2, 2);
        // At the last column or row the brush shrinks to one cell, which also narrows the
        // rectangle PaintCellsInView presents.
        PaintCellsInView(cell.x - v.originX, cell.y - v.originY, cell.x == kMapWidth - 1 ? 1 : 2,
                         cell.y == kMapHeight - 1 ? 1 : 2, current_);
        break;
      case stroke::Brush::Rectangle:
        // Dragging changes only the outline; the map is filled after the release.
        dragged = stroke::Span(start, cell);
        ShowView();
        break;
    }
  });

  if (brush == stroke::Brush::Rectangle && dragged.Set()) {
    paintedOver(dragged.x, dragged.y, dragged.w, dragged.h);
    FillTerrain(editor_.map, dragged.x, dragged.y, dragged.w, dragged.h, current_);
  }
  // Cleared before ShowView so that the outline is not drawn over the finished ground.
  dragged = view::CellRect{};
  FixTerrain(editor_.map, ProcessRandom(), current_, true, false, false);
  ShowView();
  // Back to (-1, -1); otherwise a next stroke starting in this same cell would not count it as
  // entered.
  last_ = stroke::MapCell{};
  // The repair took back every cell the stroke gave a new land: say why, or it looks as if the
  // brush did nothing.
  if (!changedAny) return;
  // A single cell whose terrain differs from the press is enough to leave the status line alone.
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x)
      if (before[y * kMapWidth + x] != TerrainOf(editor_.map.CellAt(x, y).ground)) return;
  editor_.StatusNote(NothingPaintedNote());
}

}  // namespace terrain
