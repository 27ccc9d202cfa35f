// Windows: a rectangle of the screen with an ordered list of widgets. Every screen and dialog is
// one. An editor screen builds its window from a layout entry, adjusts widgets by sending them
// commands, and runs it with RunDialog (screen_manager.h):
//
//     std::unique_ptr<Window> w = CreateWindowFromLayout(80, 40, "editnew.bin");
//     w->Send(WidgetTextEvent(WE_SET_TEXT, 5, name));
//     RunDialog(w.get(), MyHandler, false);     // closes on {EV_WIDGET, WE_CLOSE, id}
//     int answer = ScreenResult();
//
// A window owns the widgets given to it with AddWidget (a layout's widgets among them) and destroys
// them when it closes; a widget put in with AttachWidget stays its creator's.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>

#include "base/event.h"
#include "base/ui/widget.h"

class Bitmap;

enum WindowFlag : uint16_t {
  WIN_BASE = 1,               // the bottom window (level 0)
  WIN_SAVE_BACKGROUND = 2,    // keeps the screen under it while open
  WIN_FROM_LAYOUT = 0x4000,   // built from a layout entry (a base window with it is not plain)
  WIN_NO_PRESENT_MASK = 0x8000,
};

enum : uint16_t { WINDOW_OPEN = 1 };

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  // Takes the window off the screen if it is still shown, and destroys the widgets it owns.
  ~Window();

  int16_t level = -1;
  Window* above = nullptr;  // towards the top of the screen manager's stack
  Window* below = nullptr;
  char name[20] = "";
  uint16_t flags = 0;
  uint16_t state = 0;
  int16_t x = 0, y = 0, width = 0, height = 0;
  Widget* last = nullptr;   // tail of the widget list (lowest order)
  Widget* first = nullptr;  // head (highest order)
  Bitmap* savedBackground = nullptr;
  // Where the saved background goes back: the part of the window that lay on the screen.
  int16_t savedX = 0, savedY = 0;

  bool IsOpen() const { return (state & WINDOW_OPEN) != 0; }

  // Takes the widget over and returns it. order -1 puts the widget in front of all; with an equal
  // order the later one stands in front.
  Widget* AddWidget(std::unique_ptr<Widget> widget, int16_t order = -1);
  template <class W>
  W* AddWidget(std::unique_ptr<W> widget, int16_t order = -1) {
    return static_cast<W*>(AddWidget(std::unique_ptr<Widget>(std::move(widget)), order));
  }
  // Puts in a widget that its creator keeps and destroys (a tool's panel, a member, a local).
  void AttachWidget(Widget* widget, int16_t order = -1);
  // Takes the widget off the list; one the window owned is handed back.
  std::unique_ptr<Widget> RemoveWidget(Widget* widget);
  // Offers the event to the widgets from the front. A command addressed to an id (set text, flags,
  // frame, colour, icon, maximum length, get text) reaches every widget with that id; anything else
  // stops at the first widget that takes it. Returns 1 or 2 when taken, else 0.
  int16_t DispatchEvent(Event& event);
  // Sends a command to the widgets (DispatchEvent on a copy) and returns the possibly rewritten event.
  Event Send(Event command);
  // Draws every widget (or those with an id in lo..hi) from the back; presents the window's
  // rectangle when asked, except for a plain base window.
  void Redraw(bool present);
  void Redraw(bool present, int16_t lo, int16_t hi);
  // Draws again, from the back, only the widgets that show text (labels, and pictures from a sprite
  // set with an English variant) and the widgets in front of them that overlap them; the rest of
  // the screen keeps its pixels. For a change of the interface language.
  void RedrawTexts();
  // 0, or 3 when already open or the screen under it cannot be kept.
  int16_t Open(int16_t openLevel, bool present);
  void Close();
  // The first widget with this id, or none.
  Widget* FindWidget(int16_t id) const;
  int WidgetCount() const;

 private:
  void LinkWidget(Widget* widget, int16_t order);
  void DestroyOwnedWidgets();
};

// "Default Construct": the whole screen, flags WIN_BASE, no widgets.
std::unique_ptr<Window> CreateDefaultWindow();
// "Dynamic Construct" at the given rectangle.
std::unique_ptr<Window> CreateDynamicWindow(int16_t x, int16_t y, int16_t width, int16_t height,
                                            uint16_t flags);
// Builds the window from a layout entry of the archive. A missing entry ends the program with the
// resource manager's message; a damaged one with a message naming the entry.
std::unique_ptr<Window> CreateWindowFromLayout(int16_t x, int16_t y, const char* entryName);
// The same from bytes in memory (tests, tools); false with the message in `error` when damaged.
std::unique_ptr<Window> CreateWindowFromLayoutBytes(int16_t x, int16_t y, const char* entryName,
                                                    const uint8_t* data, size_t size,
                                                    std::string* error);

// The same operations as free functions.
inline int16_t OpenWindow(Window& w, int16_t level, bool present) { return w.Open(level, present); }
inline void CloseWindow(Window& w) { w.Close(); }
inline int16_t DispatchEvent(Window& w, Event& e) { return w.DispatchEvent(e); }
inline void RedrawWindow(Window& w, bool present) { w.Redraw(present); }
