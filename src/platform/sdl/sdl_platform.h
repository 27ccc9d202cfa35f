// The real backend on SDL2: one window with a renderer and a streaming 640 x 480 ARGB texture that
// the 8-bit frame buffer is converted into through the 256-entry colour table; the renderer
// stretches it over the client area. The client area is the window below the menu bar, which this
// backend will draw itself when the frame is shown (until then the bar is 0 pixels high).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/instance_lock.h"
#include "platform/platform.h"

namespace platform {

class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  uint32_t Ticks() override;
  bool CreateMainWindow(const WindowSpec& spec, WindowProc proc) override;
  void DestroyMainWindow() override;
  bool PumpOne(bool wait) override;
  void PostMessage(const Message& message) override { posted_.push_back(message); }
  void StartTimer(int id, int periodMs) override;
  void SetClientRect(int left, int top, int width, int height) override;
  void GetWindowPosition(int& left, int& top) override;
  void SetFramed(bool framed) override;
  void SetMenus(const std::vector<Menu>& menus) override { menus_ = menus; }
  int ScreenWidth() override;
  int ScreenHeight() override;
  int DisplayBitsPerPixel() override;
  void Present(const uint8_t* pixels, int x, int y, int w, int h, const Rgb* colours) override;
  bool FullScreenAvailable() override { return true; }
  bool SetFullScreen(bool on) override;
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
  void Render();
  SDL_Rect ClientRect() const;

  bool videoReady_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  WindowProc proc_;
  std::deque<Message> posted_;
  std::vector<Menu> menus_;
  std::vector<uint32_t> shadow_ = std::vector<uint32_t>(640 * 480, 0xFF000000u);
  int menuBarHeight_ = 0;
  int timerId_ = 0;
  uint32_t timerPeriod_ = 0;
  uint32_t nextTimer_ = 0;
  InstanceLock marker_;
};

}  // namespace platform
