// What the catalogue asks of each sprite set: the sprites it draws and which of them animate. The
// art builder checks its sets against this, and a test checks the built archive.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct SpriteUse {
  uint8_t sprite;    // index within the set
  bool animated;     // frames sprite+1 .. sprite+kAnimationFrames follow it
  uint16_t record;   // first catalogue record that draws it
  uint8_t cell;      // footprint cell of that record
};

struct SpriteSetNeeds {
  const char* setName;            // "obj32-00.icn" .. "art16.icn"
  int group;                      // sprite group 0..13
  int zoom;                       // 0: 32-pixel cells, 1: 16-pixel cells
  std::vector<SpriteUse> sprites; // ascending by sprite, each sprite once
  int minimumCount;               // the set needs at least this many sprites (frames included)
};

// The needs of all 28 sets, ordered by group, the 32-pixel set before the 16-pixel one.
const std::vector<SpriteSetNeeds>& AllSpriteSetNeeds();
// The needs of one set by its name ("mtn32.icn"), or nullptr for a name the catalogue never uses.
const SpriteSetNeeds* FindSpriteSetNeeds(std::string_view setName);
// Every sprite index the set must hold: the drawn sprites and the frames of the animated ones.
std::vector<int> RequiredSpriteIndices(const SpriteSetNeeds& needs);
