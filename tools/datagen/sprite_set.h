// A sprite set being built, where each sprite may be meant for pixel mode (its own colours) or for
// colour mode (a silhouette the program paints in one colour: markers, outlines, glyphs).
#pragma once

#include <string>
#include <vector>

#include "base/res/archive_writer.h"
#include "image.h"

namespace datagen {

struct SpriteSet {
  explicit SpriteSet(std::string setName) : name(std::move(setName)) {}

  std::string name;
  std::vector<archive::Sprite> sprites;
  std::vector<bool> colourMode;

  // Stores the picture as sprite `index`, growing the set as needed (a gap left unfilled is an
  // error when the set is encoded).
  void Put(size_t index, const Image& img, bool colour = false, int x = 0, int y = 0);
  bool Filled(size_t index) const { return index < filled_.size() && filled_[index]; }

  // The ICN entry; throws std::runtime_error naming the set and the first unfilled index.
  archive::Bytes Encode() const;

 private:
  std::vector<bool> filled_;
};

}  // namespace datagen
