// Reduction of painted pictures to physical palette indices.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/res/archive_writer.h"
#include "map_art/paint.h"

namespace map_art {

// Index written for transparent sprite pixels; physical index 0 belongs to the host display and is
// never part of a picture.
constexpr int kTransparent = 0;

class Quantiser {
 public:
  // physical[i] is the 8-bit RGB of physical palette index i. Only indices first..last-1 are used
  // (the picture range below the colour-cycling entries, so the map never shimmers).
  Quantiser(const std::array<uint8_t, 768>& physical, int first, int last);

  uint8_t Nearest(Rgb c) const;
  // Ordered dither with a 4 x 4 threshold: `spread` is how far (0..1 per component) a pixel may be
  // pushed towards a neighbouring colour. Pixels with coverage below one half become transparent.
  // With `mirrorDither` the threshold along the picture's outermost lines is mirrored about its
  // middle, so those lines read the same under flips after reduction and tiles that share them still
  // join; inside, the threshold is an irregular pattern of `seed`, so tiles do not repeat one grain,
  // and `invert` turns it upside down: two pictures reduced with the same seed, one inverted, err in
  // opposite directions, so their average keeps no grain of its own.
  archive::IndexedImage Reduce(const Paint& p, float spread, bool mirrorDither = false, uint32_t seed = 0,
                               bool invert = false) const;
  Rgb ColourOf(uint8_t index) const;

 private:
  std::array<uint8_t, 768> pal_;
  std::vector<uint8_t> cube_;  // 32 x 32 x 32 lookup of the nearest index
};

// The map's palette: the picture range of the game palette below the colour-cycling entries, so
// the map never shimmers where nobody asked for it.
const Quantiser& MapPalette();

}  // namespace map_art
