// The process-wide objects made at start-up and destroyed only by FatalExit, and the hooks through
// which later parts of the program (the editor, the display, the audio device) take part in start-up
// and shutdown without the base library depending on them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/manager.h"

class InputManager;
class Palette;

namespace sys {

// Hooks left empty do nothing (a hook returning a status counts as success when empty).
struct Hooks {
  std::function<void()> dropTool;             // the edit manager selects no tool
  std::function<bool()> startAudio;           // false: the audio device failed to start
  std::function<void()> stopAudio;
  std::function<void()> leaveFullScreen;      // back to a window before a message box is shown
  std::function<void()> releaseDisplay;       // last steps of FatalExit
  std::function<void()> releaseMenu;
  // System keys of the input manager.
  std::function<void()> screenshot;           // Shift+F12
  std::function<void()> help;                 // F1: leave full screen, carry out the help command
  std::function<void()> toggleFullScreen;     // F4
  std::function<void(int)> setMouseCursor;    // the mouse manager's SetMouseCursor
  // The editor keeps unsaved work (a recovery copy) on the ways out that ask no question: a fatal
  // error, a termination signal. Called at most once.
  std::function<void()> keepUnsavedWork;
  // Start-up ran and the first screen shows; the main loop comes next.
  std::function<void()> started;
};

// Runs the keepUnsavedWork hook once, if set; a failure inside it is swallowed (the program is
// on its way out).
void KeepUnsavedWork();

struct Objects {
  std::unique_ptr<ManagerList> list;
  std::unique_ptr<InputManager> input;
  std::unique_ptr<Manager> mouse;
  std::unique_ptr<Manager> screen;    // "valdorWindowManager"
  std::unique_ptr<Manager> resource;
  std::unique_ptr<Manager> edit;

  Hooks hooks;

  // Main window state shared with the input, mouse and display code. Both sizes are at least 1
  // while the window exists.
  int clientWidth = 640;
  int clientHeight = 480;
  bool shuttingDown = false;
  bool instanceMarkerHeld = false;
  bool inFatalExit = false;

  // ".\\DATA\\" and the archive name, as start-up sets it (the resource manager opens it).
  std::string archivePath;

  // Switches of the command line.
  int cursorColour = 1;
  int cellInfoLevel = 0;
  // A map file named on the command line (a path of this system), opened once the editor shows.
  std::string startMap;
};

// The one set of process-wide objects.
Objects& Get();
// Drops every object and hook and returns to the state before start-up (for test harnesses).
void Reset();

}  // namespace sys
