// Pictograms from the icon set (game-icons.net, CC BY 3.0; see the Credits in README.md), rendered
// with librsvg and cairo and turned into palette pictures.
//
//     IconSet icons = IconSet::Load(path);                      // throws naming the file
//     std::vector<float> a = icons.Coverage("broadsword", 32, 32, Fit::Centre);   // 0..1 per pixel
//     Image img = RenderIcon(icons, "broadsword", 32, 32, {pal::kGrey}, Fit::Centre);
//
// An unknown icon name is an error (std::runtime_error naming the icon), so a misspelt choice stops
// the build instead of leaving a hole in a sprite set.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "image.h"
#include "palette.h"

namespace datagen {

// How the icon's ink box is placed in the target box (it is always scaled to fit, keeping its
// aspect): centred, or standing on the bottom edge (things standing on the map).
enum class Fit { Centre, Bottom };

class IconSet {
 public:
  static IconSet Load(const std::string& jsonPath);

  bool Has(std::string_view name) const;
  // The icon as a standalone SVG document (512 x 512 view box, black ink).
  std::string Svg(std::string_view name) const;
  // Ink coverage of the icon fitted into a w x h picture with `margin` pixels free on every side;
  // row by row, w * h values from 0 (empty) to 1 (ink).
  std::vector<float> Coverage(std::string_view name, int w, int h, Fit fit, int margin = 0) const;

 private:
  std::map<std::string, std::string, std::less<>> bodies_;  // aliases resolved
};

// Colours for RenderIcon: three shades of `ramp` (lit towards the top-left), a dark one-pixel
// outline and an optional drop shadow down-right.
struct IconStyle {
  pal::Ramp ramp = pal::kGrey;
  int light = 2, mid = 6, dark = 11;  // positions along the ramp
  uint8_t outline = pal::kOutline;
  bool shadow = true;
  uint8_t shadowColour = pal::kShadow;
  int margin = 1;                      // pixels kept free for the outline
};

// Ink where coverage >= 0.45, small holes closed, tinted, outlined and shadowed.
Image RenderIcon(const IconSet& icons, std::string_view name, int w, int h, const IconStyle& style,
                 Fit fit = Fit::Centre);
// The bare ink mask (ink pixels = 1, clear = 0), for silhouettes and for code that tints itself.
Image IconMask(const IconSet& icons, std::string_view name, int w, int h, Fit fit, int margin = 0);

}  // namespace datagen
