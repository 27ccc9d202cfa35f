// The tool panels (terrain, eraser) put their widgets into the editing screen's window while the
// tool is open and take them out again when it closes.
#pragma once

class Widget;
class Window;

// Takes the widget out of the window, which destroys it. A widget the window no longer lists is left
// alone: a window that went first took its widgets with it (no window at all means the same).
void DropListedWidget(Window* window, Widget* widget);

// The same, and the tool's pointer to the widget is cleared either way.
template <class W>
void DropPanelWidget(Window* window, W*& widget) {
  if (widget) DropListedWidget(window, widget);
  widget = nullptr;
}
