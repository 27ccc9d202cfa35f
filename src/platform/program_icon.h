// The program's icon, drawn in code so the window, the About box and the desktop file share one
// picture: a folded map with land, water and a flag.
#pragma once

#include "platform/ui_font.h"

namespace platform {

constexpr int kIconSize = 32;
// Draws the 32 x 32 icon with its top left at (x, y), every pixel `scale` times.
void DrawProgramIcon(Canvas& canvas, int x, int y, int scale);

}  // namespace platform
