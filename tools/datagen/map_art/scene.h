// One object picture in the making: a record's whole footprint as one painting, which the builder
// cuts into its cells afterwards so the pieces meet.
#pragma once

#include <string_view>

#include "model/catalogue/object_record.h"
#include "map_art/paint.h"

namespace datagen {
class IconSet;
}

namespace map_art {

constexpr int kCell = 32;

struct Scene {
  const ObjectRecord& rec;
  const datagen::IconSet* icons;  // may be null: painters then draw without pictograms
  int cols, rows;                 // footprint size in cells
  int frame;                      // -1: the still parts only; 0..5: an animation frame
  int cell;                       // 32, or 16 for the pictograms painted straight at the small size
  Paint pic;                      // cols * cell x rows * cell, top row first

  Scene(const ObjectRecord& r, const datagen::IconSet* i, int f, int cellSize = kCell);
  // Scale of a length given for 32-pixel cells.
  float K(float v) const { return v * cell / kCell; }

  // Whether the picture pixel lies on a cell the record draws (painting elsewhere is cut away).
  bool Drawn(int x, int y) const;
  bool DrawnCell(int col, int rowFromTop) const;
  // Picture rectangle of footprint cell i (x, y of its top-left corner).
  int CellX(int cell) const;
  int CellY(int cell) const;
  // The land terrain the object belongs to, for colouring (its group's terrain, or the first
  // terrain of its mask; dirt for objects of every land terrain).
  int Terrain() const;
  std::string_view Name() const { return rec.Name(); }
  bool Animated() const { return frame >= 0; }
  uint32_t Seed() const;
};

// Paints the scene's picture for its record.
void PaintObject(Scene& s);

// Painters by family, each in its own file.
void PaintMountain(Scene& s);
void PaintForest(Scene& s);
void PaintTown(Scene& s);
void PaintWorks(Scene& s);     // group 11: mines, lab, sawmill, lighthouse, dragon city, markers
void PaintCreature(Scene& s);  // group 12
void PaintArtifact(Scene& s);  // group 13
void PaintResource(Scene& s, int kind, float cx, float baseY, float size);
void PaintScenery(Scene& s);   // groups 0..7

// A pictogram of the icon set painted into the picture with shading, fitted into the box; returns
// false when no icon set is loaded (the caller then draws its own shape).
[[nodiscard]] bool PaintIcon(Scene& s, std::string_view name, float x, float y, float w, float h, Rgb light, Rgb dark,
               bool standing);

}  // namespace map_art
