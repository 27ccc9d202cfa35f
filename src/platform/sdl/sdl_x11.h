// What the backend asks of the X display directly (kept apart: the X headers' macros clash with
// the program's names), and of the window system on Windows (sdl_x11_win.cpp).
#pragma once

struct SDL_Window;

namespace platform {
// True only where it is known that no window manager runs (an X display without one).
bool WindowManagerAbsent(SDL_Window* window);
// On the X display: when the connection to it breaks (the X server ended), the program ends at
// once with exit code 1. By default the X library ends it through exit(), whose clean-up would
// destroy the window over the dead connection and wait for its answer for ever.
void EndOnLostDisplay();
// On Windows: the end of the user's session (WM_ENDSESSION) is taken as a termination signal, and
// the unsaved work is kept before Windows ends the process. Nothing elsewhere.
void WatchSessionEnd(SDL_Window* window);
}  // namespace platform
