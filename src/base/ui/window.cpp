/*
 * Keeps each window's widgets in a doubly linked list sorted from highest to lowest order, with
 * the front widget at the head. Events walk the list from the head and drawing walks it from the
 * tail, so the widget painted last is asked first. The ownedByWindow flag decides whether
 * unlinking hands a widget back for destruction or just lets it go. The factory functions return
 * windows that are not open yet. Open saves the pixels beneath, draws and then marks the window
 * open; Close puts the pixels back and empties the list.
 */
#include "base/ui/window.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/res/bitmap.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/ui/draw.h"
#include "base/ui/layout.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widgets.h"

namespace {

// strncpy adds no terminator when the source fills the space, so the last byte is set by hand. The
// 20-byte field keeps 19 characters and cuts the rest.
void SetName(Window& w, const char* name) {
  std::strncpy(w.name, name ? name : "", sizeof(w.name) - 1);
  w.name[sizeof(w.name) - 1] = 0;
}

// Commands addressed to an id, as opposed to input and the reports widgets make.
bool IsCommand(const Event& e) {
  if (e.type != EV_WIDGET) return false;
  // A code not listed here stops at the first widget that takes it, so a new command meant for all
  // widgets sharing an id has to be added.
  switch (e.code) {
    case WE_SET_TEXT:
    case WE_SET_FRAME:
    case WE_SET_FLAGS:
    case WE_CLEAR_FLAGS:
    case WE_GET_TEXT:
    case WE_SET_COLOUR:
    case WE_SET_ICON:
    case WE_SET_MAX_LENGTH:
      return true;
    default:
      return false;
  }
}

}  // namespace

Window::~Window() {
  // The stack links windows through raw above and below pointers, so a stacked window leaves
  // through the manager; one opened outside the stack closes itself.
  if (ScreenManager* screen = TheScreenManager(); screen && screen->InStack(this)) {
    screen->RemoveWindow(this);
  } else if (IsOpen()) {
    Close();
  }
  DestroyOwnedWidgets();
  delete savedBackground;
  savedBackground = nullptr;
}

// RemoveWidget moves the head on at each pass, which ends the loop. Its result is dropped at once:
// that destroys an owned widget and is null for an attached one.
void Window::DestroyOwnedWidgets() {
  // The window's own go with it; attached ones are only taken off.
  while (Widget* w = first) RemoveWidget(w);
}

Widget* Window::AddWidget(std::unique_ptr<Widget> widget, int16_t order) {
  if (!widget) return nullptr;
  Widget* w = widget.release();
  w->ownedByWindow = true;
  LinkWidget(w, order);
  return w;
}

void Window::AttachWidget(Widget* widget, int16_t order) {
  // Attaching a widget again to the window it is in changes neither its order nor its ownership.
  if (!widget || widget->window == this) return;
  if (widget->window) widget->window->RemoveWidget(widget);
  widget->ownedByWindow = false;
  LinkWidget(widget, order);
}

void Window::LinkWidget(Widget* widget, int16_t order) {
  // -1 is a request, not a stored order: the widget gets one more than the head's order, or 0 in
  // an empty list.
  if (order == -1) order = first ? static_cast<int16_t>(first->order + 1) : 0;
  widget->order = order;
  widget->window = this;
  // With orders 5, 3, 1 a new 3 passes the 5, stops at the old 3 and is linked before it, giving
  // 5, new 3, old 3, 1.
  Widget* at = first;
  while (at && at->order > order) at = at->next;
  if (at) {
    // In front of the first widget whose order is not greater.
    widget->next = at;
    widget->prev = at->prev;
    if (at->prev) at->prev->next = widget;
    else first = widget;
    at->prev = widget;
  } else {
    // Reached when the list is empty or every order in it is greater; in an empty list the widget
    // becomes both head and tail.
    widget->prev = last;
    widget->next = nullptr;
    if (last) last->next = widget;
    else first = widget;
    last = widget;
  }
}

