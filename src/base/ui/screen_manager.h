// The screen manager ("valdorWindowManager", module WINMGR): owns the frame buffer and the stack of
// open windows, offers every event to the windows from the top, shows changed rectangles, fades the
// palette, turns the cycling colours and writes screenshots.
//
// Modal runs:
//     int16_t Handler(Event& e) {
//       if (IsWidgetEvent(e, WE_RELEASED) && e.param == ID_OK) {
//         TheScreenManager()->result = ID_OK;
//         e = WidgetEvent(WE_CLOSE, ID_OK);
//         return 2;                      // ends the run
//       }
//       return 1;
//     }
//     RunDialog(window, Handler, false); // afterwards ScreenResult() holds the closing id (or -1)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/manager.h"

class Bitmap;
class Palette;
class Window;

using DialogHandler = std::function<int16_t(Event&)>;

class ScreenManager : public Manager {
 public:
  ScreenManager() = default;
  ~ScreenManager() override;

  int16_t Open(int16_t order) override;
  void Close() override;
  // Offers the event to the windows from the top; the first that takes it ends the offer.
  int16_t Main(Event& event) override;

  // Shows the frame buffer rectangle on the display; whether the software cursor had to be taken
  // off for it (never: the pointer is the window system's own).
  int16_t UpdateRect(int16_t x, int16_t y, int16_t w, int16_t h);
  void UpdateScreen();
  // direction 0 in, 1 out; with a palette it first becomes the working palette (not yet shown).
  void FadePalette(int direction, int step, Palette* palette = nullptr);
  // "shot%04d.raw" in the screenshot folder: the 768 bytes of "combat.pal", then the pixels.
  void Screenshot();

  // The window stack. level -1: above the top. A base window always goes to level 0, which only an
  // empty stack accepts; any other level needs a window below it.
  void AddWindow(Window* window, int16_t level, bool present);
  void RemoveWindow(Window* window);
  bool InStack(const Window* window) const;
  // Runs the window (or only the handler) until a widget or the handler closes it.
  int16_t RunDialog(Window* window, const DialogHandler& handler, bool fadeIn);

  // The colour cycling: one step rotates each group of cycling colours by one place and shows
  // them. Tick() takes a step when 150 ms have passed since the last one; the main window's timer
  // calls it.
  void StepColourCycle();
  void ColourCycleTick();

  Window* bottom = nullptr;
  Window* top = nullptr;
  Window* focus = nullptr;
  Window* previousFocus = nullptr;
  Bitmap* frameBuffer = nullptr;
  int screenshotCounter = 0;
  int32_t result = -1;
  int dialogNesting = 0;
  // Where screenshots go; empty for the current folder (the home folder when that is read-only).
  std::string screenshotFolder;

 private:
  std::vector<uint8_t> ownPixels_;  // used while no display lends its memory
  bool lentPixels_ = false;
  bool fadedOut_ = false;
  int cyclePhase_ = 0;
  uint32_t lastCycle_ = 0;
};

// The program's screen manager, or none while the stand-in or nothing holds the slot.
ScreenManager* TheScreenManager();
// The id that closed the last modal window, -1 while none (or without a screen manager).
int32_t ScreenResult();

// The free-function forms other parts of the program call.
int16_t UpdateRect(int16_t x, int16_t y, int16_t w, int16_t h);
void AddWindow(Window* window, int16_t level, bool present);
void RemoveWindow(Window* window);
int16_t RunDialog(Window* window, const DialogHandler& handler, bool fadeIn);

// The main window switches its menu commands off while a modal run lasts (the outermost run turns
// them back on). Set by the main window; empty does nothing.
void SetMenuCommandsHook(std::function<void(bool enable)> hook);
// Where the frame buffer's pixels live: a display that owns 640 x 480 bytes of pixel memory lends
// them here before the screen manager opens. Without one the manager keeps its own.
void SetDisplayPixelSource(std::function<uint8_t*()> source);
