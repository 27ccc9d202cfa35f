// Pictures of physical palette indices: bitmaps read from the archive (".bmp"), bitmaps made in
// memory (saved screen areas), and the frame buffer itself.
#pragma once

#include <cstdint>
#include <string>

#include "base/res/resource.h"

class ResMgr;

class Bitmap : public Resource {
 public:
  static constexpr int16_t kType = RES_BITMAP;

  // Read from the archive entry `fileId` (the resource manager's typed load).
  Bitmap(ResMgr& resources, int16_t fileId, const char* name);
  // Made in memory: owned by its maker, pixels left uninitialised.
  Bitmap(uint16_t tagWord, uint16_t w, uint16_t h);
  // Empty: no pixels; the screen manager lends the display's pixel memory to one.
  Bitmap();
  // Frees the pixels unless they were lent (whoever lends memory clears `pixels` first).
  ~Bitmap() override;

  uint16_t tag = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t* pixels = nullptr;
};

// The whole bitmap to (x, y) of the frame buffer.
void DrawBitmap(Bitmap* bitmap, int x, int y);
// Fills the bitmap from the frame buffer at (x, y), e.g. to keep the screen under a window.
void GrabScreen(Bitmap* bitmap, int x, int y);
// Fills the bitmap from the rectangle of `other` at (x, y), as large as the bitmap.
void GrabFrom(Bitmap* bitmap, Bitmap* other, int x, int y);
// A raw picture file: the 768 bytes of "combat.pal" as stored, then the pixels, written whole or
// not at all (a file of that name stays as it was). False with the reason in `error` when the file
// cannot be written.
[[nodiscard]] bool WriteRaw(Bitmap* bitmap, const char* path, std::string* error = nullptr);
