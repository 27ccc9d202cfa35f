// The terrain tool ("terrainManager"): the palette of the seven terrains in the tool panel, and
// strokes on the map view that paint the chosen terrain one cell, 2 by 2 cells or a dragged
// rectangle at a time. Every stroke ends with terrain repair over the whole map (fix_terrain.h),
// so patches too thin to draw go back to what they were and every cell gets its proper shape.
#pragma once

#include <cstdint>

#include "base/input/input_manager.h"
#include "base/manager.h"
#include "model/map_model.h"
#include "editor/terrain/stroke.h"

class EditManager;
class HotAreaWidget;
class SpriteWidget;

namespace terrain {

// Widget ids of the palette: 51 water .. 57 dirt, and the selection frame.
enum : int16_t {
  ID_FIRST_TERRAIN = 51,
  ID_LAST_TERRAIN = 57,
  ID_TERRAIN_FRAME = 25,
  ID_TERRAIN_PANEL = 58,  // the panel around the buttons: its right-click help tells the brushes
};
constexpr int kTerrainCount = 7;
constexpr int kRepairKey = SC_R;

// The terrain last chosen, kept while the tool is closed so the palette shows it again.
int& RememberedTerrain();

// The help text of a terrain button (code page 1251), or none for other ids.
const char* TerrainHelp(int16_t id);
// How the brushes work: the panel's help, and the status line's note when the tool is chosen.
const char* BrushHelp();
const char* BrushNote();
// After a stroke whose cells all went back to the land they were (lone cells, thin strips).
const char* NothingPaintedNote();

// Map operations of the tool, without drawing.
// Each cell of the rectangle loses its lower-layer objects (whole objects, by their serials) and
// gets a random plain tile of the terrain; flags 0x20 and 0x40 are cleared. Clipped to the map.
void FillTerrain(MapModel& map, int x, int y, int w, int h, int t);
// The R key: repair for every terrain against the snapshot as it stands, then a random variant
// for every cell left on the first plain tile.
void RepairAll(MapModel& map);

class TerrainManager : public Manager {
 public:
  static constexpr uint16_t kEventMask = 0x32F;

  explicit TerrainManager(EditManager& editor) : editor_(editor) {}
  ~TerrainManager() override;

  int16_t Open(int16_t order) override;
  void Close() override;
  int16_t Main(Event& event) override;

  void SelectTerrain(int t);
  // Paints the w x h cells whose top-left cell is (vx, vy) in view cells: their lower objects go,
  // they get the first plain tile of t, and the visible ones are drawn and presented at once.
  void PaintCellsInView(int vx, int vy, int w, int h, int t);

  int CurrentTerrain() const { return current_; }
  stroke::MapCell LastCell() const { return last_; }
  uint16_t eventMask = kEventMask;

 private:
  void Stroke(uint16_t modifiers);
  void ShowView();
  void DestroyWidgets();

  EditManager& editor_;
  int current_ = 0;
  stroke::MapCell last_;
  SpriteWidget* panel_ = nullptr;
  SpriteWidget* buttons_[kTerrainCount] = {};
  SpriteWidget* frame_ = nullptr;
  HotAreaWidget* area_ = nullptr;
};

}  // namespace terrain
