#include "base/res/icon.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "base/fatal.h"
#include "base/frame_buffer.h"
#include "base/res/res_mgr.h"
#include "core/language.h"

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

// The runs of a stream that StreamFits accepted in the given mode, appended to `runs` (a run in
// colour mode is its code byte alone; its source is left 0).
void ListRuns(const std::vector<uint8_t>& block, size_t at, bool colour, std::vector<SpriteRun>& runs) {
  int col = 0, rows = 0;
  for (;;) {
    const uint8_t c = block[at++];
    if (c == 0x00) {
      ++rows;
      col = 0;
    } else if (c < 0x80) {
      for (; rows > 255; rows -= 255) runs.push_back({0, 0, 0, 255});
      runs.push_back({colour ? 0u : static_cast<uint32_t>(at), static_cast<uint16_t>(col), c, static_cast<uint8_t>(rows)});
      rows = 0;
      if (!colour) at += c;
      col += c;
    } else if (c == 0x80) {
      return;
    } else {
      col += c & 0x7F;
    }
  }
}

// Runs are short (a few to a hundred bytes), too short for a library call to pay. Exactly the n
// bytes of the run are written: two moves of the widest size that fits, overlapping in the middle
// (the overlap is written twice with the same bytes), or whole 16-byte moves and a last one that
// ends with the run.
template <int k>
inline void Move(uint8_t* to, const uint8_t* from) {
  std::memcpy(to, from, k);
}

inline void CopyRun(uint8_t* to, const uint8_t* from, unsigned n) {
  if (n >= 16) {
    // Most runs are 16 to 32 long: the first and the last sixteen bytes cover them.
    for (unsigned i = 16; n > 32 && i + 16 < n; i += 16) Move<16>(to + i, from + i);
    Move<16>(to, from);
    Move<16>(to + n - 16, from + n - 16);
  } else if (n >= 8) {
    Move<8>(to, from);
    Move<8>(to + n - 8, from + n - 8);
  } else if (n >= 4) {
    Move<4>(to, from);
    Move<4>(to + n - 4, from + n - 4);
  } else if (n >= 2) {
    Move<2>(to, from);
    Move<2>(to + n - 2, from + n - 2);
  } else if (n) {
    *to = *from;
  }
}

// The same bytes reversed into a value of k bytes.
template <int k>
inline void MoveReversed(uint8_t* to, const uint8_t* from) {
  if constexpr (k == 16) {
    MoveReversed<8>(to + 8, from);
    MoveReversed<8>(to, from + 8);
  } else {
    using Word = std::conditional_t<k == 8, uint64_t, std::conditional_t<k == 4, uint32_t, uint16_t>>;
    Word v;
    std::memcpy(&v, from, k);
    if constexpr (k == 8) v = __builtin_bswap64(v);
    else if constexpr (k == 4) v = __builtin_bswap32(v);
    else v = __builtin_bswap16(v);
    std::memcpy(to, &v, k);
  }
}

// A run written leftwards from `right` (its rightmost byte): source byte j lands at right - j.
inline void CopyRunMirrored(uint8_t* right, const uint8_t* from, unsigned n) {
  uint8_t* left = right - (n - 1);
  if (n >= 16) {
    for (unsigned i = 16; n > 32 && i + 16 < n; i += 16) MoveReversed<16>(right - i - 15, from + i);
    MoveReversed<16>(right - 15, from);
    MoveReversed<16>(left, from + n - 16);
  } else if (n >= 8) {
    MoveReversed<8>(right - 7, from);
    MoveReversed<8>(left, from + n - 8);
  } else if (n >= 4) {
    MoveReversed<4>(right - 3, from);
    MoveReversed<4>(left, from + n - 4);
  } else if (n >= 2) {
    MoveReversed<2>(right - 1, from);
    MoveReversed<2>(left, from + n - 2);
  } else if (n) {
    *right = *from;
  }
}

