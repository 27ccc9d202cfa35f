// Sprite sets (".icn"): run-length encoded pictures with transparent areas, drawn straight from
// their streams, with their own pixels or as one-colour silhouettes, either way mirrored or not.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/res/resource.h"

class Bitmap;
class ResMgr;

// One run of a sprite's stream in pixel mode, as the stream gives it: `rows` rows further down
// than the run before it (or than the sprite's top), at `column` of its row, `length` pixels taken
// from `source` in the sprite data block.
struct SpriteRun {
  uint32_t source;
  uint16_t column;
  uint8_t length;  // 0 for a step of 255 rows with nothing drawn
  uint8_t rows;
};

struct SpriteRecord {
  int16_t x;        // left edge relative to the drawing position
  int16_t y;        // top edge relative to the drawing position
  uint16_t width;
  uint16_t height;
  uint32_t offset;  // of the pixel stream, in the sprite data block
};

class Icon : public Resource {
 public:
  static constexpr int16_t kType = RES_ICON;

  Icon(ResMgr& resources, int16_t fileId, const char* name);

  int Count() const { return spriteCount; }
  // The record of sprite `index`; an all-zero record for an index outside the set.
  SpriteRecord Record(int index) const;

  uint16_t spriteCount = 0;
  std::vector<uint8_t> data;  // the sprite data block: records, then streams, as stored

  // Which ways each sprite's stream can be read without leaving its picture or the block (bit 0
  // pixel mode, bit 1 colour mode). Checked once at load so drawing needs no tests per pixel.
  std::vector<uint8_t> readable;
  std::vector<SpriteRecord> records;
  // The runs of every sprite, read from the streams once at load, for each mode the sprite is
  // readable in: sprite i has pixel-mode runs firstRun[i] .. firstRun[i + 1] - 1, and colour-mode
  // runs likewise. Drawing walks these instead of the stream, so no run waits for the code before
  // it to be read.
  std::vector<SpriteRun> runs;
  std::vector<uint32_t> firstRun;
  std::vector<SpriteRun> colourRuns;
  std::vector<uint32_t> firstColourRun;
  char name[60] = "";  // as asked for, for messages; empty when loaded by id
  // The set's English variant: the pictures that show text, drawn with their English; a sprite it
  // holds is drawn in place of this set's own while the interface is English.
  std::unique_ptr<Icon> english;
  bool variantLooked = false;
};

// Pixel mode into the frame buffer.
void DrawIcon(Icon* icon, int16_t x, int16_t y, int index, bool mirrored);
// One colour (a logical colour number) into the frame buffer.
void DrawIconInColour(Icon* icon, int16_t x, int16_t y, int index, int colour, bool mirrored);
// Pixel mode, not mirrored, into any picture.
void BlitIcon(Icon* icon, Bitmap* target, int16_t x, int16_t y, int index);
