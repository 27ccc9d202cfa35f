// Palettes (".pal", 256 colours of 6-bit red, green, blue in logical order), the working palette
// that holds the colours shown, and the fades.
#pragma once

#include <cstdint>

#include "base/res/resource.h"

class ResMgr;

class Palette : public Resource {
 public:
  static constexpr int16_t kType = RES_PALETTE;

  Palette(ResMgr& resources, int16_t fileId, const char* name);
  // Empty, id -1: the working palette.
  Palette();

  uint8_t data[768];
};

uint8_t* PaletteData(Palette* palette);
// Reorders a block in place from logical to physical order (ColourMap); entries no logical colour
// reaches end up black.
void RemapPalette(uint8_t* block);

// The working palette, made at start-up and destroyed at shutdown (null outside that time). This
// module is its one owner; everyone else only looks at it through WorkingPalette.
Palette* WorkingPalette();
Palette* MakeWorkingPalette();    // makes it (black) if it does not exist yet, and returns it
void DestroyWorkingPalette();

// The colours 214..245 of the working palette as it was last set (32 x 3 bytes), which the colour
// cycling of the screen manager turns.
extern uint8_t gCycleColours[96];

// Copies the block into the working palette and the cycling store, and shows it when `show` is set.
void SetWorkingPalette(const uint8_t* block, bool show);
// From black up to the working palette, and down again; `step` colour levels a step, doubled in a
// window. The working palette itself is left as it is.
void FadeIn(int step);
void FadeOut(int step);
