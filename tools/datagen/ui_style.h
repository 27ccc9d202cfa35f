// The look of the editor's interface, shared by every screen, panel, button and dialog: dark
// carved stone with gold trim, lit from the top-left. Everything here draws with fixed palette
// ramps so that the program's darkening (disabled buttons, shaded areas) stays within a material.
#pragma once

#include <string_view>

#include "fonts.h"
#include "icon_render.h"
#include "image.h"

namespace datagen::ui {

// A repeatable pseudo-random value 0..255 for a pixel (the same picture on every build).
uint8_t Hash(int x, int y, int seed);

// Stone texture in kGrey around ramp position `base` (larger = darker).
void Stone(Image& img, Box b, int seed, int base = 14);
// Dressed stone blocks in courses (the editing screen's walls).
void Masonry(Image& img, Box b, int seed, int base = 16);
// Dark polished wood (the rulers, the radar's surround), grain running along the longer side.
void Wood(Image& img, Box b, int seed, int base = 14);
// One-pixel bevel: light on the top and left, dark on the bottom and right (reversed when sunken).
void Bevel(Image& img, Box b, bool sunken, uint8_t light, uint8_t dark);
// The gold trim: a dark line, a gold line and a dark line, `b` being the outer edge.
void GoldRim(Image& img, Box b);
// A recessed black well framed in gold, for the map, the radar and text fields.
void Well(Image& img, Box b);

// A dialog's background: a stone frame with gold trim around a parchment field.
Image DialogPanel(int w, int h, int seed);
// Parchment texture in kSand (light).
void Parchment(Image& img, Box b, int seed);

// A button face of w x h in one of three states.
enum class Face { Normal, Pressed, Lit };
Image Plate(int w, int h, Face face, int seed);
// The plate with a pictogram (from the icon set) centred on it; pressed plates shift the
// pictogram one pixel down-right.
Image IconButton(const IconSet& icons, std::string_view icon, int w, int h, Face face, int seed,
                 pal::Ramp ramp = pal::kGold, int iconSize = 0);
// The plate with a word centred on it, in code page 1251.
Image TextButton(const BitmapFont& font, std::string_view cp1251, int w, int h, Face face, int seed);

// An arrow for the scroll buttons: direction 0 up, 1 up-right, 2 right ... 7 up-left.
Image ArrowButton(int size, int direction, Face face);

// Puts `pic` centred in the box.
void PlaceCentred(Image& dst, const Image& pic, Box b, int dx = 0, int dy = 0);

}  // namespace datagen::ui
