// Drawing kit for the object pictures: shaded solids lit from the top-left, so buildings, rocks and
// trees read as things standing on the map.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "map_art/paint.h"

namespace map_art {

// Light falls from the top-left; a surface facing it (nx, ny towards the viewer's left/top) is
// lighter. Returns a factor for Shade().
float Lighting(float nx, float ny, float nz);
// A shading factor snapped to the few flat tones every solid is painted in (no smooth ramps).
float Tone(float k);

// Fills every pixel whose centre satisfies inside(x, y) with colour(x, y).
void FillWhere(Paint& p, int x0, int y0, int x1, int y1, const std::function<bool(float, float)>& inside,
               const std::function<Rgb(float, float)>& colour);
void Rect(Paint& p, float x, float y, float w, float h, Rgb c);
void Polygon(Paint& p, const std::vector<std::pair<float, float>>& pts, Rgb c);
void Ellipse(Paint& p, float cx, float cy, float rx, float ry, Rgb c);
// An ellipsoid lit from the top-left: rocks, bushes, tree crowns.
void Ball(Paint& p, float cx, float cy, float rx, float ry, Rgb c, float contrast = 1);
void Line(Paint& p, float x0, float y0, float x1, float y1, Rgb c, float width = 1);

// A house: front wall (x, y = top-left of the wall, w, h), a side wall `depth` pixels deep to the
// right, and a gabled roof `roofH` high.
void House(Paint& p, float x, float y, float w, float h, float depth, float roofH, Rgb wall, Rgb roof);
// A round tower standing on (cx, baseY) with a cone roof.
void Tower(Paint& p, float cx, float baseY, float r, float h, float roofH, Rgb wall, Rgb roof);
// A crenellated straight wall from x0 to x1 standing on baseY.
void Wall(Paint& p, float x0, float x1, float baseY, float h, Rgb stone);
void Door(Paint& p, float cx, float baseY, float w, float h, Rgb c);
void Flag(Paint& p, float x, float topY, Rgb c);
// The sign of everything random (towns, monsters, artifacts, resources), about 8 pixels high, or
// 4 with `small`.
void QuestionMark(Paint& p, float cx, float cy, Rgb c, bool small = false);

// Gives every picture its finishing: with `outlined`, a dark one-pixel outline around the ink (but
// under its feet), and, for things that stand, the one cast shadow of the map: the silhouette
// thrown `cast` pixels to the lower right, away from the light, as a dither where the ground shows.
void Finish(Paint& p, Rgb outline, int cast, bool outlined = true);

}  // namespace map_art
