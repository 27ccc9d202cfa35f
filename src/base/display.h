// Showing the frame buffer: the repaint rectangle rules and the shown palette, over the platform's
// Present. The display back ends (window, full screen) and their switching build on this.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace display {

enum BackEnd : int { kWindow = 1, kFullScreen = 2 };

struct State {
  int backEnd = kWindow;
  // Cleared while the colour-cycling transition runs: its rectangles are shown exactly.
  bool enlarge = true;
  // The 256 colours shown: the host's at 0..9 and 246..255, the working palette's in between.
  platform::Rgb colours[256];
};

State& Get();
// Back to the start: window back end, host colours around a black picture. The client size the
// rectangles are scaled to is the main window's, in sys::Objects.
void Reset();
bool IsFullScreen();

// The colours the host display keeps for itself at physical indices 0..9 and 246..255.
platform::Rgb HostColour(int index);

struct ClientRect {
  int left, top, right, bottom;  // inclusive
};

// The client-area rectangle ShowFrameRect repaints for a frame rectangle, enlarged as it does.
// Also returns the enlarged frame rectangle through x, y, w, h.
ClientRect RepaintRect(int& x, int& y, int& w, int& h);

// Where the 640 x 480 picture lands in an output area, and which whole factor it is first enlarged
// by. The picture is made sharp by enlarging every pixel to factor x factor output pixels, and only
// the step from there to the final size (when there is one) is smooth: no uneven columns of
// doubled pixels at sizes such as 800 x 600.
struct Placement {
  int x = 0, y = 0, w = 0, h = 0;  // the picture's rectangle in the output
  int factor = 1;                  // the whole factor (1 when the picture is shown smaller)
};

// The largest whole factor at which a w x h picture fits into outW x outH (at least 1).
int WholeFactor(int w, int h, int outW, int outH);
// Full screen: the largest rectangle of the picture's aspect that fits, centred (black around it).
Placement FitKeepingAspect(int outW, int outH);
// A window's client area: the picture covers all of it.
Placement FillArea(int outW, int outH);
// The frame pixel under an output pixel: the one whose enlarged area holds it, so a position on
// the edge of a pixel lands on that pixel. Outside the picture the result lies outside 0..639 or
// 0..479.
void OutputToFrame(const Placement& p, int outX, int outY, int& frameX, int& frameY);

// Where a failure the display reports while presenting goes (number of the error table, line of
// the call); set by the display layer. Empty: ignored.
void SetErrorReporter(std::function<void(int number, int line)> reporter);

}  // namespace display

// Shows the frame buffer rectangle (x, y, w, h) at once.
void ShowFrameRect(int x, int y, int w, int h);
// Makes entries 10..245 of a palette of 6-bit components the shown colours.
void SetDisplayPalette(const uint8_t* rgb768);
