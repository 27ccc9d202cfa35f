/*
 * Loads 768-byte palettes and keeps one shared working palette, which SetWorkingPalette fills and
 * the fades read. The fades send darkened copies to the display, so the working palette keeps its
 * colours and can be faded in again. It is created on first need and is all black until set.
 */
#include "base/res/palette.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/display.h"
#include "base/frame_buffer.h"
#include "base/res/res_mgr.h"

namespace {
std::unique_ptr<Palette> gWorkingPalette;
}  // namespace

uint8_t gCycleColours[96] = {};

Palette::Palette(ResMgr& resources, int16_t fileId, const char* /*name*/)
    : Resource(RES_PALETTE, 1, fileId) {
  std::vector<uint8_t> entry = resources.ReadEntry(static_cast<uint16_t>(fileId));
  if (entry.size() < sizeof data) {
    char problem[80];
    std::snprintf(problem, sizeof problem, "a palette needs 768 bytes, it has %zu", entry.size());
    resources.EntryDamaged(problem);
  }
  std::memcpy(data, entry.data(), sizeof data);
}

Palette::Palette() : Resource(RES_PALETTE, 1, -1) { std::memset(data, 0, sizeof data); }

uint8_t* PaletteData(Palette* palette) { return palette ? palette->data : nullptr; }

void RemapPalette(uint8_t* block) {
  if (!block) return;
  // A separate block is needed because writing in place would overwrite colours not yet moved.
  // Slots that no ColourMap entry names become black.
  uint8_t physical[768] = {};
  for (int n = 0; n < 256; ++n) std::memcpy(physical + ColourMap[n] * 3, block + n * 3, 3);
  std::memcpy(block, physical, sizeof physical);
}

Palette* WorkingPalette() { return gWorkingPalette.get(); }

Palette* MakeWorkingPalette() {
  if (!gWorkingPalette) gWorkingPalette = std::make_unique<Palette>();
  return gWorkingPalette.get();
}

void DestroyWorkingPalette() { gWorkingPalette.reset(); }

void SetWorkingPalette(const uint8_t* block, bool show) {
  if (!block) return;
  Palette* working = MakeWorkingPalette();
  std::memcpy(working->data, block, sizeof working->data);
  // Colours 214 to 245: 32 colours of 3 bytes each.
  std::memcpy(gCycleColours, working->data + 214 * 3, sizeof gCycleColours);
  if (show) SetDisplayPalette(working->data);
}

namespace {

int FadeStep(int step) {
  // A step below 1 would never reach the end of the fade.
  if (step < 1) step = 1;
  if (!display::IsFullScreen()) step *= 2;
  return step;
}

}  // namespace

void FadeIn(int step) {
  const uint8_t* target = MakeWorkingPalette()->data;
  int s = FadeStep(step);
  uint8_t shown[768] = {};
  bool endShown = false;
  for (int d = 0; d < 64; d += s) {
    // Step 2 ends at d = 62, one level short of the target, so the call after the loop completes
    // the fade; step 1 lands on 63 and needs no extra frame.
    if (d == 63) {
      SetDisplayPalette(target);
      endShown = true;
      continue;
    }
    for (int i = 0; i < 768; ++i) {
      int v = target[i] - (63 - d);
      shown[i] = static_cast<uint8_t>(v > 0 ? v : 0);
    }
    SetDisplayPalette(shown);
  }
  if (!endShown) SetDisplayPalette(target);
}

void FadeOut(int step) {
  int s = FadeStep(step);
  uint8_t shown[768];
  std::memcpy(shown, MakeWorkingPalette()->data, sizeof shown);
  auto darken = [&] {
    // Each frame darkens the one before and stops at 0: with s = 4 a component of 10 goes to 6, 2,
    // 0.
    for (uint8_t& v : shown) v = static_cast<uint8_t>(v > s ? v - s : 0);
    SetDisplayPalette(shown);
  };
  bool endReached = false;
  for (int d = 0; d < 64; d += s) {
    darken();
    if (d == 63) endReached = true;
  }
  if (!endReached) darken();
}
