// Termination on Windows: the console's control events (Ctrl+C, Ctrl+Break, the console closed, the
// user logging off, the system shutting down) are noted as SIGINT or SIGTERM and taken by the
// message pump exactly as the POSIX signals are. For the events after which Windows ends the
// process once the handler returns, the handler waits while the program takes its way out (the
// editor writes its recovery copy and exits, which ends this thread too). The window's own
// session end (WM_ENDSESSION) is the SDL backend's (sdl_system_win.cpp).
#include <windows.h>

#include <csignal>

#include "platform/termination.h"

namespace termination {

namespace {

volatile LONG gPending = 0;

BOOL WINAPI OnControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      InterlockedExchange(&gPending, SIGINT);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      InterlockedExchange(&gPending, SIGTERM);
      // Windows allows a few seconds; the program's exit ends the wait sooner.
      Sleep(4500);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void InstallHandlers() { SetConsoleCtrlHandler(OnControl, TRUE); }

int TakePending() { return static_cast<int>(InterlockedExchange(&gPending, 0)); }

int Pending() { return static_cast<int>(InterlockedCompareExchange(&gPending, 0, 0)); }

void Note(int signal) { InterlockedExchange(&gPending, signal); }

}  // namespace termination
