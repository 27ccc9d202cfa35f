/*
 * Takes the event kept in `held`, or else pumps messages and reads the queue, then skips through
 * queued moves to the newest.
 */
#include "base/input/drag_events.h"

#include "base/input/input_manager.h"
#include "base/wait.h"

Event NextDragEvent(InputManager& input, std::optional<Event>& held) {
  Event e;
  if (held) {
    e = *held;
    held.reset();
  } else {
    PumpMessages();
    e = input.GetEvent();
  }
  while (e.type == EV_MOUSE_MOVE && input.QueuedCount() > 0) {
    Event next = input.GetEvent();
    if (next.type != EV_MOUSE_MOVE) {
      held = next;
      break;
    }
    e = next;
  }
  return e;
}
