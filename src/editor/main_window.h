// The main window and its window procedure. The procedure is platform-neutral: the backend hands it
// neutral messages (platform/platform.h).
#pragma once

#include <functional>

#include "platform/platform.h"

// Menu commands.
enum MenuCommandId : int {
  CMD_SIZE_640 = 40005,
  CMD_SIZE_800 = 40006,
  CMD_SIZE_1024 = 40007,
  CMD_SIZE_1280 = 40008,
  CMD_FULL_SCREEN = 40009,
  CMD_HELP = 40052,
  CMD_ABOUT = 40053,
  CMD_EXIT = 40140,
};

// What the display, the menu and the editing screen add to the window procedure. An empty hook
// leaves the message to the behaviour described beside it.
struct MainWindowHooks {
  std::function<void(const platform::Message&)> paint;  // the display repaints (empty: nothing)
  std::function<void()> timer;                          // colour cycling and the status line
  std::function<bool(int)> menuCommand;                 // true: handled (empty: only Exit is)
  std::function<void()> realizePalette;
  std::function<void()> displayStarted;                 // InitDisplay, once the window exists
};
MainWindowHooks& GetMainWindowHooks();

struct MainWindowState {
  bool exists = false;
  bool active = true;
  bool minimised = false;
  bool maximised = false;
};
const MainWindowState& GetMainWindowState();

// Creates and shows the window from the editor's display record. False when it cannot be made.
bool CreateMainWindow();
// The window procedure: true when the message was handled, false for the default handling.
bool MainWindowProc(const platform::Message& message);
