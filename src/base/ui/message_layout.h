// How a message box is sized and placed: the layout number by the lines its text needs, and the
// default position over the map area.
#pragma once

namespace msgbox {

constexpr int kBoxWidth = 286;
// A box with three answers sets its 72-pixel buttons at these left edges: 23, 107, 191.
constexpr int kThreeButtonsLeft = 23;
constexpr int kThreeButtonsStep = 84;

struct BoxLayout {
  int number = 1;   // the layout "evntwin<number>.bin", 0..7
  int height = 174;  // number * 45 + 129
  int x = 97, y = 28;
};

// `lines` is the text's line count at 240 pixels in "bigfont.fnt"; x, y of -1 ask for the default.
BoxLayout ChooseLayout(int lines, int type, int x, int y);

}  // namespace msgbox
