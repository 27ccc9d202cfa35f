/*
 * Parses a built archive held in memory and unpacks its picture entries into palette images. The
 * ArchiveView constructor checks each directory entry's range once, which lets Find copy an entry
 * by offset without checking again, and those copies are what the Decode functions take. The view
 * holds a reference to the caller's vector, so that vector must outlive the view and stay
 * unchanged. The decoders test lengths before reading pixels and throw std::runtime_error on short
 * data.
 */
#include "archive_view.h"

#include <stdexcept>
#include <string>

#include "base/res/hash_name.h"

namespace datagen {
namespace {

uint32_t Get16(const std::vector<uint8_t>& b, size_t at) {
  if (at + 2 > b.size()) throw std::runtime_error("entry ends early");
  return b[at] | (b[at + 1] << 8);
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  // Low half first: bytes 78 56 34 12 give 0x12345678.
  return Get16(b, at) | (Get16(b, at + 2) << 16);
}

}  // namespace

ArchiveView::ArchiveView(const std::vector<uint8_t>& bytes) : bytes_(bytes) {
  const uint32_t n = Get16(bytes, 0);
  for (uint32_t i = 0; i < n; ++i) {
    // Records of 10 bytes follow the 2-byte count, so record 3 starts at byte 32.
    const size_t at = 2 + 10 * static_cast<size_t>(i);
    Entry e{static_cast<uint16_t>(Get16(bytes, at)), Get32(bytes, at + 2), Get32(bytes, at + 6)};
    // The sum is taken in 64 bits because offset 0xFFFFFFFF plus size 2 would wrap to 1 in 32 bits
    // and pass.
    if (static_cast<uint64_t>(e.offset) + e.size > bytes.size())
      throw std::runtime_error("archive entry " + std::to_string(i) + " runs past the end");
    dir_.push_back(e);
  }
}

std::optional<std::vector<uint8_t>> ArchiveView::Find(std::string_view name) const {
  // Entries carry only a 16-bit hash of their name, so names that hash alike find the same entry,
  // the first in the directory.
  const uint16_t id = HashName(name);
  for (const Entry& e : dir_)
    if (e.id == id)
      return std::vector<uint8_t>(bytes_.begin() + e.offset, bytes_.begin() + e.offset + e.size);
  return std::nullopt;
}

std::vector<DecodedSprite> DecodeIcn(const std::vector<uint8_t>& entry,
                                     const std::vector<bool>& colourMode, uint8_t ink) {
  const uint32_t count = Get16(entry, 0);
  const uint32_t size = Get32(entry, 2);
  if (6ull + size > entry.size() || 12ull * count > size)
    throw std::runtime_error("sprite set is shorter than its header says");
  const size_t base = 6;
  std::vector<DecodedSprite> out;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t rec = base + 12 * i;
    DecodedSprite s;
    s.x = static_cast<int16_t>(Get16(entry, rec));
    s.y = static_cast<int16_t>(Get16(entry, rec + 2));
    const int w = static_cast<int>(Get16(entry, rec + 4)), h = static_cast<int>(Get16(entry, rec + 6));
    // Stream offsets count from the end of the 6-byte header, not from the start of the entry.
    size_t at = base + Get32(entry, rec + 8);
    const bool colour = i < colourMode.size() && colourMode[i];
    s.image = Image(w, h);
    int x = 0, y = 0;
    for (;;) {
      if (at >= base + size) throw std::runtime_error("sprite " + std::to_string(i) + " has no end code");
      const uint8_t c = entry[at++];
      if (c == 0x80) break;
      // In pixel mode 02 11 12 83 01 13 80 sets x 0 and 1, skips three pixels, sets x 5 and ends.
      if (c == 0x00) {
        x = 0, ++y;
      } else if (c < 0x80) {
        for (int k = 0; k < c; ++k) {
          uint8_t p = ink;
          // A colour-mode run has no bytes after its code, so reading one here would swallow the
          // next code.
          if (!colour) {
            if (at >= base + size) throw std::runtime_error("sprite " + std::to_string(i) + " is cut short");
            p = entry[at++];
          }
          s.image.Set(x++, y, p);
        }
      } else {
        x += c & 0x7F;
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<Image> DecodeTil(const std::vector<uint8_t>& entry) {
  const uint32_t n = Get16(entry, 0), w = Get16(entry, 2), h = Get16(entry, 4);
  if (6ull + uint64_t(n) * w * h > entry.size()) throw std::runtime_error("tile set is cut short");
  std::vector<Image> tiles;
  for (uint32_t t = 0; t < n; ++t) {
    Image img(static_cast<int>(w), static_cast<int>(h));
    const size_t at = 6 + static_cast<size_t>(t) * w * h;
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) img.Set(x, y, entry[at + y * w + x]);
    tiles.push_back(std::move(img));
  }
  return tiles;
}

Image DecodeBmp(const std::vector<uint8_t>& entry) {
  const uint32_t w = Get16(entry, 2), h = Get16(entry, 4);
  if (6ull + uint64_t(w) * h > entry.size()) throw std::runtime_error("bitmap is cut short");
  Image img(static_cast<int>(w), static_cast<int>(h));
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) img.Set(x, y, entry[6 + y * w + x]);
  return img;
}

}  // namespace datagen