std::unique_ptr<Widget> Window::RemoveWidget(Widget* widget) {
  if (!widget || widget->window != this) return nullptr;
  if (widget->prev) widget->prev->next = widget->next;
  else first = widget->next;
  if (widget->next) widget->next->prev = widget->prev;
  else last = widget->prev;
  widget->next = widget->prev = nullptr;
  widget->window = nullptr;
  // An attached widget that was taken off also gives null, so null does not mean that nothing was
  // removed.
  if (!widget->ownedByWindow) return nullptr;
  widget->ownedByWindow = false;
  return std::unique_ptr<Widget>(widget);
}

int16_t Window::DispatchEvent(Event& event) {
  int16_t result = EVENT_IGNORED;
  if (IsCommand(event)) {
    // Every widget that shares the id obeys; a widget must not unlink itself while being commanded.
    for (Widget* w = first; w; w = w->next) {
      if (w->id != event.param) continue;
      // The same event object goes to each match, so a later widget sees what an earlier one wrote
      // into it.
      int16_t r = w->HandleEvent(event);
      if (r == EVENT_TAKEN || r == EVENT_REWRITTEN) result = EVENT_TAKEN;
    }
    return result;
  }
  for (Widget* w = first; w;) {
    Widget* after = w->next;  // a handler may run a nested loop that changes the list
    result = w->HandleEvent(event);
    if (result == EVENT_TAKEN || result == EVENT_REWRITTEN) return result;
    w = after;
  }
  return result;
}

// The parameter is itself the copy: the caller's event stays unchanged, and a widget's answer is
// found only in the returned one.
Event Window::Send(Event command) {
  DispatchEvent(command);
  return command;
}

void Window::Redraw(bool present) { Redraw(present, INT16_MIN, INT16_MAX); }

void Window::Redraw(bool present, int16_t lo, int16_t hi) {
  for (Widget* w = last; w; w = w->prev) {
    if (w->id < lo || w->id > hi) continue;
    // A fresh event for each widget keeps one handler's changes from reaching the next.
    Event draw = WidgetEvent(WE_DRAW, 0);
    w->HandleEvent(draw);
  }
  // The mask drops bit 0x8000 before the comparison: 0x8001 becomes 1, a plain base window, and is
  // not presented, while 0x4001 from a layout is.
  if (present && (flags & ~WIN_NO_PRESENT_MASK) != WIN_BASE) ui::PresentScreenRect(x, y, width, height);
}

void Window::RedrawTexts() {
  struct Box {
    int x, y, w, h;
  };
  std::vector<Box> texts;
  for (Widget* w = last; w; w = w->prev) {
    const Box b{w->ScreenX(), w->ScreenY(), w->width, w->height};
    // A sprite the English variant has a picture for.
    auto english = [](Icon* icon, int index) {
      return icon && icon->english && icon->english->Record(index).width > 0;
    };
    // Entry fields count as text too, since EditWidget derives from LabelWidget.
    bool showsText = dynamic_cast<LabelWidget*>(w) != nullptr;
    if (auto* s = dynamic_cast<SpriteWidget*>(w)) showsText = english(s->icon, s->sprite);
    if (auto* button = dynamic_cast<ButtonWidget*>(w))
      showsText = english(button->icon, button->normalSprite) || english(button->icon, button->pressedSprite);
    bool overlaps = false;
    // Boxes that only touch do not overlap: with one at x 0 of width 10 and one at x 10, the test
    // 10 < 10 fails.
    for (const Box& t : texts)
      if (b.x < t.x + t.w && t.x < b.x + b.w && b.y < t.y + t.h && t.y < b.y + b.h) overlaps = true;
    if (!showsText && !overlaps) continue;
    if (showsText) texts.push_back(b);
    Event draw = WidgetEvent(WE_DRAW, 0);
    w->HandleEvent(draw);
  }
}

