/*
 * Builds pictures from archive entries or at a requested size, and copies pixels between them and
 * the frame buffer. The drawing and grabbing functions only choose the rectangles and leave the
 * pixel work to CopyRect and GrabRect. An allocated picture owns width * height bytes, which the
 * destructor frees; WriteRaw saves them behind a palette.
 */
#include "base/res/bitmap.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/frame_buffer.h"
#include "base/res/palette.h"
#include "base/res/res_mgr.h"
#include "core/durable_file.h"

Bitmap::Bitmap(ResMgr& resources, int16_t fileId, const char* /*name*/)
    : Resource(RES_BITMAP, 1, fileId) {
  std::vector<uint8_t> entry = resources.ReadEntry(static_cast<uint16_t>(fileId));
  // Tag, width and height are little-endian words filling these 6 bytes; the check also keeps the
  // unsigned entry.size() - 6 below from wrapping round.
  if (entry.size() < 6) resources.EntryDamaged("a bitmap needs at least 6 bytes");
  tag = static_cast<uint16_t>(entry[0] | entry[1] << 8);
  width = static_cast<uint16_t>(entry[2] | entry[3] << 8);
  height = static_cast<uint16_t>(entry[4] | entry[5] << 8);
  size_t n = static_cast<size_t>(width) * height;
  if (entry.size() - 6 < n) {
    char problem[120];
    std::snprintf(problem, sizeof problem, "%zu pixel bytes for a %u x %u bitmap", entry.size() - 6,
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
    resources.EntryDamaged(problem);
  }
  // A picture with no area still gets one byte, so pixels is not null. Entry bytes after the n
  // pixels are ignored.
  pixels = new uint8_t[n ? n : 1];
  if (n) std::memcpy(pixels, entry.data() + 6, n);
}

Bitmap::Bitmap(uint16_t tagWord, uint16_t w, uint16_t h)
    : Resource(RES_BITMAP, -1, 0), tag(tagWord), width(w), height(h) {
  size_t n = static_cast<size_t>(w) * h;
  pixels = new uint8_t[n ? n : 1];
}

Bitmap::Bitmap() : Resource(RES_BITMAP, -1, 0) {}

Bitmap::~Bitmap() {
  delete[] pixels;
  pixels = nullptr;
}

void DrawBitmap(Bitmap* bitmap, int x, int y) {
  if (!bitmap || !gFrameBuffer) return;
  CopyRect(bitmap, 0, 0, bitmap->width, bitmap->height, gFrameBuffer, x, y);
}

void GrabScreen(Bitmap* bitmap, int x, int y) {
  if (!bitmap) return;
  GrabRect(bitmap, x, y);
}

void GrabFrom(Bitmap* bitmap, Bitmap* other, int x, int y) {
  if (!bitmap || !other) return;
  CopyRect(other, x, y, bitmap->width, bitmap->height, bitmap, 0, 0);
}

bool WriteRaw(Bitmap* bitmap, const char* path, std::string* error) {
  if (!bitmap || !path) return false;
  ResourceRef<Palette> palette(Resources().GetPalette("combat.pal"));
  std::vector<uint8_t> bytes(PaletteData(palette.get()), PaletteData(palette.get()) + 768);
  // A bitmap without pixels still yields a file, holding just the 768 palette bytes.
  if (bitmap->pixels) bytes.insert(bytes.end(), bitmap->pixels, bitmap->pixels + static_cast<size_t>(bitmap->width) * bitmap->height);
  return WriteFileDurably(path, bytes, error);
}
