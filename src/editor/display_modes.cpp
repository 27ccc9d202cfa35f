#include "editor/display_modes.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/display.h"
#include "base/fatal.h"
#include "base/frame_buffer.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "core/text.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "platform/platform.h"

namespace wingraph {
namespace {

constexpr const char* kModule = "Editor\\wingraph";
// A failure the window system reports without a closer reason counts as the generic failure.
constexpr int kGenericFailure = 1;

struct DisplayLayer {
  bool fullScreenAvailable = false;
  bool errorReported = false;
  int screenWidth = 640;
};

DisplayLayer& Layer() {
  static DisplayLayer layer;
  return layer;
}

std::vector<uint8_t>& Pixels() {
  // Kept for the whole process: the frame buffer bitmap may point here until the very end.
  static std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  return pixels;
}

void PresentAll() {
  platform::Get().ShowPalette(display::Get().colours);
  ShowFrameRect(0, 0, kScreenWidth, kScreenHeight);
}

}  // namespace

uint8_t* FramePixels() { return Pixels().data(); }

void CheckDisplayDepth() {
  platform::Platform& host = platform::Get();
  Layer().screenWidth = host.ScreenWidth();
  if (host.DisplayBitsPerPixel() < 8)
    FatalExit(
        "Для rededezid требуется режим 256 цветов экрана или более.\n\nЧтобы изменить режим "
        "цветности, нажмите правую кнопку мыши на рабочем столе Windows и в открывшемся окне "
        "выберите 'Свойства', а затем 'Установки'. Здесь вы и сможете определить цветность "
        "экрана."_cp);
}

int ScreenWidth() { return Layer().screenWidth; }
bool FullScreenAvailable() { return Layer().fullScreenAvailable; }

void InitDisplay() {
  platform::Platform& host = platform::Get();
  DisplayLayer& layer = Layer();
  layer.fullScreenAvailable = host.FullScreenAvailable();
  layer.errorReported = false;
  display::Reset();  // host colours around a black picture, the window back end
  SetDisplayPixelSource([] { return FramePixels(); });
  display::SetErrorReporter([](int number, int line) { DisplayError(number, line); });

  sys::Hooks& hooks = sys::Get().hooks;
  hooks.leaveFullScreen = [] { SetFullScreen(false, false); };
  // Whatever else was to happen at this step still happens, after the display's part.
  hooks.releaseDisplay = [previous = hooks.releaseDisplay] {
    ShutdownDisplay();
    if (previous) previous();
  };
  MainWindowHooks& window = GetMainWindowHooks();
  window.paint = [](const platform::Message& m) { PaintWindow(m.a, m.b, m.c, m.d); };
  window.realizePalette = [] { RealizeDisplayPalette(); };

  if (GetSettings().editor.fullScreen != 0) {
    if (layer.fullScreenAvailable) {
      if (!host.SetFullScreen(true)) {
        DisplayError(kGenericFailure, __LINE__);
        return;
      }
      display::Get().backEnd = display::kFullScreen;
    } else {
      // Without the service the window is used; the stored wish stays for a later start.
      display::Get().backEnd = display::kWindow;
    }
  }
}

void ShutdownDisplay() {
  // On the way out a window system that refuses leaves nothing more to do.
  if (display::IsFullScreen()) static_cast<void>(platform::Get().SetFullScreen(false));
  display::Get().backEnd = display::kWindow;
  SetDisplayPixelSource({});
  display::SetErrorReporter({});
}

void PaintWindow(int left, int top, int right, int bottom) {
  if (!platform::Installed()) return;
  const uint8_t* pixels = gFrameBuffer && gFrameBuffer->pixels ? gFrameBuffer->pixels : nullptr;
  if (!pixels) return;
  const int W = std::max(1, sys::Get().clientWidth), H = std::max(1, sys::Get().clientHeight);
  int x = 0, y = 0, w = kScreenWidth, h = kScreenHeight;
  if (W == kScreenWidth && H == kScreenHeight && right > left && bottom > top) {
    // One to one: the asked part only, from a left edge on a multiple of 4, a pixel to spare.
    x = std::clamp(left, 0, kScreenWidth) & ~3;
    y = std::clamp(top, 0, kScreenHeight);
    w = std::clamp(right + 1, 0, kScreenWidth) - x;
    h = std::clamp(bottom + 1, 0, kScreenHeight) - y;
    if (w <= 0 || h <= 0) return;
  }
  platform::Get().Present(pixels, x, y, w, h, display::Get().colours);
}

bool SetFullScreen(bool on, bool record) {
  platform::Platform& host = platform::Get();
  if (on == display::IsFullScreen()) return false;
  if (on && !Layer().fullScreenAvailable) return false;
  DisplayRecord& d = GetSettings().editor;
  if (on) {
    if (record) d.fullScreen = 1;
    // The bar and frame go with the window's own mode; full screen shows neither.
    if (!host.SetFullScreen(true)) {
      if (record) d.fullScreen = 0;
      DisplayError(kGenericFailure, __LINE__);
      return false;
    }
    display::Get().backEnd = display::kFullScreen;
  } else {
    if (record) d.fullScreen = 0;
    if (!host.SetFullScreen(false)) DisplayError(kGenericFailure, __LINE__);
    display::Get().backEnd = display::kWindow;
    // Back to the frame, menu, place and size of the display record.
    host.SetFramed(d.showMenu != 0);
    UpdateMenu();
    host.SetClientRect(d.left, d.top, std::max(d.clientWidth, kMinClientWidth),
                       std::max(d.clientHeight, kMinClientHeight));
  }
  if (record) SaveSettings();
  PresentAll();
  return true;
}

void RealizeDisplayPalette() {
  if (!platform::Installed()) return;
  PresentAll();
}

std::string DisplayErrorText(int number, int line) {
  char text[200];
  std::snprintf(text, sizeof text, "Direct Draw Error #%d in file '%s' at Line #%d", number, kModule,
                line);
  return text;
}

void DisplayError(int number, int line) {
  DisplayLayer& layer = Layer();
  if (layer.errorReported) return;
  layer.errorReported = true;
  platform::Platform& host = platform::Get();
  for (int i = 0; i < 3; ++i) host.Beep();
  if (display::IsFullScreen()) static_cast<void>(host.SetFullScreen(false));  // the report comes first
  display::Get().backEnd = display::kWindow;
  FatalExit(DisplayErrorText(number, line).c_str());
}

}  // namespace wingraph