int16_t Window::Open(int16_t openLevel, bool present) {
  if (IsOpen()) return 3;
  // The pixels have to be taken before Redraw paints over them. If that fails, the window stays
  // closed and its level is unchanged.
  if (flags & WIN_SAVE_BACKGROUND) {
    delete savedBackground;
    savedBackground = nullptr;
    // Only what lies on the screen is kept, however large the window says it is.
    ui::Rect on = ui::ClipToScreen(x, y, width, height);
    // A window wholly off the screen has nothing to keep and still opens.
    if (!on.Empty()) {
      savedBackground = ui::GrabScreenRect(on);
      if (!savedBackground) return 3;
      savedX = static_cast<int16_t>(on.x);
      savedY = static_cast<int16_t>(on.y);
    }
  }
  level = openLevel;
  Redraw(present);
  // Set after drawing, so IsOpen is still false while the widgets draw for the first time.
  state |= WINDOW_OPEN;
  return 0;
}

void Window::Close() {
  if ((flags & WIN_SAVE_BACKGROUND) && IsOpen() && savedBackground) {
    ui::DrawBitmapPart(*savedBackground, savedX, savedY, savedBackground->width, savedBackground->height);
    ui::PresentScreenRect(savedX, savedY, savedBackground->width, savedBackground->height);
    delete savedBackground;
    savedBackground = nullptr;
  }
  // Owned widgets end here, so their contents must be read before closing, and a window opened
  // again has none of them.
  DestroyOwnedWidgets();
  state = 0;
  level = -1;
}

Widget* Window::FindWidget(int16_t wantedId) const {
  for (Widget* w = first; w; w = w->next)
    if (w->id == wantedId) return w;
  return nullptr;
}

int Window::WidgetCount() const {
  int n = 0;
  for (Widget* w = first; w; w = w->next) ++n;
  return n;
}

std::unique_ptr<Window> CreateDefaultWindow() {
  auto w = std::make_unique<Window>();
  SetName(*w, "Default Construct");
  w->width = 640;
  w->height = 480;
  w->flags = WIN_BASE;
  return w;
}

std::unique_ptr<Window> CreateDynamicWindow(int16_t x, int16_t y, int16_t width, int16_t height,
                                            uint16_t flags) {
  auto w = std::make_unique<Window>();
  SetName(*w, "Dynamic Construct");
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  w->flags = flags;
  return w;
}

std::unique_ptr<Window> CreateWindowFromLayoutBytes(int16_t x, int16_t y, const char* entryName,
                                                    const uint8_t* data, size_t size,
                                                    std::string* error) {
  ui::Layout layout;
  std::string message;
  if (!ui::ParseLayout(data, size, entryName, layout, message)) {
    if (error) *error = message;
    return nullptr;
  }
  auto w = std::make_unique<Window>();
  SetName(*w, entryName);
  w->x = x;
  w->y = y;
  w->width = layout.width;
  w->height = layout.height;
  // The added flag keeps a base window built from a layout from counting as plain, so Redraw
  // presents it when asked.
  w->flags = static_cast<uint16_t>(layout.flags | WIN_FROM_LAYOUT);
  // Each record goes in front of those before it: three records get orders 0, 1 and 2, and the
  // third is offered events first.
  for (const ui::LayoutWidget& record : layout.widgets) w->AddWidget(MakeWidget(record), -1);
  return w;
}

std::unique_ptr<Window> CreateWindowFromLayout(int16_t x, int16_t y, const char* entryName) {
  ResMgr& res = Resources();
  uint16_t id = res.GetFileId(entryName);
  res.PointToFile(id);  // a missing entry ends the program here, with a message naming it
  uint32_t size = res.GetFileSize(id);
  res.PointToFile(id);
  std::vector<uint8_t> bytes(size);
  // Cut to the count really read, so a short read reaches the parser as short data and not padded
  // with zeros.
  bytes.resize(res.ReadBytes(bytes.data(), size));
  std::string error;
  std::unique_ptr<Window> w = CreateWindowFromLayoutBytes(x, y, entryName, bytes.data(), bytes.size(), &error);
  if (!w) FatalExit(error.c_str());
  return w;
}
