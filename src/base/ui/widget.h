// Widgets: the active parts of a window. Each draws itself into the frame buffer relative to its
// window and turns the input events offered to it into widget events (EV_WIDGET) that name it, so a
// dialog's handler sees "button 30722 was pressed" instead of raw pointer coordinates.
#pragma once

#include <cstdint>

#include "base/event.h"

class Window;

// Ids shared across the program: buttons and dialog results.
enum : int16_t {
  ID_CANCEL = 30721,
  ID_OK = 30722,
  ID_YES = 30725,
  ID_NO = 30726,
};

// The `code` of an EV_WIDGET event.
enum WidgetEventKind : int16_t {
  WE_DRAW = 2,
  WE_SET_TEXT = 3,        // value: the new text (see SetEventPointer)
  WE_SET_FRAME = 4,       // value: the new sprite index
  WE_SET_FLAGS = 5,       // value: the flag bits to set
  WE_CLEAR_FLAGS = 6,     // value: the flag bits to clear
  WE_GET_TEXT = 7,        // the edit field stores its text pointer (see EventPointer)
  WE_SET_COLOUR = 8,      // low byte of value: the new colour
  WE_SET_ICON = 9,        // value: the name of the new sprite set
  WE_CLOSE = 10,          // param: the result of the modal run
  WE_HOVER = 11,
  WE_PRESSED = 12,
  WE_RELEASED = 13,
  WE_HELP = 14,
  WE_SET_MAX_LENGTH = 0x33,
};

// Widget flag bits.
enum WidgetFlag : uint16_t {
  WF_PRESSED = 1,
  WF_ACTIVE = 2,
  WF_VISIBLE = 4,
  WF_DISABLED = 8,
  WF_PRESENT_ON_CHANGE = 0x4000,
};

// Results of HandleEvent (and of a window's DispatchEvent).
constexpr int16_t EVENT_IGNORED = 0, EVENT_TAKEN = 1, EVENT_REWRITTEN = 2;

// The 32-bit `value` of an event cannot hold an address on this machine, so a text or name sent to
// a widget travels in `value` (low half) and `extra` (high half) together. Use these two helpers
// for WE_SET_TEXT, WE_GET_TEXT and WE_SET_ICON.
void SetEventPointer(Event& event, const void* pointer);
const char* EventPointer(const Event& event);

// {EV_WIDGET, kind, id} with a number or a text as its argument.
Event WidgetEvent(int16_t kind, int16_t id, uint32_t value = 0);
Event WidgetTextEvent(int16_t kind, int16_t id, const char* text);
inline bool IsWidgetEvent(const Event& e, int16_t kind) {
  return e.type == EV_WIDGET && e.code == kind;
}

class Widget {
 public:
  Widget(int16_t x, int16_t y, int16_t width, int16_t height, int16_t id, int16_t style);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget() = default;

  virtual void Draw() = 0;
  // 0 not taken, 1 taken, 2 taken and `event` rewritten for the caller.
  virtual int16_t HandleEvent(Event& event) = 0;

  Window* window = nullptr;
  bool ownedByWindow = false;  // given to the window with AddWidget, which destroys it
  Widget* next = nullptr;  // towards the tail of the window's list (lower order)
  Widget* prev = nullptr;  // towards the head (higher order)
  int16_t id;
  int16_t order = -1;
  int16_t style;
  uint16_t flags = WF_ACTIVE | WF_VISIBLE;
  int16_t x, y, width, height;

  // Screen position of the widget (window position added).
  int ScreenX() const;
  int ScreenY() const;
  // Whether a pointer event's position lies on the widget.
  bool Inside(const Event& event) const;
  // Shows the widget's screen rectangle on the display.
  void Present() const;
  // Draws and, when Disabled, darkens the rectangle.
  void DrawShaded();

 protected:
  // What every type falls back to: hover, draw, set and clear flags.
  int16_t CommonHandling(Event& event);
  // Press and release by either button, for pictures, labels and sprites.
  int16_t PressRelease(Event& event, bool rightMarksRelease);
};
