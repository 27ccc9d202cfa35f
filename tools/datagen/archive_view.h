// Reading back what datagen wrote: entries of a built archive by name, and the pictures in the
// sprite, tile and bitmap entries. The build checks its required entries through this view, and the
// contact sheets draw from it, so both see exactly the bytes the editor will read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "image.h"

namespace datagen {

class ArchiveView {
 public:
  // Throws std::runtime_error when the directory does not fit the bytes.
  explicit ArchiveView(const std::vector<uint8_t>& bytes);

  bool Has(std::string_view name) const { return Find(name).has_value(); }
  // The entry's bytes (a copy), or nothing.
  std::optional<std::vector<uint8_t>> Find(std::string_view name) const;
  int Count() const { return static_cast<int>(dir_.size()); }

 private:
  struct Entry {
    uint16_t id;
    uint32_t offset, size;
  };
  const std::vector<uint8_t>& bytes_;
  std::vector<Entry> dir_;
};

// A decoded sprite: its offsets and its picture (clear where the stream skips). Colour-mode runs,
// which carry no pixels, come out in `ink`.
struct DecodedSprite {
  int x = 0, y = 0;
  Image image;
};

// The sprites of an ICN entry; each sprite is decoded as `colourMode[i]` says (missing flags mean
// pixel mode). Throws std::runtime_error on a malformed entry.
std::vector<DecodedSprite> DecodeIcn(const std::vector<uint8_t>& entry,
                                     const std::vector<bool>& colourMode = {},
                                     uint8_t ink = pal::kGrey[0]);
// The tiles of a TIL entry.
std::vector<Image> DecodeTil(const std::vector<uint8_t>& entry);
// The picture of a BMP entry.
Image DecodeBmp(const std::vector<uint8_t>& entry);

}  // namespace datagen
