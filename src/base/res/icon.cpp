#include "base/res/icon.h"

#include <cstdio>
#include <cstring>

#include "base/fatal.h"
#include "base/frame_buffer.h"
#include "base/res/res_mgr.h"

namespace {

constexpr uint8_t kReadablePixels = 1;
constexpr uint8_t kReadableColour = 2;

// Whether the stream at `at` ends inside the block and keeps every run inside the sprite's
// width x height when read in the given mode.
bool StreamFits(const std::vector<uint8_t>& block, size_t at, int width, int height, bool colour) {
  size_t end = block.size();
  int col = 0, row = 0;
  while (at < end) {
    uint8_t c = block[at++];
    if (c == 0x00) {
      ++row;
      col = 0;
    } else if (c < 0x80) {
      if (row >= height || col + c > width) return false;
      if (!colour) {
        if (end - at < c) return false;
        at += c;
      }
      col += c;
    } else if (c == 0x80) {
      return true;
    } else {
      col += c & 0x7F;
      if (col > width) col = width + 1;  // any later run in this row is outside; keep col small
    }
  }
  return false;
}

// Runs are short (a few to a few dozen bytes), too short for a library call to pay: whole words
// first, then the rest byte by byte, never touching a byte beyond the run.
inline void CopyRun(uint8_t* to, const uint8_t* from, int n) {
  for (; n >= 8; n -= 8, to += 8, from += 8) std::memcpy(to, from, 8);
  if (n >= 4) {
    std::memcpy(to, from, 4);
    to += 4, from += 4, n -= 4;
  }
  for (; n > 0; --n) *to++ = *from++;
}

// A run written leftwards from `to` (its rightmost byte), eight bytes reversed in a register a step.
inline void CopyRunMirrored(uint8_t* to, const uint8_t* from, int n) {
  for (; n >= 8; n -= 8, to -= 8, from += 8) {
    uint64_t v;
    std::memcpy(&v, from, 8);
    v = __builtin_bswap64(v);
    std::memcpy(to - 7, &v, 8);
  }
  for (; n > 0; --n) *to-- = *from++;
}

inline void FillRun(uint8_t* to, uint8_t v, int n) {
  const uint64_t word = 0x0101010101010101ull * v;
  for (; n >= 8; n -= 8, to += 8) std::memcpy(to, &word, 8);
  if (n >= 4) {
    std::memcpy(to, &word, 4);
    to += 4, n -= 4;
  }
  for (; n > 0; --n) *to++ = v;
}

void DrawSprite(const Icon* icon, Bitmap* target, int x, int y, int index, bool mirrored, int colour) {
  if (!icon || !target || !target->pixels) return;
  if (index < 0 || index >= icon->spriteCount) return;
  const SpriteRecord& rec = icon->records[index];
  const int W = target->width, H = target->height;
  const int w = rec.width, h = rec.height;
  const bool colourMode = colour >= 0;
  int top = y + rec.y;
  if (top < 0) top = 0;
  if (top + h > H) return;
  int start;  // column of the row start: the left edge, or the right edge when mirrored
  if (!mirrored) {
    start = x + rec.x;
    if (start < 0) start = 0;
    if (start + w > W) return;
  } else {
    start = x - rec.x;
    if (start < 0) start = 0;
    // In colour mode a mirrored sprite must not reach column 0.
    if (colourMode ? start - w < 0 : start - w + 1 < 0) return;
    if (start > W - 1) return;
  }
  if (!(icon->readable[index] & (colourMode ? kReadableColour : kReadablePixels))) {
    char message[200];
    std::snprintf(message, sizeof message,
                  "ResMgr: sprite %d of the sprite set \"%s\" (id %d) runs outside its picture", index,
                  icon->name, icon->id);
    FatalExit(message);
  }

  const uint8_t* s = icon->data.data() + rec.offset;
  uint8_t* row = target->pixels + static_cast<size_t>(top) * W + start;
  uint8_t* p = row;
  const uint8_t ink = colourMode ? ColourMap[colour & 0xFF] : 0;
  if (!mirrored) {
    for (;;) {
      uint8_t c = *s++;
      if (c == 0x00) {
        row += W;
        p = row;
      } else if (c < 0x80) {
        if (colourMode) {
          FillRun(p, ink, c);
        } else {
          CopyRun(p, s, c);
          s += c;
        }
        p += c;
      } else if (c == 0x80) {
        return;
      } else {
        p += c & 0x7F;
      }
    }
  }
  for (;;) {
    uint8_t c = *s++;
    if (c == 0x00) {
      row += W;
      p = row;
    } else if (c < 0x80) {
      if (colourMode) {
        FillRun(p - (c - 1), ink, c);
      } else {
        CopyRunMirrored(p, s, c);
        s += c;
      }
      p -= c;
    } else if (c == 0x80) {
      return;
    } else {
      p -= c & 0x7F;
    }
  }
}

}  // namespace

