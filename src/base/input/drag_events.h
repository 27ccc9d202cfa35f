// Reading events while the pointer drags something (a scroll of the map view, a rectangle, a
// slider knob): only where the pointer has got to matters, not every step on the way.
#pragma once

#include <optional>

#include "base/event.h"

class InputManager;

// The next event of a drag, after letting the platform deliver its messages. A run of pointer
// moves already waiting collapses into its last move; the event that ended the run is kept in
// `held` and given by the next call.
Event NextDragEvent(InputManager& input, std::optional<Event>& held);
