// The real backend on SDL2: one window with a renderer and a streaming 640 x 480 ARGB texture that
// the 8-bit frame buffer is converted into through the 256-entry colour table; the renderer
// stretches it over the client area. While the frame is shown the backend draws the menu bar
// above the client area itself. Full screen is the desktop-sized full-screen window with the
// picture one to one in its middle and black around it; the program sees a 640 x 480 client area.
// Sizes are in pixels of the renderer's output, so a HiDPI screen gets a sharp picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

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
  bool MakeRenderer();
  void DropRenderer();
  void Translate(const SDL_Event& e);
  void Deliver(const Message& m);
  void Render();
  void DeliverTimer();
  // Output pixels per window point (HiDPI), and the menu bar as shown now.
  double PixelRatio() const;
  int BarHeight() const;
  void OutputSize(int& w, int& h) const;
  SDL_Rect ClientRect() const;  // in output pixels
  void ReportResize();
  // Window points to client pixels; false when the point is on the bar (or off the picture).
  void ToClient(int wx, int wy, int& cx, int& cy) const;
  void ResizeForBar(int oldBar);
  bool MenuPointer(const SDL_Event& e);
  bool MenuKey(const SDL_Event& e);
  void OverlayChanged() { overlayDirty_ = true; }
  void FailDisplay(const char* call);
  void AboutLoop(const std::vector<std::string>& lines, const std::string& button);

  bool videoReady_ = false;
  bool videoFailed_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* overlay_ = nullptr;
  int overlayW_ = 0, overlayH_ = 0;
  bool overlayDirty_ = true;
  Canvas canvas_;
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
  int timerId_ = 0;
  uint32_t timerPeriod_ = 0;
  uint32_t nextTimer_ = 0;
  int displayError_ = 0;
  std::string displayErrorText_;
  InstanceLock marker_;
};

}  // namespace platform
