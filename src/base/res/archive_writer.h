// Building the data archive: entry encoders for every entry format the resource manager reads, and
// the writer that lays out the directory and the entry data.
//
//     archive::Writer w;
//     w.Add("kb.pal", archive::EncodePalette(colours));          // 768 bytes, components 0..63
//     w.Add("ground32.til", archive::EncodeTileset(32, 32, tiles)); // tiles[i].w == tiles[i].h == 32
//     w.Add("buttons.icn", archive::EncodeIcn(sprites, 0, archive::IcnMode::Pixels));
//     w.Add("smalfont.fnt", archive::EncodeFont(12, 0, "smalfont.icn"));
//     w.Add("layout.bin", rawBytes);                              // any raw entry
//     w.Write("DATA/valdor.agg");
//
// Every function reports bad input (a name clash, a picture whose pixel count does not match its
// size, a value that does not fit its field) by throwing archive::Error with a message that names
// the entry or the value at fault. Nothing is written on an error.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/res/hash_name.h"

namespace archive {

using Bytes = std::vector<uint8_t>;

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A picture of physical palette indices, row by row with no gap between rows: px.size() == w * h.
struct IndexedImage {
  int w = 0, h = 0;
  std::vector<uint8_t> px;

  uint8_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// One sprite of a sprite set: its picture and where its top-left corner lies relative to the
// drawing position.
struct Sprite {
  int16_t x = 0, y = 0;
  IndexedImage image;
};

// How a sprite set is drawn. Pixels: each run stores its palette indices. Colour: the set is drawn
// as one-colour silhouettes (font glyphs, markers), so runs store only their length.
enum class IcnMode { Pixels, Colour };

// A sprite set (".icn"). Pixels equal to `transparent` become skips; in colour mode every other
// pixel is ink. Pass a transparent value above 255 to make no index transparent.
Bytes EncodeIcn(const std::vector<Sprite>& sprites, int transparent, IcnMode mode);
// The pixel stream of one sprite alone (run, skip, end-of-row and end codes), as EncodeIcn stores it.
Bytes EncodeSpriteStream(const IndexedImage& image, int transparent, IcnMode mode);

// A tile set (".til"): square tiles of `w` x `h`, w a multiple of 8, every tile the same size.
Bytes EncodeTileset(int w, int h, const std::vector<IndexedImage>& tiles);
// A bitmap (".bmp", also the pointer pictures): a tag word and the pixels.
Bytes EncodeBitmap(const IndexedImage& image, uint16_t tag = 0);
// A palette (".pal"): 256 colours of red, green, blue in logical order, each component 0..63.
Bytes EncodePalette(const std::array<uint8_t, 768>& rgb);
// A font (".fnt"): line height, glyph offset and the name of its glyph set (at most 12 characters),
// whose glyphs must be encoded in colour mode.
Bytes EncodeFont(int16_t lineHeight, int16_t glyphOffset, std::string_view glyphSetName);

// A sample entry is the raw unsigned 8-bit bytes; add them with Writer::Add as they are.

class Writer {
 public:
  // The most entries an archive can hold: the directory's byte size must fit a signed 16-bit value.
  static constexpr int kMaxEntries = 3276;

  // Adds an entry under `name`. Throws when another entry's name has the same id (the message names
  // both) or when the archive is full.
  void Add(std::string_view name, Bytes data);
  bool Has(std::string_view name) const;
  int Count() const { return static_cast<int>(entries_.size()); }

  // The whole archive: entry count, directory in the order of Add, then the entries in that order.
  Bytes Build() const;
  // Writes Build() to `path`; throws with the path in the message when the file cannot be written.
  void Write(const std::string& path) const;

 private:
  struct Entry {
    std::string name;
    uint16_t id;
    Bytes data;
  };
  std::vector<Entry> entries_;
};

}  // namespace archive
