// The editor's palette, "kb.pal" (and "combat.pal", which shares its colours).
//
// Art is drawn in PHYSICAL palette indices 10..245; the stored palette is in logical order and the
// program places logical colour n on physical index ColourMap(n). Each ramp below runs from its
// lightest colour to its darkest, because the program darkens a pixel by stepping five places along
// its ramp (ShadeRect); a picture that keeps to one ramp per material therefore shades cleanly.
//
//     using namespace datagen::pal;
//     img.Set(x, y, kGreen.At(0.4));      // a mid-light grass green
//     img.Set(x, y, kBrown[3]);           // the fourth-lightest brown
//     uint8_t c = Nearest({120, 80, 40}); // the closest fixed colour to an RGB value
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datagen {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace pal {

// A run of physical indices from light (first) to dark (last).
struct Ramp {
  uint8_t first, last;

  constexpr int Size() const { return last - first + 1; }
  // The i-th colour from the light end, clamped to the ramp.
  constexpr uint8_t operator[](int i) const {
    return static_cast<uint8_t>(first + (i < 0 ? 0 : (i >= Size() ? Size() - 1 : i)));
  }
  // t = 0 is the lightest colour, t = 1 the darkest.
  constexpr uint8_t At(double t) const {
    return (*this)[static_cast<int>(t * (Size() - 1) + 0.5)];
  }
  constexpr bool Contains(int p) const { return p >= first && p <= last; }
};

// Physical index 10 is logical colour 0: black, the background of the screen and the status line.
inline constexpr uint8_t kBlack = 10;

// The fixed ramps (the darkening table steps along exactly these).
inline constexpr Ramp kLight{11, 31};   // white, pale greys, dusty rose, red-brown: snow, text, basalt
inline constexpr Ramp kBrown{32, 53};   // pale tan to dark umber: dirt, wood, leather
inline constexpr Ramp kBlue{54, 77};    // sky to deep navy: water, ice shadows
inline constexpr Ramp kGreen{78, 101};  // pale lime to deep forest: grass, leaves
inline constexpr Ramp kSand{102, 125};  // cream to ochre: desert, parchment, straw
inline constexpr Ramp kGrey{126, 149};  // light stone to near black, slightly cool: rock, iron, shadow
inline constexpr Ramp kOlive{150, 173}; // pale reed to murky olive: swamp, moss
inline constexpr Ramp kGold{174, 197};  // lemon, gold, orange, rust, maroon: gold, fire, banners
inline constexpr Ramp kSkin{198, 213};  // peach to dark brown-red: faces, hands, pink stone

// Parts of kLight by meaning.
inline constexpr Ramp kWhite{11, 17};   // white to light grey (17 is the radar's mine colour)
inline constexpr Ramp kRed{22, 31};     // dusty rose to blackish red (28 is the radar's lava colour)

// The cycling colours 214..245: the program rotates these in the shown palette, so a pixel painted
// with one of them shimmers. Each group is a closed loop of colours.
inline constexpr Ramp kLavaCycle{214, 221};   // molten yellow, orange, red and back
inline constexpr Ramp kGlowCycle{222, 229};   // gentle gold pulse (the file list's selected row)
inline constexpr Ramp kWaterCycle{230, 240};  // water blues with glints
inline constexpr Ramp kMagicCycle{241, 245};  // violet shimmer for portals and shrines

// Materials, named for the map art.
inline constexpr Ramp kGrass = kGreen;
inline constexpr Ramp kWater = kBlue;
inline constexpr Ramp kSnow = kWhite;
inline constexpr Ramp kSwamp = kOlive;
inline constexpr Ramp kLava = kRed;
inline constexpr Ramp kDirt = kBrown;
inline constexpr Ramp kWood = kBrown;
inline constexpr Ramp kStone = kGrey;
inline constexpr Ramp kDesert = kSand;

inline constexpr uint8_t kShadow = 147;  // a near-black grey for drop shadows and outlines
inline constexpr uint8_t kOutline = 149; // the darkest grey: one-pixel outlines of sprites

// Logical colours the program asks for by number (pass these to DrawIconInColour / DrawText).
namespace logical {
inline constexpr int kBlackField = 0;
inline constexpr int kWhiteText = 1;
inline constexpr int kRulerDigits = 192;
inline constexpr int kTerrainFrame = 118;
inline constexpr int kOutlineUpper = 101;
inline constexpr int kOutlineBase = 199;
inline constexpr int kRadarMarker = 190;
inline constexpr int kFileListSelected = 232;
}  // namespace logical

// The program's logical-to-physical colour table.
constexpr uint8_t ColourMap(int n) {
  if (n < 32) return static_cast<uint8_t>(10 + n - n / 3);
  if (n < 64) return static_cast<uint8_t>(32 + (n - 32) - (n - 32) / 3);
  return static_cast<uint8_t>(n - 10);
}

// The 256 physical colours in 8-bit RGB, exactly as the program shows them (the stored 6-bit values
// scaled up); 0..9 and 246..255 are black.
const std::array<Rgb, 256>& PhysicalColours();
inline Rgb ColourOf(uint8_t physical) { return PhysicalColours()[physical]; }

// The 768 bytes of "kb.pal": logical order, components 0..63.
std::array<uint8_t, 768> StoredPalette();

// The fixed (non-cycling) physical colour nearest to `c` by weighted RGB distance; with a ramp, the
// nearest colour of that ramp only.
uint8_t Nearest(Rgb c);
uint8_t Nearest(Rgb c, Ramp within);

}  // namespace pal
}  // namespace datagen
