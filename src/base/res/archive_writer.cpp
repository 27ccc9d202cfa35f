/*
 * Turns pictures, palettes and font records into the little-endian byte layouts of archive
 * entries, then joins named entries into one archive image. The encoders keep no state: each
 * checks its input, throws on a value that does not fit, and returns a finished byte vector.
 * Writer collects such vectors through Add, and Build computes every offset from the order in
 * which they were added. Write builds the whole image in memory before it touches the disk.
 */
#include "base/res/archive_writer.h"

#include <cstdio>
#include <memory>

#include "core/durable_file.h"

namespace archive {
namespace {

// Bits above the low 16 are dropped silently, so callers check the range first.
void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Overwrites four bytes that must already exist; it never grows the vector.
void Set32(Bytes& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Later code indexes pixels through At, which has no bounds check, so the count must match
// exactly. An empty picture passes with an empty px.
void CheckImage(const IndexedImage& image, const char* what) {
  if (image.w < 0 || image.h < 0 || image.w > 0xFFFF || image.h > 0xFFFF)
    throw Error(std::string(what) + ": size " + std::to_string(image.w) + " x " +
                std::to_string(image.h) + " does not fit 16 bits");
  if (image.px.size() != static_cast<size_t>(image.w) * static_cast<size_t>(image.h))
    throw Error(std::string(what) + ": " + std::to_string(image.px.size()) + " pixels for a " +
                std::to_string(image.w) + " x " + std::to_string(image.h) + " picture");
}

// Long runs and skips are split into pieces of at most 127, the most a code byte can count.
void PutSkip(Bytes& out, int n) {
  // A skip of 300 becomes 0xFF, 0xFF, 0xAE (127 + 127 + 46). Zero writes nothing, which matters
  // because a bare 0x80 is the end code.
  for (; n > 0; n -= 127) out.push_back(static_cast<uint8_t>(0x80 | (n > 127 ? 127 : n)));
}

}  // namespace

// With transparent 0 in Pixels mode, the row 0 0 5 6 0 encodes as 82 02 05 06 00 in hex; Colour
// mode leaves out the 05 06.
Bytes EncodeSpriteStream(const IndexedImage& image, int transparent, IcnMode mode) {
  CheckImage(image, "sprite");
  Bytes out;
  for (int y = 0; y < image.h; ++y) {
    int x = 0;
    int pendingSkip = 0;
    while (x < image.w) {
      if (image.At(x, y) == transparent) {
        ++pendingSkip;
        ++x;
        continue;
      }
      PutSkip(out, pendingSkip);
      pendingSkip = 0;
      // The pixel at x is known to be opaque, so a run counts at least 1 and cannot be mistaken
      // for the 0x00 row end. A run cut at 127 simply continues as another run on the next pass.
      int start = x;
      while (x < image.w && image.At(x, y) != transparent && x - start < 127) ++x;
      out.push_back(static_cast<uint8_t>(x - start));
      if (mode == IcnMode::Pixels)
        for (int i = start; i < x; ++i) out.push_back(image.At(i, y));
    }
    // Transparent pixels at the end of a row need no code: the end of row moves past them.
    out.push_back(0x00);
  }
  out.push_back(0x80);
  return out;
}

Bytes EncodeIcn(const std::vector<Sprite>& sprites, int transparent, IcnMode mode) {
  if (sprites.size() > 0xFFFF)
    throw Error("sprite set: " + std::to_string(sprites.size()) + " sprites, at most 65535");
  // The 12-byte records come first and the streams are appended behind them. Stored offsets count
  // from the start of this block, not of the entry: with two sprites the first stream is at 24.
  Bytes block(sprites.size() * 12, 0);
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    CheckImage(s.image, ("sprite " + std::to_string(i)).c_str());
    Bytes stream = EncodeSpriteStream(s.image, transparent, mode);
    if (block.size() + stream.size() > 0xFFFFFFFFu) throw Error("sprite set: data over 4 GB");
    // Valid only until the insert below, which may reallocate the block, so it is taken afresh for
    // each sprite.
    uint8_t* rec = block.data() + i * 12;
    auto put16 = [&](int at, uint16_t v) {
      rec[at] = static_cast<uint8_t>(v);
      rec[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put16(0, static_cast<uint16_t>(s.x));
    put16(2, static_cast<uint16_t>(s.y));
    put16(4, static_cast<uint16_t>(s.image.w));
    put16(6, static_cast<uint16_t>(s.image.h));
    Set32(block, i * 12 + 8, static_cast<uint32_t>(block.size()));
    block.insert(block.end(), stream.begin(), stream.end());
  }
  Bytes out;
  out.reserve(6 + block.size());
  Put16(out, static_cast<uint32_t>(sprites.size()));
  // This size covers records and streams but not the 6 header bytes.
  Put32(out, static_cast<uint32_t>(block.size()));
  out.insert(out.end(), block.begin(), block.end());
  return out;
}

Bytes EncodeTileset(int w, int h, const std::vector<IndexedImage>& tiles) {
  if (w <= 0 || w != h || w % 8 != 0 || w > 0xFFFF)
    throw Error("tile set: tiles must be square with a side that is a multiple of 8, not " +
                std::to_string(w) + " x " + std::to_string(h));
  if (tiles.size() > 0xFFFF)
    throw Error("tile set: " + std::to_string(tiles.size()) + " tiles, at most 65535");
  Bytes out;
  out.reserve(6 + tiles.size() * w * h);
  Put16(out, static_cast<uint32_t>(tiles.size()));
  Put16(out, static_cast<uint32_t>(w));
  Put16(out, static_cast<uint32_t>(h));
  for (size_t i = 0; i < tiles.size(); ++i) {
    const IndexedImage& t = tiles[i];
    // Tiles are stored back to back without headers, so each must contribute exactly w * h bytes.
    CheckImage(t, ("tile " + std::to_string(i)).c_str());
    if (t.w != w || t.h != h)
      throw Error("tile " + std::to_string(i) + " is " + std::to_string(t.w) + " x " +
                  std::to_string(t.h) + " in a set of " + std::to_string(w) + " x " +
                  std::to_string(h));
    out.insert(out.end(), t.px.begin(), t.px.end());
  }
  return out;
}

Bytes EncodeBitmap(const IndexedImage& image, uint16_t tag) {
  CheckImage(image, "bitmap");
  Bytes out;
  out.reserve(6 + image.px.size());
  Put16(out, tag);
  Put16(out, static_cast<uint32_t>(image.w));
  Put16(out, static_cast<uint32_t>(image.h));
  out.insert(out.end(), image.px.begin(), image.px.end());
  return out;
}

Bytes EncodePalette(const std::array<uint8_t, 768>& rgb) {
  // Three bytes make a colour, so a bad byte 7 is reported as colour 2.
  for (size_t i = 0; i < rgb.size(); ++i)
    if (rgb[i] > 63)
      throw Error("palette: colour " + std::to_string(i / 3) + " has component " +
                  std::to_string(rgb[i]) + ", above 63");
  return Bytes(rgb.begin(), rgb.end());
}

Bytes EncodeFont(int16_t lineHeight, int16_t glyphOffset, std::string_view glyphSetName) {
  if (glyphSetName.empty() || glyphSetName.size() > 12)
    throw Error("font: glyph set name \"" + std::string(glyphSetName) +
                "\" must have 1 to 12 characters");
  if (glyphSetName.find('\0') != std::string_view::npos)
    throw Error("font: glyph set name holds a zero byte");
  Bytes out;
  Put16(out, static_cast<uint16_t>(lineHeight));
  Put16(out, static_cast<uint16_t>(glyphOffset));
  out.insert(out.end(), glyphSetName.begin(), glyphSetName.end());
  // Pads the name to a 13-byte field, so even a 12-character name keeps a closing zero; the entry
  // is always 17 bytes.
  out.resize(4 + 13, 0);
  return out;
}

void Writer::Add(std::string_view name, Bytes data) {
  if (name.empty()) throw Error("archive: an entry needs a name");
  uint16_t id = HashName(name);
  // The directory stores only the id, not the name, so two different names with one id could not
  // be told apart.
  for (const Entry& e : entries_)
    if (e.id == id)
      throw Error("archive: \"" + std::string(name) + "\" has the id " + std::to_string(id) +
                  " of \"" + e.name + "\", added before; one of them must be renamed");
  if (Count() >= kMaxEntries)
    throw Error("archive: \"" + std::string(name) + "\" would be entry " +
                std::to_string(Count() + 1) + ", over the limit of " + std::to_string(kMaxEntries));
  if (data.size() > 0xFFFFFFFFu) throw Error("archive: \"" + std::string(name) + "\" is over 4 GB");
  entries_.push_back(Entry{std::string(name), id, std::move(data)});
}

// Compares ids, so it is also true for a different name that hashes alike, just where Add would
// throw.
bool Writer::Has(std::string_view name) const {
  uint16_t id = HashName(name);
  for (const Entry& e : entries_)
    if (e.id == id) return true;
  return false;
}

Bytes Writer::Build() const {
  // Data starts after the 2-byte count and 10 bytes per entry: two entries of 5 and 7 bytes get
  // offsets 22 and 27. The 64-bit type keeps the sum from wrapping before the limit check.
  uint64_t offset = 2 + 10ull * entries_.size();
  Bytes out;
  Put16(out, static_cast<uint32_t>(entries_.size()));
  for (const Entry& e : entries_) {
    if (offset + e.data.size() > 0xFFFFFFFFu) throw Error("archive: over 4 GB at \"" + e.name + "\"");
    Put16(out, e.id);
    Put32(out, static_cast<uint32_t>(offset));
    Put32(out, static_cast<uint32_t>(e.data.size()));
    offset += e.data.size();
  }
  // Must follow the same order as the directory loop, since the offsets assume it.
  for (const Entry& e : entries_) out.insert(out.end(), e.data.begin(), e.data.end());
  return out;
}

void Writer::Write(const std::string& path) const {
  Bytes bytes = Build();
  std::string error;
  if (!WriteFileDurably(path, std::span<const uint8_t>(bytes.data(), bytes.size()), &error))
    throw Error("archive: " + error);
}

}  // namespace archive
