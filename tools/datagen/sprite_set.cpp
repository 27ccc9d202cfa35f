/*
 * Collects sprites by index and packs them into one ICN entry. Put keeps three parallel vectors at
 * equal length, and Encode walks them together, refusing a gap. The result is a 6-byte header, a
 * table of 12-byte records, then the sprite streams.
 */
#include "sprite_set.h"

#include <stdexcept>

namespace datagen {

void SpriteSet::Put(size_t index, const Image& img, bool colour, int x, int y) {
  // Indices skipped by the growth stay marked unfilled; putting an index again replaces its
  // sprite.
  if (index >= sprites.size()) {
    sprites.resize(index + 1);
    colourMode.resize(index + 1, false);
    filled_.resize(index + 1, false);
  }
  sprites[index] = {static_cast<int16_t>(x), static_cast<int16_t>(y), img.Indexed()};
  colourMode[index] = colour;
  filled_[index] = true;
}

archive::Bytes SpriteSet::Encode() const {
  archive::Bytes block(sprites.size() * 12, 0);
  // Writes the low byte first, and by position, because inserting streams may move the block's
  // storage.
  auto put16 = [&](size_t at, uint32_t v) {
    block[at] = static_cast<uint8_t>(v);
    block[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (!filled_[i]) throw std::runtime_error(name + ": sprite " + std::to_string(i) + " is missing");
    const archive::Sprite& s = sprites[i];
    const archive::Bytes stream = archive::EncodeSpriteStream(
        s.image, kClear, colourMode[i] ? archive::IcnMode::Colour : archive::IcnMode::Pixels);
    const size_t rec = i * 12;
    put16(rec, static_cast<uint16_t>(s.x));
    put16(rec + 2, static_cast<uint16_t>(s.y));
    put16(rec + 4, static_cast<uint32_t>(s.image.w));
    put16(rec + 6, static_cast<uint32_t>(s.image.h));
    // Offsets count from the start of the record table, without the header: with two sprites the
    // first stream is at 24.
    const uint32_t offset = static_cast<uint32_t>(block.size());
    put16(rec + 8, offset & 0xFFFF);
    put16(rec + 10, offset >> 16);
    block.insert(block.end(), stream.begin(), stream.end());
  }
  archive::Bytes out;
  out.push_back(static_cast<uint8_t>(sprites.size()));
  out.push_back(static_cast<uint8_t>(sprites.size() >> 8));
  const uint32_t size = static_cast<uint32_t>(block.size());
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(size >> (8 * k)));
  out.insert(out.end(), block.begin(), block.end());
  return out;
}

}  // namespace datagen
