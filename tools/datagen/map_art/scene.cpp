/*
 * Sets up one painting for an object's whole footprint, tells painters which cells and terrain it
 * covers, and hands it to a painter chosen by sprite group. The constructor sizes the picture from
 * the record, and the painters then draw into that shared picture. Random layouts start from a
 * seed made of the record alone.
 */
#include "map_art/scene.h"

#include <cmath>

#include "icon_render.h"
#include "map_art/draw.h"
#include "map_art/ground.h"
#include "map_art/noise.h"

namespace map_art {

Scene::Scene(const ObjectRecord& r, const datagen::IconSet* i, int f, int cellSize)
    : rec(r), icons(i), cols(ObjectWidth(r)), rows(ObjectHeight(r)), frame(f), cell(cellSize),
      pic(cols * cellSize, rows * cellSize) {}

int Scene::CellX(int i) const { return FootprintCellOffset(i).dx * cell; }
// Vertical offsets count from the bottom row: with two rows, dy 0 lands on row 1 and dy -1 on row
// 0.
int Scene::CellY(int i) const { return (rows - 1 + FootprintCellOffset(i).dy) * cell; }

bool Scene::DrawnCell(int col, int rowFromTop) const {
  for (int i = 0; i < kFootprintCells; ++i)
    if (rec.Draws(i) && CellX(i) == col * cell && CellY(i) == rowFromTop * cell) return true;
  return false;
}

bool Scene::Drawn(int x, int y) const {
  if (!pic.In(x, y)) return false;
  return DrawnCell(x / cell, y / cell);
}

int Scene::Terrain() const {
  if (rec.group <= 6) return rec.group;
  // A mask matches when it holds exactly one land bit: 8 gives terrain 3, while 8 + 4 falls
  // through to dirt.
  for (int t = 1; t <= 6; ++t)
    if (rec.terrainMask == (1u << t)) return t;
  if (rec.terrainMask == 0x01) return kWater;
  return kDirt;
}

uint32_t Scene::Seed() const {
  // The frame stays out of the hash, so random shapes keep their places through an animation.
  uint32_t h = rec.group * 7919u;
  for (char c : rec.Name()) h = Hash(h, static_cast<uint8_t>(c));
  return h;
}

bool PaintIcon(Scene& s, std::string_view name, float x, float y, float w, float h, Rgb light, Rgb dark,
               bool standing) {
  if (!s.icons) return false;
  int iw = static_cast<int>(w), ih = static_cast<int>(h);
  std::vector<float> cov =
      s.icons->Coverage(name, iw, ih, standing ? datagen::Fit::Bottom : datagen::Fit::Centre, 0);
  // Reading outside the box gives 0, so ink touching the border counts as an edge.
  auto at = [&](int i, int j) { return (i < 0 || j < 0 || i >= iw || j >= ih) ? 0.f : cov[j * iw + i]; };
  for (int j = 0; j < ih; ++j)
    for (int i = 0; i < iw; ++i) {
      float a = at(i, j);
      if (a < 0.45f) continue;
      // Shade by position and by the ink's own relief: pixels near a hole or edge on the lower
      // right are darker, on the upper left lighter.
      float relief = at(i - 1, j - 1) - at(i + 1, j + 1);
      float t = Clamp01(0.25f + 0.55f * (static_cast<float>(i + j) / (iw + ih)) - 0.35f * relief);
      t = std::round(t * 3) / 3;  // the few flat tones every solid is painted in
      s.pic.Set(static_cast<int>(x) + i, static_cast<int>(y) + j, Mix(light, dark, t));
    }
  return true;
}

void PaintObject(Scene& s) {
  switch (s.rec.group) {
    case 8: PaintMountain(s); break;
    case 9: PaintForest(s); break;
    case 10: PaintTown(s); break;
    case 11: PaintWorks(s); break;
    case 12: PaintCreature(s); break;
    case 13: PaintArtifact(s); break;
    default: PaintScenery(s); break;
  }
}

}  // namespace map_art
