// The display layer (module Editor\wingraph): the two presentation modes of the frame buffer, the
// window's (one to one at 640 x 480, stretched otherwise) and full screen (one to one), the switch
// between them, repainting, the shown palette and the display errors. The repaint rectangle rules
// and the shown colours themselves live in base/display.h, which every drawing path reaches.
#pragma once

#include <cstdint>
#include <string>

namespace wingraph {

// At start-up, before the window exists: below 8 bits per pixel the program ends with the
// colour-depth message. Also reads the screen's width for the menu's size items.
void CheckDisplayDepth();
int ScreenWidth();

// Once the main window exists: lends the frame pixels to the screen manager and starts the window
// back end, or full screen when the editor's display record asks for it and it is available.
void InitDisplay();
// Leaves full screen and takes the frame pixels back; the last step of the shutdown.
void ShutdownDisplay();
bool FullScreenAvailable();

// Repaints the client rectangle (left, top inclusive; right, bottom exclusive).
void PaintWindow(int left, int top, int right, int bottom);
// Switches modes keeping picture and palette. `record`: store the mode in the display record and
// save the settings (the exit path leaves full screen for its message box without recording it).
// False when nothing changed.
bool SetFullScreen(bool on, bool record = true);
void RealizeDisplayPalette();

// The text of a display error report.
std::string DisplayErrorText(int number, int line);
// The first display error: three beeps, back to the desktop's mode, FatalExit with the report.
// Later ones are ignored.
void DisplayError(int number, int line);

// The frame buffer's pixel memory, 640 x 480 bytes, owned here.
uint8_t* FramePixels();

}  // namespace wingraph