Icon::Icon(ResMgr& resources, int16_t fileId, const char* askedName) : Resource(RES_ICON, 1, fileId) {
  if (askedName) {
    std::strncpy(name, askedName, sizeof name - 1);
    name[sizeof name - 1] = 0;
  }
  std::vector<uint8_t> entry = resources.ReadEntry(static_cast<uint16_t>(fileId));
  if (entry.size() < 6) resources.EntryDamaged("a sprite set needs at least 6 bytes");
  spriteCount = static_cast<uint16_t>(entry[0] | entry[1] << 8);
  uint32_t dataSize = entry[2] | entry[3] << 8 | entry[4] << 16 | static_cast<uint32_t>(entry[5]) << 24;
  if (dataSize > entry.size() - 6) {
    char problem[120];
    std::snprintf(problem, sizeof problem, "its data size %u runs past the entry's %zu bytes",
                  dataSize, entry.size());
    resources.EntryDamaged(problem);
  }
  if (static_cast<uint64_t>(spriteCount) * 12 > dataSize) {
    char problem[120];
    std::snprintf(problem, sizeof problem, "%u sprite records do not fit its %u data bytes",
                  static_cast<unsigned>(spriteCount), dataSize);
    resources.EntryDamaged(problem);
  }
  data.assign(entry.begin() + 6, entry.begin() + 6 + dataSize);
  records.resize(spriteCount);
  readable.resize(spriteCount);
  for (int i = 0; i < spriteCount; ++i) {
    const uint8_t* r = data.data() + i * 12;
    SpriteRecord& rec = records[i];
    rec.x = static_cast<int16_t>(r[0] | r[1] << 8);
    rec.y = static_cast<int16_t>(r[2] | r[3] << 8);
    rec.width = static_cast<uint16_t>(r[4] | r[5] << 8);
    rec.height = static_cast<uint16_t>(r[6] | r[7] << 8);
    rec.offset = r[8] | r[9] << 8 | r[10] << 16 | static_cast<uint32_t>(r[11]) << 24;
    char problem[120];
    if (rec.offset >= dataSize) {
      std::snprintf(problem, sizeof problem, "the stream of sprite %d starts past its data", i);
      resources.EntryDamaged(problem);
    }
    readable[i] = (StreamFits(data, rec.offset, rec.width, rec.height, false) ? kReadablePixels : 0) |
                  (StreamFits(data, rec.offset, rec.width, rec.height, true) ? kReadableColour : 0);
    if (!readable[i]) {
      std::snprintf(problem, sizeof problem, "the stream of sprite %d runs outside its picture", i);
      resources.EntryDamaged(problem);
    }
  }
}

SpriteRecord Icon::Record(int index) const {
  if (index < 0 || index >= spriteCount) return SpriteRecord{0, 0, 0, 0, 0};
  return records[index];
}

void DrawIcon(Icon* icon, int16_t x, int16_t y, int index, bool mirrored) {
  DrawSprite(icon, gFrameBuffer, x, y, index, mirrored, -1);
}

void DrawIconInColour(Icon* icon, int16_t x, int16_t y, int index, int colour, bool mirrored) {
  DrawSprite(icon, gFrameBuffer, x, y, index, mirrored, colour & 0xFF);
}

void BlitIcon(Icon* icon, Bitmap* target, int16_t x, int16_t y, int index) {
  DrawSprite(icon, target, x, y, index, false, -1);
}
