// What the backend asks of the X display directly (kept apart: the X headers' macros clash with
// the program's names).
#pragma once

struct SDL_Window;

namespace platform {
// True only where it is known that no window manager runs (an X display without one).
bool WindowManagerAbsent(SDL_Window* window);
// On the X display: when the connection to it breaks (the X server ended), the program ends at
// once with exit code 1. By default the X library ends it through exit(), whose clean-up would
// destroy the window over the dead connection and wait for its answer for ever.
void EndOnLostDisplay();
}  // namespace platform
