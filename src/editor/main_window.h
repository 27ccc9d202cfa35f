// The main window, its menu and its window procedure. The procedure is platform-neutral: the
// backend hands it neutral messages (platform/platform.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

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
  CMD_PLAYABLE_MAPS = 40141,  // turns the repair of random maps on and off
  // The editing screen's buttons for these, with their shortcuts.
  CMD_NEW_MAP = 40201,
  CMD_LOAD_MAP = 40202,
  CMD_SAVE_MAP = 40203,
  CMD_LANGUAGE_RUSSIAN = 40310,
  CMD_LANGUAGE_ENGLISH = 40311,
};

// The smallest client area the window accepts.
constexpr int kMinClientWidth = 240;
constexpr int kMinClientHeight = 160;

// What the display, the menu and the editing screen add to the window procedure. An empty hook
// leaves the message to the behaviour described beside it.
struct MainWindowHooks {
  std::function<void(const platform::Message&)> paint;  // the display repaints (empty: nothing)
  std::function<void()> timer;                          // after the colour cycling: the status line
  std::function<void()> timerDues;                      // notes (NoteDue) when `timer` acts next
  std::function<bool(int)> menuCommand;                 // true: handled before HandleMenuCommand
  std::function<void()> realizePalette;
  std::function<void()> displayStarted;                 // InitDisplay, once the window exists
  // Before the close question: kAskToClose lets it be asked, kCloseNow closes without it (the
  // editor asked its own), kKeepOpen keeps the window.
  std::function<int()> beforeClose;
  // The interface language is about to change, and has changed: everything on the screen is shown
  // again in it.
  std::function<void()> languageChanging;
  std::function<void()> languageChanged;
};
enum CloseAnswer : int { kAskToClose = 0, kCloseNow = 1, kKeepOpen = 2 };
MainWindowHooks& GetMainWindowHooks();

struct MainWindowState {
  bool exists = false;
  bool active = true;
  bool minimised = false;
  bool maximised = false;
  bool menuLoaded = false;
  bool commandsDisabled = false;  // a modal window is open
  uint32_t lastCycle = 0;         // tick of the last colour-cycling step
};
const MainWindowState& GetMainWindowState();

// The caption: the map's name, "*" while it has unsaved changes, and the program's name.
std::string WindowTitle(const std::string& mapName, bool changed);

// The menu "mnuDflt" as loaded, before greying.
std::vector<platform::Menu> DefaultMenu();
// Loads the menu (start-up); the window gets it with UpdateMenu.
void LoadMenu();
// The menu as shown now, greying applied (empty while the window has no menu).
const std::vector<platform::Menu>& ShownMenu();
// Whether the item with this command is greyed in the shown menu (false when not shown).
bool MenuItemGreyed(int command);

// Creates and shows the window from the editor's display record (values a hand-edited store could
// hold are brought into range), and starts the display. False when it cannot be made.
[[nodiscard]] bool CreateMainWindow();
// The window procedure: true when the message was handled, false for the default handling.
bool MainWindowProc(const platform::Message& message);

bool HandleMenuCommand(int command);
// left, top of -1 keep the current place. Nothing in full screen.
void SetClientSize(int left, int top, int width, int height);
void SetWindowFrame(bool on);
void UpdateMenu();
void EnableMenuCommands(bool on);

// The help document and the About box.
std::string HelpDocumentPath();
// Where the guide is, as an absolute path of this system (UTF-8).
std::string HelpDocumentLocation();
std::vector<std::string> AboutLines();

// Position of the first / last occurrence of `c` in `text`, -1 when there is none.
int FindChar(const char* text, char c);
int FindLastChar(const char* text, char c);
