#include "base/res/tileset.h"

#include <cstdio>
#include <cstring>

#include "base/res/bitmap.h"
#include "base/res/res_mgr.h"

Tileset::Tileset(ResMgr& resources, int16_t fileId, const char* /*name*/)
    : Resource(RES_TILESET, 1, fileId) {
  std::vector<uint8_t> entry = resources.ReadEntry(static_cast<uint16_t>(fileId));
  if (entry.size() < 6) resources.EntryDamaged("a tile set needs at least 6 bytes");
  count = static_cast<uint16_t>(entry[0] | entry[1] << 8);
  width = static_cast<uint16_t>(entry[2] | entry[3] << 8);
  height = static_cast<uint16_t>(entry[4] | entry[5] << 8);
  char problem[120];
  // The flipped forms read whole rows of the square.
  if (width != height) {
    std::snprintf(problem, sizeof problem, "its tiles are %u x %u, not square",
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
    resources.EntryDamaged(problem);
  }
  size_t needed = static_cast<size_t>(count) * width * height;
  if (entry.size() - 6 < needed) {
    std::snprintf(problem, sizeof problem, "%u tiles of %u x %u need %zu bytes, it holds %zu",
                  static_cast<unsigned>(count), static_cast<unsigned>(width),
                  static_cast<unsigned>(height), needed, entry.size() - 6);
    resources.EntryDamaged(problem);
  }
  pixels.assign(entry.begin() + 6, entry.begin() + 6 + needed);
}

namespace {

// One row as it is, eight bytes a step (tile rows are short: a library call costs more than the copy).
inline void CopyRow(uint8_t* to, const uint8_t* from, int w) {
  int i = 0;
  for (; i + 8 <= w; i += 8) std::memcpy(to + i, from + i, 8);
  for (; i < w; ++i) to[i] = from[i];
}

// One row written right to left: eight bytes a step, reversed in a register.
inline void MirrorRow(uint8_t* to, const uint8_t* from, int w) {
  int i = 0;
  for (; i + 8 <= w; i += 8) {
    uint64_t v;
    std::memcpy(&v, from + i, 8);
    v = __builtin_bswap64(v);
    std::memcpy(to + w - 8 - i, &v, 8);
  }
  for (; i < w; ++i) to[w - 1 - i] = from[i];
}

}  // namespace

void DrawTile(const Tileset* tiles, uint16_t index, Bitmap* target, int x, int y) {
  if (!tiles || !target || !target->pixels) return;
  int tile = index & 0x0FFF;
  if (tile >= tiles->count) return;
  const int w = tiles->width, W = target->width;
  if (x < 0 || y < 0 || x + w > W || y + w > target->height || w == 0) return;
  const uint8_t* src = tiles->pixels.data() + static_cast<size_t>(tile) * w * w;
  uint8_t* dst = target->pixels + static_cast<size_t>(y) * W + x;
  switch (index & (kTileMirror | kTileFlipVertical)) {
    case 0:
      for (int r = 0; r < w; ++r) CopyRow(dst + r * W, src + r * w, w);
      break;
    case kTileFlipVertical:
      for (int r = 0; r < w; ++r) CopyRow(dst + r * W, src + (w - 1 - r) * w, w);
      break;
    case kTileMirror:
      for (int r = 0; r < w; ++r) MirrorRow(dst + r * W, src + r * w, w);
      break;
    default:  // both: the source read backwards from its last byte
      for (int r = 0; r < w; ++r) MirrorRow(dst + r * W, src + (w - 1 - r) * w, w);
      break;
  }
}
