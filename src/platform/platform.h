// The seam between the program and the machine. The program's logic (window procedure, display
// rules, input queue, menus) is platform-neutral; a backend supplies these few services. There are
// two backends: SDL2 (the real window) and headless (scripted messages and a virtual clock, for tests
// and for `redmap play`). Texts crossing the seam are code page 1251; backends convert as they need.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Messages the backend delivers to the window procedure.
enum class Msg : uint8_t {
  Created,          // the main window exists
  Moved,            // a = left, b = top
  Resized,          // a = client width, b = client height, c = SizeState
  Paint,            // a, b, c, d = client rectangle left, top, right (exclusive), bottom (exclusive)
  Close,            // the user asked to close the window
  Destroyed,        // the window is gone
  Quit,             // the quit message
  EraseBackground,
  Activated,        // a = 1 active, 0 inactive
  Key,              // a = set-1 scan code (extended keys 0xE0xx), b = 1 pressed / 0 released, c = repeat
  Pointer,          // a = x, b = y in client pixels, c = PointerAction
  MenuCommand,      // a = command number
  Timer,            // a = timer id
  PaletteChanged,   // a = 1 when this window caused it
  PaletteWanted,
};

enum SizeState : int32_t { SIZE_NORMAL = 0, SIZE_MINIMISED = 1, SIZE_MAXIMISED = 2 };

enum PointerAction : int32_t {
  PTR_MOVE = 0,
  PTR_LEFT_DOWN,
  PTR_LEFT_UP,
  PTR_LEFT_DOUBLE,
  PTR_RIGHT_DOWN,
  PTR_RIGHT_UP,
  PTR_RIGHT_DOUBLE,
};

struct Message {
  Msg type = Msg::Timer;
  int32_t a = 0, b = 0, c = 0, d = 0;
};

// The window procedure: returns true when it handled the message, false for default handling.
using WindowProc = std::function<bool(const Message&)>;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// Message box kinds and answers.
enum class BoxIcon : uint8_t { None, Error, Information };

// A menu as the backend shows it. Item text uses '&' before the underlined letter.
struct MenuItem {
  std::string text;   // code page 1251; empty for a separator
  int command = 0;    // 0 for a separator
  bool enabled = true;
};
struct Menu {
  std::string title;  // code page 1251, with '&'
  std::vector<MenuItem> items;
};

struct WindowRequest {
  std::string title;  // code page 1251
  int left = -1, top = -1;  // -1: let the backend choose
  int clientWidth = 640, clientHeight = 480;
  bool framed = true;       // caption, border and menu
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- clock ---
  virtual uint32_t Ticks() = 0;  // milliseconds since an arbitrary start, non-decreasing

  // --- main window and messages ---
  // Creates and shows the main window; the Created message is delivered through `proc`.
  [[nodiscard]] virtual bool CreateMainWindow(const WindowRequest& request, WindowProc proc) = 0;
  virtual void DestroyMainWindow() = 0;
  // Handles one pending message; with `wait`, blocks until one arrives. Returns whether one was handled.
  virtual bool PumpOne(bool wait) = 0;
  // The program has nothing to do for `timeoutMs` milliseconds (-1: until a message comes): blocks
  // until a message arrives, handling it, or until that time has passed; it may return earlier.
  // Returns false at once on a backend that keeps its own pace instead (the headless virtual clock,
  // a browser's frame loop): the program then waits through PumpOne as before. The timer's
  // messages need not come while the program waits: one comes on the first pump after its period.
  virtual bool WaitForMessage(int timeoutMs) {
    (void)timeoutMs;
    return false;
  }
  virtual void PostMessage(const Message& message) = 0;
  // Starts a periodic timer delivering Timer messages with this id.
  virtual void StartTimer(int id, int periodMs) = 0;

  // --- window geometry and frame ---
  virtual void SetClientRect(int left, int top, int width, int height) = 0;
  virtual void GetWindowPosition(int& left, int& top) = 0;
  virtual void SetFramed(bool framed) = 0;
  virtual void SetMenus(const std::vector<Menu>& menus) = 0;  // empty: no menu bar
  // The main window's caption (code page 1251).
  virtual void SetTitle(const std::string& title) { (void)title; }
  // The interface language became English (or Russian again): a backend with texts of its own
  // around the window (the web page's) shows them in it.
  virtual void LanguageChanged(bool english) { (void)english; }
  virtual int ScreenWidth() = 0;   // desktop width in pixels
  virtual int ScreenHeight() = 0;
  virtual int DisplayBitsPerPixel() = 0;

  // --- display ---
  // Shows the frame-buffer rectangle (x, y, w, h) of a 640 x 480 8-bit picture through the 256-entry
  // colour table, at once. The backend scales to the client area (one to one at 640 x 480).
  virtual void Present(const uint8_t* pixels, int x, int y, int w, int h, const Rgb* colours) = 0;
  // Tells the backend that the 256 colours of the display changed (each fade step is one call). A
  // backend that converts colours while presenting needs nothing more: a whole present follows.
  virtual void ShowPalette(const Rgb* colours) { (void)colours; }
  virtual bool FullScreenAvailable() = 0;
  // Full screen shows the picture one to one in the middle of the screen and reports a 640 x 480
  // client area; false when the window system refused the change.
  [[nodiscard]] virtual bool SetFullScreen(bool on) = 0;
  // The first failure the display reported since the last call (0 none), with the system's text.
  virtual int TakeDisplayError(std::string& what) { (void)what; return 0; }

  // --- dialogs and help ---
  virtual void ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) = 0;
  virtual void ShowAboutBox(const std::vector<std::string>& lines, const std::string& button) = 0;
  [[nodiscard]] virtual bool OpenHelp(const std::string& path) = 0;

  // --- pointer ---
  virtual void CaptureMouse(bool on) = 0;
  // A 32 x 32 ARGB picture with its hot spot; null restores the system arrow.
  virtual void SetPointerImage(const uint32_t* argb32x32, int hotX, int hotY) = 0;
  virtual void Beep() = 0;

  // --- single-instance marker ---
  // Takes the named marker; `existed` tells whether another process holds it. False: could not be made.
  [[nodiscard]] virtual bool AcquireInstanceMarker(const std::string& name, bool& existed) = 0;
  virtual void ReleaseInstanceMarker() = 0;

  // --- process ---
  [[noreturn]] virtual void EndProcess(int exitCode) = 0;
};

// The backend in use; set once by main() or by a test harness.
Platform& Get();
void Install(Platform* backend);
bool Installed();

}  // namespace platform
