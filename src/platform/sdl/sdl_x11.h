// What the backend asks of the X display directly (kept apart: the X headers' macros clash with
// the program's names).
#pragma once

struct SDL_Window;

namespace platform {
// True only where it is known that no window manager runs (an X display without one).
bool WindowManagerAbsent(SDL_Window* window);
}  // namespace platform
