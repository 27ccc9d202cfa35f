// Drawing map cells: the ground tile with its mirroring, the lower object layer with its marker,
// the upper layer, each animated layer with its current frame. The editing screen draws its view
// cell by cell with DrawCell; `redmap render` draws the whole map with DrawMapPicture.
#pragma once

#include <cstdint>

#include "model/catalogue/object_record.h"
#include "model/map_model.h"

class Bitmap;
class Icon;
class ResMgr;
class Tileset;

// Layers of a cell, to be combined.
enum CellLayer : int {
  LAYER_GROUND = 1,
  LAYER_LOWER = 2,  // the lower object and the attached marker
  LAYER_UPPER = 4,
  LAYER_ALL = 7,
};

// The sets one zoom level draws from: 32-pixel cells at zoom 0, 16-pixel cells at zoom 1.
struct CellArt {
  int cellPixels = 32;
  const Tileset* ground = nullptr;      // "ground32.til" / "ground16.til"
  const Tileset* cover = nullptr;       // "clof32.til" / "clof16.til": hides a map not yet saved
  Icon* groups[kSpriteGroups] = {};     // the sprite set of each group
};

// The 4 tile sets and 28 sprite sets of both zoom levels, obtained from the resource manager and
// each released once when this goes. A missing set ends the program with a message naming it, as
// every missing resource does.
class CellArtSets {
 public:
  explicit CellArtSets(ResMgr& resources);
  ~CellArtSets();
  CellArtSets(const CellArtSets&) = delete;
  CellArtSets& operator=(const CellArtSets&) = delete;

  const CellArt& At(int zoom) const { return art_[zoom ? 1 : 0]; }

 private:
  ResMgr& resources_;
  CellArt art_[2];
};

// The names of everything CellArtSets loads, for a caller that checks an archive first.
int CellArtEntryCount();
const char* CellArtEntryName(int i);

// Draws map cell (x, y) with its top-left corner at pixel (px, py) of the target. `frame` is the
// animation frame 0..5: an animated layer draws its sprite and then sprite + 1 + frame on top.
// With `hidden` (a generated map held back until it is saved) only the cover tile (x + y) & 3 is
// drawn, and only when the upper layer is asked for; the view then draws at zoom 0 and passes its art. A cell outside the map, or a tile that would
// not lie wholly inside the target, draws nothing; sprites outside their set draw nothing.
void DrawCell(const MapModel& map, int x, int y, const CellArt& art, Bitmap& target, int px, int py,
              int layers, int frame, bool hidden = false);

// The rectangle of `columns` x `rows` map cells from (x, y), every layer, cell (x + i, y + j) at
// (px + i * s, py + j * s) with s = art.cellPixels: DrawCell for each, row by row.
void DrawCells(const MapModel& map, int x, int y, int columns, int rows, const CellArt& art, Bitmap& target,
               int px, int py, int frame, bool hidden = false);

// The whole map, every layer, cell (x, y) at (x * s, y * s); the target must be at least 72 s pixels
// square (s = art.cellPixels), else nothing is drawn.
void DrawMapPicture(const MapModel& map, const CellArt& art, Bitmap& target, int frame);
