// The backend in a web page (WebAssembly): the 640 x 480 picture on a <canvas> enlarged by a whole
// factor and then, by the browser, to the largest size of its aspect that fits the page; the menu
// bar and its drop-downs drawn by the shared menu logic on a canvas laid over the picture; the
// keyboard through the shared scan-code table (KeyboardEvent.code is a USB usage by name); message
// and About boxes as modal boxes of the page. The program's loops pause (Asyncify) while the page
// waits for input, so an idle page costs nothing. The page's glue is web_page.js, the calls into
// it web_library.js.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/display.h"
#include "platform/menu_bar.h"
#include "platform/platform.h"
#include "platform/ui_font.h"

namespace platform {

// What the page asks of the program beyond the window's messages; set by the page's main().
struct WebHooks {
  // The current map as its file: the name (code page 1251) and the bytes. False: there is none.
  std::function<bool(std::string& name, std::vector<uint8_t>& bytes)> currentMap;
  // A file the user put into the page (upload or drop): its name as given (UTF-8) and its bytes,
  // or `tooLarge` when it was larger than a map can be (the bytes are then empty).
  std::function<void(const std::string& name, const std::vector<uint8_t>& bytes, bool tooLarge)> fileArrived;
  // The browser left full screen by itself (Escape).
  std::function<void()> fullScreenLeft;
};

class WebPlatform : public Platform {
 public:
  WebPlatform();

  WebHooks hooks;
  // The clock starts at `seed` and stands still until the first message is pumped, so the program
  // seeds its random sequence with it wherever it does so at start-up.
  void SeedClock(uint32_t seed);

  uint32_t Ticks() override;
  bool CreateMainWindow(const WindowRequest& request, WindowProc proc) override;
  void DestroyMainWindow() override;
  bool PumpOne(bool wait) override;
  void PostMessage(const Message& message) override { posted_.push_back(message); }
  void StartTimer(int id, int periodMs) override;
  void SetClientRect(int left, int top, int width, int height) override;
  void GetWindowPosition(int& left, int& top) override { left = top = 0; }
  void SetFramed(bool framed) override;
  void SetMenus(const std::vector<Menu>& menus) override;
  void SetTitle(const std::string& title) override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  int DisplayBitsPerPixel() override { return 32; }
  void Present(const uint8_t* pixels, int x, int y, int w, int h, const Rgb* colours) override;
  bool FullScreenAvailable() override;
  bool SetFullScreen(bool on) override;
  void ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
  void ShowAboutBox(const std::vector<std::string>& lines, const std::string& button) override;
  bool OpenHelp(const std::string& path) override;
  void LanguageChanged(bool english) override;
  void CaptureMouse(bool on) override { captured_ = on; }
  void SetPointerImage(const uint32_t* argb32x32, int hotX, int hotY) override;
  void Beep() override {}
  bool AcquireInstanceMarker(const std::string& name, bool& existed) override;
  void ReleaseInstanceMarker() override;
  [[noreturn]] void EndProcess(int exitCode) override;

 private:
  // One event of the page, as web_page.js queues it.
  struct PageEvent {
    int32_t type = 0, a = 0, b = 0, c = 0, d = 0, e = 0;
  };
  bool TakePageEvent(PageEvent& ev);
  void Translate(const PageEvent& ev);
  void Deliver(const Message& m);
  void DeliverTimer();
  bool MenuPointer(int kind, int button, int x, int y);
  bool MenuKey(int usage, bool down, bool repeat, bool alt, unsigned char layoutLetter);
  int BarHeight() const;
  // Where the picture lies in the page area (device pixels), below the bar.
  display::Placement PicturePlacement() const;
  // The picture's place and whole factor sent to the page; the chrome drawn again when dirty.
  void Layout();
  void DrawChrome();
  // Sends the frame rectangle to the canvas.
  void ShowPart(int x, int y, int w, int h);
  void ReportResize();
  // The page area's size in device pixels, and the bar's scale for them.
  void ReadArea();
  void FileArrived(int id);

  WindowProc proc_;
  std::deque<Message> posted_;
  MenuBar menu_;
  Canvas chrome_;
  bool chromeDirty_ = true;
  bool windowExists_ = false;
  bool framed_ = true;
  bool fullScreen_ = false;
  bool altAlone_ = false;
  bool captured_ = false;
  bool pointerDown_ = false;
  bool inputThisPass_ = false;
  int areaW_ = 640, areaH_ = 480;  // the page area in device pixels
  // The picture in the canvas's R, G, B, A bytes, and enlarged by the whole factor (above 1).
  std::vector<uint32_t> frame_ = std::vector<uint32_t>(640 * 480, 0u);  // none shown yet
  std::vector<uint32_t> scaled_;
  int factor_ = 1;
  int timerId_ = 0;
  uint32_t timerPeriod_ = 0;
  uint32_t nextTimer_ = 0;
  bool seeded_ = false;
  bool clockRunning_ = true;
  uint32_t seed_ = 0;
  double clockStart_ = 0;
  double lastEmptyPump_ = -1e9;
  bool foundNone_ = false;  // the last pump found nothing, and nothing was handed out since
  bool markerHeld_ = false;
};

}  // namespace platform
