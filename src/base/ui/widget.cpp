/*
 * Supplies what widgets have in common: packing pointers and arguments into events, placing a
 * widget on the screen through its window, and fallback event handling. PressRelease and
 * CommonHandling turn raw pointer input into EV_WIDGET events that carry the widget's id, so a
 * derived HandleEvent can treat its own cases first and hand on the rest. The flags field is the
 * shared state: it steers what DrawShaded paints and remembers a press until its release.
 */
#include "base/ui/widget.h"

#include <cstring>

#include "base/ui/draw.h"
#include "base/ui/window.h"

void SetEventPointer(Event& event, const void* pointer) {
  // Split so that both halves survive the 32-bit fields: 0x00007F1234567890 becomes value
  // 0x34567890 and extra 0x00007F12. EventPointer joins them again, so both fields must travel
  // unchanged.
  auto bits = reinterpret_cast<uintptr_t>(pointer);
  event.value = static_cast<uint32_t>(bits & 0xFFFFFFFFu);
  event.extra = static_cast<uint32_t>(static_cast<uint64_t>(bits) >> 32);
}

const char* EventPointer(const Event& event) {
  uint64_t bits = (static_cast<uint64_t>(event.extra) << 32) | event.value;
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(bits));
}

Event WidgetEvent(int16_t kind, int16_t id, uint32_t value) {
  Event e;
  e.type = EV_WIDGET;
  e.code = kind;
  e.param = id;
  e.value = value;
  return e;
}

Event WidgetTextEvent(int16_t kind, int16_t id, const char* text) {
  Event e = WidgetEvent(kind, id);
  SetEventPointer(e, text);
  return e;
}

Widget::Widget(int16_t x_, int16_t y_, int16_t width_, int16_t height_, int16_t id_, int16_t style_)
    : id(id_), style(style_), x(x_), y(y_), width(width_), height(height_) {}

int Widget::ScreenX() const { return x + (window ? window->x : 0); }
int Widget::ScreenY() const { return y + (window ? window->y : 0); }

bool Widget::Inside(const Event& event) const {
  // Pointer events carry screen x in code and y in param. With the window at x 100, a widget at x
  // 10 and width 20 covers screen columns 110 to 129.
  int px = event.code - (window ? window->x : 0);
  int py = event.param - (window ? window->y : 0);
  return px >= x && px <= x + width - 1 && py >= y && py <= y + height - 1;
}

void Widget::Present() const { ui::PresentScreenRect(ScreenX(), ScreenY(), width, height); }

void Widget::DrawShaded() {
  if (flags & WF_VISIBLE) Draw();
  // Shading must follow the drawing, which would otherwise paint over it.
  if (flags & WF_DISABLED) ui::ShadeScreenRect(ScreenX(), ScreenY(), width, height);
}

int16_t Widget::CommonHandling(Event& event) {
  if (event.type == EV_MOUSE_MOVE) {
    if (!Inside(event)) return EVENT_IGNORED;
    event.type = EV_WIDGET;
    event.code = WE_HOVER;
    event.param = id;
    return EVENT_REWRITTEN;
  }
  if (event.type != EV_WIDGET) return EVENT_IGNORED;
  if (event.code == WE_DRAW) {
    DrawShaded();
    return EVENT_IGNORED;  // every widget of the window gets the draw command
  }
  if (event.param != id) return EVENT_IGNORED;
  if (event.code == WE_SET_FLAGS) {
    // Only this exact value takes the silent path; 0x1008 would be handled as ordinary flag bits.
    if (event.value == 0x1000) {
      // Disables without drawing: for dialogs that set up widgets before the window is shown.
      flags |= WF_DISABLED;
      return EVENT_TAKEN;
    }
    // The present bit acts once. Setting 0x4008 on flags 6 gives 0x400E, draws the widget shaded,
    // shows it, and leaves 0x000E.
    flags |= static_cast<uint16_t>(event.value & 0xFFFF);
    if (flags & WF_DISABLED) DrawShaded();
    if (flags & WF_PRESENT_ON_CHANGE) {
      Present();
      flags &= ~WF_PRESENT_ON_CHANGE;
    }
    return EVENT_TAKEN;
  }
  if (event.code == WE_CLEAR_FLAGS) {
    auto bits = static_cast<uint16_t>(event.value & 0xFFFF);
    flags &= ~bits;
    if (bits & WF_DISABLED) DrawShaded();
    if (bits & WF_PRESENT_ON_CHANGE) Present();
    return EVENT_TAKEN;
  }
  return EVENT_IGNORED;
}

int16_t Widget::PressRelease(Event& event, bool rightMarksRelease) {
  bool right = event.type == EV_RIGHT_DOWN || event.type == EV_RIGHT_UP;
  if ((event.type == EV_LEFT_DOWN || event.type == EV_RIGHT_DOWN) && Inside(event)) {
    flags |= WF_PRESSED;
    event.type = EV_WIDGET;
    event.code = WE_PRESSED;
    event.param = id;
    if (right) event.modifiers |= MOD_RIGHT_BUTTON;
    return EVENT_REWRITTEN;
  }
  // The release is reported wherever the pointer is by then, but only if this widget took the
  // press.
  if ((event.type == EV_LEFT_UP || event.type == EV_RIGHT_UP) && (flags & WF_PRESSED)) {
    flags &= ~WF_PRESSED;
    event.type = EV_WIDGET;
    event.code = WE_RELEASED;
    event.param = id;
    if (right && rightMarksRelease) event.modifiers |= MOD_RIGHT_BUTTON;
    return EVENT_REWRITTEN;
  }
  return EVENT_IGNORED;
}
