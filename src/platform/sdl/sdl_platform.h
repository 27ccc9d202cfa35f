// The real backend on SDL2: one window whose surface the backend draws into itself. The 8-bit frame
// buffer is converted through the 256-entry colour table into a 640 x 480 true-colour copy, which
// is scaled sharply (a whole factor, then a smooth step) over the client area; only the part of
// the window a presented rectangle reaches is computed and sent. No graphics library is needed for
// a picture this small, so the window opens quickly and light. While the frame is shown the backend
// draws the menu bar above the client area. The picture keeps its aspect in every size, as large
// as it fits with black bars around it; full screen is the desktop-sized full-screen window, in
// which the program sees a 640 x 480 client area. The program's client sizes are in the desktop's logical pixels; on a HiDPI
// screen the window's surface has more pixels than that and the picture is scaled to all of them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/display.h"
#include "base/sharp_scaler.h"
#include "platform/instance_lock.h"
#include "platform/menu_bar.h"
#include "platform/platform.h"
#include "platform/ui_font.h"

namespace platform {

class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  uint32_t Ticks() override;
  bool CreateMainWindow(const WindowRequest& request, WindowProc proc) override;
  void DestroyMainWindow() override;
  bool PumpOne(bool wait) override;
  bool WaitForMessage(int timeoutMs) override;
  void PostMessage(const Message& message) override { posted_.push_back(message); }
  void StartTimer(int id, int periodMs) override;
  void SetClientRect(int left, int top, int width, int height) override;
  void GetWindowPosition(int& left, int& top) override;
  void SetFramed(bool framed) override;
  void SetMenus(const std::vector<Menu>& menus) override;
  void SetTitle(const std::string& title) override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  int DisplayBitsPerPixel() override;
  void Present(const uint8_t* pixels, int x, int y, int w, int h, const Rgb* colours) override;
  bool FullScreenAvailable() override;
  bool SetFullScreen(bool on) override;
  int TakeDisplayError(std::string& what) override;
  void ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
  void ShowAboutBox(const std::vector<std::string>& lines, const std::string& button) override;
  bool OpenHelp(const std::string& path) override;
  void CaptureMouse(bool on) override;
  void SetPointerImage(const uint32_t* argb32x32, int hotX, int hotY) override;
  void Beep() override;
  bool AcquireInstanceMarker(const std::string& name, bool& existed) override;
  void ReleaseInstanceMarker() override { marker_.Release(); }
  [[noreturn]] void EndProcess(int exitCode) override;

 private:
  bool EnsureVideo();
  void Translate(const SDL_Event& e);
  void Deliver(const Message& m);
  // The whole window drawn again: black around the picture, the picture, the chrome.
  void Render();
  // The output rectangle `out` of the picture (in its own coordinates) scaled from the copy,
  // the chrome laid over it, and sent to the screen; the scaler is set up for the placement `p`.
  void ShowPicturePart(const display::Placement& p, SharpScaler::Rect out);
  // Where the window's pixels are composed: its surface, or the staging one for other depths.
  SDL_Surface* Target(SDL_Surface* surface);
  // The picture's output rectangle `out` scaled into the target at the placement `p` the scaler is
  // set up for; `shown` where it went.
  bool ScalePicture(SDL_Surface* target, const display::Placement& p, SharpScaler::Rect out, SDL_Rect& shown);
  // The placement of the picture now, with the scaler set up for it.
  display::Placement ConfigureScaler();
  bool ChromeShown(const SDL_Surface* target) const;
  // Sends the composed rectangle (null: all) to the screen.
  void Send(SDL_Surface* surface, SDL_Surface* target, const SDL_Rect* rect);
  void DeliverTimer();
  // The window's surface (made again by SDL after a size change); null without a window.
  SDL_Surface* Surface() const;
  // Output pixels per window point (HiDPI), and the menu bar as shown now.
  double PixelRatio() const;
  int BarHeight() const;
  void OutputSize(int& w, int& h) const;
  SDL_Rect ClientRect() const;  // in output pixels
  // Where the picture lies in the output now.
  display::Placement PicturePlacement() const;
  void ReportResize();
  // Window points to client coordinates, kept within the picture: in full screen the frame pixel
  // under the point, in a window the client position the program scales to that pixel. False
  // when the point lies outside the picture (on the bars around it or outside the window).
  bool ToClient(int wx, int wy, int& cx, int& cy) const;
  void ResizeForBar(int oldBar);
  bool MenuPointer(const SDL_Event& e);
  bool MenuKey(const SDL_Event& e);
  void OverlayChanged() { overlayDirty_ = true; }
  void FailDisplay(const char* call);
  void AboutLoop(const std::vector<std::string>& lines, const std::string& button);

  bool videoReady_ = false;
  bool videoFailed_ = false;
  SDL_Window* window_ = nullptr;
  // Where the window's pixels are composed when its surface is not 32-bit xRGB (then blitted).
  SDL_Surface* staging_ = nullptr;
  SharpScaler scaler_;
  bool overlayDirty_ = true;
  Canvas canvas_;  // the chrome, output-sized while shown; transparent where the picture shows
  SDL_Cursor* cursor_ = nullptr;
  WindowProc proc_;
  std::deque<Message> posted_;
  MenuBar menu_;
  bool framed_ = true;
  bool fullScreen_ = false;
  bool ownFullScreen_ = false;  // covering the screen by itself, without the window manager
  bool altAlone_ = false;  // Alt went down and no other key since
  bool aboutOpen_ = false;
  std::vector<uint32_t> shadow_ = std::vector<uint32_t>(640 * 480, 0xFF000000u);
  int reportedWidth_ = 0, reportedHeight_ = 0;  // the client size the program was last told
  int timerId_ = 0;
  uint32_t timerPeriod_ = 0;
  uint32_t nextTimer_ = 0;
  int displayError_ = 0;
  std::string displayErrorText_;
  InstanceLock marker_;
};

}  // namespace platform
