/*
 * Draws map cells into a bitmap, with one set of art for 32-pixel cells and one for 16-pixel
 * cells. CellArtSets fetches both from the resource manager and releases them when destroyed, so
 * it must outlive any drawing that uses its art. The public drawing functions all lead to
 * DrawOneCell, which paints ground, lower object, marker and upper object in that order, so later
 * layers cover earlier ones.
 */
#include "editor/view/cell_drawing.h"

#include "base/res/bitmap.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/res/tileset.h"
#include "model/catalogue/catalogue.h"

namespace {

// Indexed by zoom: 0 is the 32-pixel set, 1 the 16-pixel set.
constexpr const char* kGroundSets[2] = {"ground32.til", "ground16.til"};
constexpr const char* kCoverSets[2] = {"clof32.til", "clof16.til"};

// One object layer: the sprite and, when animated, the current frame over it. Inlined, like the
// cell below, into the loop over the view's cells, so an empty layer costs a test.
[[gnu::always_inline]] inline void DrawLayer(const CellArt& art, int group, uint8_t sprite, bool animated,
                                             int frame, Bitmap& target, int px, int py) {
  // The group comes from four bits and can be as high as 15, so it is checked before it indexes
  // the array. An icon that is not there skips the layer.
  if (sprite == kNoSprite || group >= kSpriteGroups || !art.groups[group]) return;
  Icon* set = art.groups[group];
  BlitIcon(set, &target, static_cast<int16_t>(px), static_cast<int16_t>(py), sprite);
  // Frames follow their base sprite: sprite 10 at frame 2 draws 10, then 13 over it.
  if (animated) BlitIcon(set, &target, static_cast<int16_t>(px), static_cast<int16_t>(py), sprite + 1 + frame);
}

// A tile is drawn whole or not at all: 32 pixels at px = 620 would end at 652, so a target 640
// wide skips it.
inline bool TileFits(const Tileset* tiles, const Bitmap& target, int px, int py) {
  return tiles && target.pixels && px >= 0 && py >= 0 && px + tiles->width <= target.width &&
         py + tiles->height <= target.height;
}

}  // namespace

CellArtSets::CellArtSets(ResMgr& resources) : resources_(resources) {
  for (int zoom = 0; zoom < 2; ++zoom) {
    CellArt& a = art_[zoom];
    a.cellPixels = zoom ? 16 : 32;
    a.ground = resources_.GetTileset(kGroundSets[zoom]);
    a.cover = resources_.GetTileset(kCoverSets[zoom]);
    for (int g = 0; g < kSpriteGroups; ++g) a.groups[g] = resources_.GetIcon(SpriteSetName(g, zoom));
  }
}

CellArtSets::~CellArtSets() {
  for (CellArt& a : art_) {
    resources_.Release(const_cast<Tileset*>(a.ground));
    resources_.Release(const_cast<Tileset*>(a.cover));
    for (Icon* icon : a.groups) resources_.Release(icon);
  }
}

// Two ground sets, two cover sets, and each sprite group once per zoom.
int CellArtEntryCount() { return 4 + 2 * kSpriteGroups; }

const char* CellArtEntryName(int i) {
  if (i < 0 || i >= CellArtEntryCount()) return nullptr;
  if (i < 2) return kGroundSets[i];
  if (i < 4) return kCoverSets[i - 2];
  i -= 4;
  // Both zooms of a group are neighbours: entry 7 becomes 3 here, which is group 1 at zoom 1.
  return SpriteSetName(i / 2, i % 2);
}

namespace {

[[gnu::always_inline]] inline void DrawOneCell(const MapModel& map, int x, int y, const CellArt& art,
                                               Bitmap& target, int px, int py, int layers, int frame,
                                               bool hidden) {
  if (!InsideMap(x, y) || !target.pixels) return;
  // A frame out of range shows the first one instead of reading past the animation.
  if (frame < 0 || frame >= kAnimationFrames) frame = 0;
  if (hidden) {
    // A hidden cell shows only its cover, which counts as the upper layer. The position picks one
    // of four tiles, so neighbours differ: cell (5, 6) takes 11 & 3 = 3.
    if ((layers & LAYER_UPPER) && TileFits(art.cover, target, px, py))
      DrawTile(art.cover, static_cast<uint16_t>((x + y) & 3), &target, px, py);
    return;
  }
  const Cell& cell = map.CellAt(x, y);
  if ((layers & LAYER_GROUND) && TileFits(art.ground, target, px, py)) {
    uint16_t index = cell.ground;
    // The flips travel in the same 16-bit value as the tile number.
    if (cell.flags & CELL_MIRROR_V) index |= kTileFlipVertical;
    if (cell.flags & CELL_MIRROR_H) index |= kTileMirror;
    DrawTile(art.ground, index, &target, px, py);
  }
  if (layers & LAYER_LOWER) {
    DrawLayer(art, cell.lowerGroup & 15, cell.lowerSprite, cell.flags & CELL_LOWER_ANIMATED, frame,
              target, px, py);
    // The marker belongs to the lower layer, so it is left out along with it, and it has no
    // animation.
    if (cell.flags & CELL_MARKER)
      DrawLayer(art, kGroupResources, cell.markerSprite, false, frame, target, px, py);
  }
  if (layers & LAYER_UPPER)
    DrawLayer(art, cell.upperGroup & 15, cell.upperSprite, cell.flags & CELL_UPPER_ANIMATED, frame,
              target, px, py);
}

}  // namespace

void DrawCell(const MapModel& map, int x, int y, const CellArt& art, Bitmap& target, int px, int py,
              int layers, int frame, bool hidden) {
  DrawOneCell(map, x, y, art, target, px, py, layers, frame, hidden);
}

void DrawCells(const MapModel& map, int x, int y, int columns, int rows, const CellArt& art, Bitmap& target,
               int px, int py, int frame, bool hidden) {
  // Columns and rows may run past the map's edge, because DrawOneCell skips cells outside it.
  const int s = art.cellPixels;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      DrawOneCell(map, x + column, y + row, art, target, px + column * s, py + row * s, LAYER_ALL, frame, hidden);
}

void DrawMapPicture(const MapModel& map, const CellArt& art, Bitmap& target, int frame) {
  const int s = art.cellPixels;
  // The target must hold the whole map at this cell size; a smaller one is left untouched, not
  // partly filled.
  if (!target.pixels || target.width < kMapWidth * s || target.height < kMapHeight * s) return;
  DrawCells(map, 0, 0, kMapWidth, kMapHeight, art, target, 0, 0, frame);
}
