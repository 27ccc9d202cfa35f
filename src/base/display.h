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

// Where a failure the display reports while presenting goes (number of the error table, line of
// the call); set by the display layer. Empty: ignored.
void SetErrorReporter(std::function<void(int number, int line)> reporter);

}  // namespace display

// Shows the frame buffer rectangle (x, y, w, h) at once.
void ShowFrameRect(int x, int y, int w, int h);
// Makes entries 10..245 of a palette of 6-bit components the shown colours.
void SetDisplayPalette(const uint8_t* rgb768);