// Pixel mode: the sprite's runs, each at its column of its row.
void DrawPixelRuns(const Icon* icon, int index, uint8_t* row, int W, bool mirrored) {
  const uint8_t* block = icon->data.data();
  const SpriteRun* run = icon->runs.data() + icon->firstRun[index];
  const SpriteRun* end = icon->runs.data() + icon->firstRun[index + 1];
  if (!mirrored) {
    for (; run != end; ++run) {
      row += static_cast<ptrdiff_t>(run->rows) * W;
      CopyRun(row + run->column, block + run->source, run->length);
    }
  } else {
    for (; run != end; ++run) {
      row += static_cast<ptrdiff_t>(run->rows) * W;
      CopyRunMirrored(row - run->column, block + run->source, run->length);
    }
  }
}

// Exactly n bytes of one value, written as CopyRun writes: overlapping moves of the widest size.
inline void FillRun(uint8_t* to, uint8_t v, unsigned n) {
  const uint64_t word = 0x0101010101010101ull * v;
  if (n >= 8) {
    for (unsigned i = 0; i + 8 < n; i += 8) std::memcpy(to + i, &word, 8);
    std::memcpy(to + n - 8, &word, 8);
  } else if (n >= 4) {
    std::memcpy(to, &word, 4);
    std::memcpy(to + n - 4, &word, 4);
  } else if (n >= 2) {
    std::memcpy(to, &word, 2);
    std::memcpy(to + n - 2, &word, 2);
  } else if (n) {
    *to = v;
  }
}

// Colour mode: every run painted in the ink; mirrored, a run ends at its column.
void DrawColourRuns(const Icon* icon, int index, uint8_t* row, int W, bool mirrored, uint8_t ink) {
  const SpriteRun* run = icon->colourRuns.data() + icon->firstColourRun[index];
  const SpriteRun* end = icon->colourRuns.data() + icon->firstColourRun[index + 1];
  for (; run != end; ++run) {
    row += static_cast<ptrdiff_t>(run->rows) * W;
    FillRun(mirrored ? row - run->column - (run->length - 1) : row + run->column, ink, run->length);
  }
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

  uint8_t* row = target->pixels + static_cast<size_t>(top) * W + start;
  if (colourMode) DrawColourRuns(icon, index, row, W, mirrored, ColourMap[colour & 0xFF]);
  else DrawPixelRuns(icon, index, row, W, mirrored);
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
  firstRun.resize(spriteCount + 1u);
  firstColourRun.resize(spriteCount + 1u);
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
    firstRun[i] = static_cast<uint32_t>(runs.size());
    if (readable[i] & kReadablePixels) ListRuns(data, rec.offset, false, runs);
    firstColourRun[i] = static_cast<uint32_t>(colourRuns.size());
    if (readable[i] & kReadableColour) ListRuns(data, rec.offset, true, colourRuns);
  }
  firstRun[spriteCount] = static_cast<uint32_t>(runs.size());
  firstColourRun[spriteCount] = static_cast<uint32_t>(colourRuns.size());
  runs.shrink_to_fit();
  colourRuns.shrink_to_fit();
}

SpriteRecord Icon::Record(int index) const {
  if (index < 0 || index >= spriteCount) return SpriteRecord{0, 0, 0, 0, 0};
  return records[index];
}

namespace {

Icon* Shown(Icon* icon, int index) {
  if (!icon || !icon->english || !lang::English()) return icon;
  Icon* english = icon->english.get();
  return index >= 0 && index < english->Count() && english->Record(index).width > 0 ? english : icon;
}

}  // namespace

void DrawIcon(Icon* icon, int16_t x, int16_t y, int index, bool mirrored) {
  DrawSprite(Shown(icon, index), gFrameBuffer, x, y, index, mirrored, -1);
}

void DrawIconInColour(Icon* icon, int16_t x, int16_t y, int index, int colour, bool mirrored) {
  DrawSprite(Shown(icon, index), gFrameBuffer, x, y, index, mirrored, colour & 0xFF);
}

void BlitIcon(Icon* icon, Bitmap* target, int16_t x, int16_t y, int index) {
  DrawSprite(Shown(icon, index), target, x, y, index, false, -1);
}
