#include "editor/edit/panel_widgets.h"

#include "base/ui/widget.h"
#include "base/ui/window.h"

namespace {

bool Lists(const Window* window, const Widget* widget) {
  if (!window) return false;
  for (const Widget* w = window->first; w; w = w->next)
    if (w == widget) return true;
  return false;
}

}  // namespace

void DropListedWidget(Window* window, Widget* widget) {
  if (!Lists(window, widget)) return;
  window->RemoveWidget(widget);  // the window owned it: the handle it gives back destroys it
}
