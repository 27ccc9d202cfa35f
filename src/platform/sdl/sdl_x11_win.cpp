// What the backend asks of the window system on Windows: a window manager always runs, the display
// cannot be lost, and the end of the user's session is a termination like SIGTERM elsewhere.
#include "base/system.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/termination.h"

// After the program's headers: Windows' macros (MOD_ALT) would clash with its names.
#include <windows.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>

namespace platform {

bool WindowManagerAbsent(SDL_Window*) { return false; }

void EndOnLostDisplay() {}

namespace {

WNDPROC gSdlProc = nullptr;

// Windows ends the process once WM_ENDSESSION returns, so the recovery copy is written here, at
// once, as the quit message of a termination signal would write it.
LRESULT CALLBACK SessionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION) {
    if (wParam) {
      termination::Note(SIGTERM);
      sys::KeepUnsavedWork();
    }
    return 0;
  }
  return CallWindowProcW(gSdlProc, window, message, wParam, lParam);
}

}  // namespace

void WatchSessionEnd(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  HWND hwnd = info.info.win.window;
  const LONG_PTR previous = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
  if (reinterpret_cast<WNDPROC>(previous) == SessionProc) return;
  gSdlProc = reinterpret_cast<WNDPROC>(previous);
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SessionProc));
}

}  // namespace platform
