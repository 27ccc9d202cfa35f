#include "base/res/tileset.h"

#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

// The general forms, for any width that is a multiple of 8: one row as it is, eight bytes a step.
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

[[gnu::noinline]] void DrawAnyWidth(const uint8_t* src, uint8_t* dst, int W, int w, bool mirror, bool flip) {
  for (int r = 0; r < w; ++r) {
    const uint8_t* from = src + (flip ? w - 1 - r : r) * w;
    if (mirror) MirrorRow(dst + r * W, from, w);
    else CopyRow(dst + r * W, from, w);
  }
}

// The map's own sizes, 16 and 32, with the width known when compiling: whole rows move as a few
// wide loads and stores.
template <int n>
void DrawUpright(const uint8_t* src, uint8_t* dst, int W, bool flip) {
  if (flip)
#pragma GCC unroll 32
    for (int r = 0; r < n; ++r) std::memcpy(dst + r * W, src + (n - 1 - r) * n, n);
  else
#pragma GCC unroll 32
    for (int r = 0; r < n; ++r) std::memcpy(dst + r * W, src + r * n, n);
}

// The rows of a mirrored tile: from the first source row down, or with the flip from the last up.
template <int n>
const uint8_t* FirstRow(const uint8_t* src, bool flip) {
  return flip ? src + (n - 1) * n : src;
}

template <int n>
void DrawMirroredPortable(const uint8_t* src, uint8_t* dst, int W, bool flip) {
  const uint8_t* from = FirstRow<n>(src, flip);
  const int step = flip ? -n : n;
#pragma GCC unroll 32
  for (int r = 0; r < n; ++r, from += step, dst += W)
    for (int i = 0; i < n; i += 8) {
      uint64_t v;
      std::memcpy(&v, from + i, 8);
      v = __builtin_bswap64(v);
      std::memcpy(dst + n - 8 - i, &v, 8);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen bytes reversed in one byte shuffle, where the processor has it.
template <int n>
__attribute__((target("ssse3"))) void DrawMirroredShuffled(const uint8_t* src, uint8_t* dst, int W, bool flip) {
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const uint8_t* from = FirstRow<n>(src, flip);
  const int step = flip ? -n : n;
#pragma GCC unroll 32
  for (int r = 0; r < n; ++r, from += step, dst += W)
    for (int i = 0; i < n; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16 - i), _mm_shuffle_epi8(v, reverse));
    }
}

const bool kHaveByteShuffle = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();

template <int n>
void DrawMirrored(const uint8_t* src, uint8_t* dst, int W, bool flip) {
  if (kHaveByteShuffle) DrawMirroredShuffled<n>(src, dst, W, flip);
  else DrawMirroredPortable<n>(src, dst, W, flip);
}
#else
template <int n>
void DrawMirrored(const uint8_t* src, uint8_t* dst, int W, bool flip) {
  DrawMirroredPortable<n>(src, dst, W, flip);
}
#endif

template <int n>
void DrawSized(const uint8_t* src, uint8_t* dst, int W, bool mirror, bool flip) {
  if (mirror) DrawMirrored<n>(src, dst, W, flip);
  else DrawUpright<n>(src, dst, W, flip);
}

}  // namespace

// Neither bit copies the rows as they are; the flip bit reads the source from its last row up; the
// mirror bit writes each row from its right end leftwards; both together read the whole tile
// backwards from its last byte, which is the same as mirrored rows taken from the last row up.
void DrawTile(const Tileset* tiles, uint16_t index, Bitmap* target, int x, int y) {
  if (!tiles || !target || !target->pixels) return;
  int tile = index & 0x0FFF;
  if (tile >= tiles->count) return;
  const int w = tiles->width, W = target->width;
  if (x < 0 || y < 0 || x + w > W || y + w > target->height || w == 0) return;
  const uint8_t* src = tiles->pixels.data() + static_cast<size_t>(tile) * w * w;
  uint8_t* dst = target->pixels + static_cast<size_t>(y) * W + x;
  const bool mirror = index & kTileMirror, flip = index & kTileFlipVertical;
  switch (w) {
    case 32: DrawSized<32>(src, dst, W, mirror, flip); break;
    case 16: DrawSized<16>(src, dst, W, mirror, flip); break;
    default: DrawAnyWidth(src, dst, W, w, mirror, flip); break;
  }
}
