/*
 * Paints the icon from 32 rows of text: each character is turned into a colour, and each coloured
 * one becomes a filled square on the canvas. Characters without a colour are skipped, so what the
 * canvas held there stays.
 */
#include "platform/program_icon.h"

namespace platform {
namespace {
// One character per pixel: . clear, k outline, p paper, g land, d dark land, w water, r flag,
// s staff.
constexpr const char* kIcon[kIconSize] = {
    "................................",
    "................................",
    "..................s.............",
    "..................srrrrr........",
    "..................srrrrrr.......",
    "..................srrrrr........",
    "..................s.............",
    "...kkkkkkkkkkkkkkksskkkkkkkkkk..",
    "...kppppppppkppppsspkppppppppk..",
    "...kpwwwwwwpkpgggsgggkpwwwwwpk..",
    "...kpwwwwwgpkpggdsddggkwwwwwpk..",
    "...kpwwwwggpkpgdddddggkwwwwwpk..",
    "...kpwwwgggpkggddddgggkpwwwwpk..",
    "...kpwwggggpkgggddgggwkpwwwwpk..",
    "...kpwgggdgpkggggggwwwkpwwwgpk..",
    "...kpwggddgpkgggggwwwwkpwwggpk..",
    "...kpwggddgpkggggwwwwwkpwgggpk..",
    "...kpwgggggpkgggwwwwwwkpggdgpk..",
    "...kpwwggggpkggwwwwwwwkpgddgpk..",
    "...kpwwwgggpkgwwwwwwwwkpggggpk..",
    "...kpwwwwggpkpwwwwwwwwkpwgggpk..",
    "...kpwwwwwgpkpwwwwggwwkpwwggpk..",
    "...kpwwwwwwpkpwwwggggwkpwwwgpk..",
    "...kpwwwwwwpkpwwgggdggkpwwwwpk..",
    "...kpggwwwwpkpwwggddggkpwwwwpk..",
    "...kpgggwwwpkpwwwgggwwkpwwwwpk..",
    "...kppppppppkpppppppppkppppppk..",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "................................",
    "................................",
    "................................",
    "................................",
};

// The colours are 0xAARRGGBB with full alpha, so no painted pixel can be 0. That leaves 0 free to
// mean "draw nothing", which is what '.' and unlisted characters give.
uint32_t ColourOf(char c) {
  switch (c) {
    case 'k': return 0xFF3A2A1Au;
    case 'p': return 0xFFE8D8A8u;
    case 'g': return 0xFF4E9A3Au;
    case 'd': return 0xFF2F6B24u;
    case 'w': return 0xFF3A6EC8u;
    case 'r': return 0xFFD02020u;
    case 's': return 0xFF5A4030u;
    default: return 0;
  }
}
}  // namespace

// At scale 2 the 'k' in row 7, column 3 becomes a 2 x 2 square at (x + 6, y + 14). The inner loop
// also stops at the end of a string, so a row shorter than 32 characters simply leaves its right
// side clear.
void DrawProgramIcon(Canvas& canvas, int x, int y, int scale) {
  for (int row = 0; row < kIconSize; ++row)
    for (int col = 0; col < kIconSize && kIcon[row][col]; ++col)
      if (const uint32_t c = ColourOf(kIcon[row][col]))
        canvas.Fill(x + col * scale, y + row * scale, scale, scale, c);
}

}  // namespace platform
