#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "base/text.h"
#include "platform/scancodes.h"

namespace platform {
namespace {

// SDL speaks UTF-8; the program's texts are code page 1251.
std::string Utf8(const std::string& cp1251) {
  std::string out;
  for (unsigned char b : cp1251) {
    const char32_t c = text::UnicodeFromCp1251(b);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

uint32_t Argb(const Rgb& c) { return 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  if (cursor_) SDL_FreeCursor(cursor_);
  DestroyMainWindow();
  if (videoReady_) SDL_Quit();
}

bool SdlPlatform::EnsureVideo() {
  if (videoReady_) return true;
  // Closing the window is the window procedure's question, not an automatic quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return false;
  }
  videoReady_ = true;
  return true;
}

uint32_t SdlPlatform::Ticks() { return SDL_GetTicks(); }

bool SdlPlatform::CreateMainWindow(const WindowSpec& spec, WindowProc proc) {
  if (!EnsureVideo()) return false;
  const int x = spec.left >= 0 ? spec.left : SDL_WINDOWPOS_CENTERED;
  const int y = spec.top >= 0 ? spec.top : SDL_WINDOWPOS_CENTERED;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
  if (!spec.framed) flags |= SDL_WINDOW_BORDERLESS;
  window_ = SDL_CreateWindow(Utf8(spec.title).c_str(), x, y, spec.clientWidth,
                             spec.clientHeight + menuBarHeight_, flags);
  if (!window_) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  if (!renderer_ || !texture_) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    DestroyMainWindow();
    return false;
  }
  proc_ = std::move(proc);
  Deliver({Msg::Created});
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  Deliver({Msg::Resized, w, std::max(h - menuBarHeight_, 0), SIZE_NORMAL});
  Render();
  return true;
}

void SdlPlatform::DestroyMainWindow() {
  if (!window_) return;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  posted_.push_back({Msg::Destroyed});
}

void SdlPlatform::Deliver(const Message& m) {
  if (proc_) proc_(m);
}

void SdlPlatform::StartTimer(int id, int periodMs) {
  timerId_ = id;
  timerPeriod_ = static_cast<uint32_t>(std::max(periodMs, 1));
  nextTimer_ = SDL_GetTicks() + timerPeriod_;
}

bool SdlPlatform::PumpOne(bool wait) {
  if (!posted_.empty()) {
    Message m = posted_.front();
    posted_.pop_front();
    Deliver(m);
    return true;
  }
  const uint32_t now = SDL_GetTicks();
  if (timerPeriod_ && static_cast<int32_t>(now - nextTimer_) >= 0) {
    // A late timer is not made up for: one message, then the next period from now.
    nextTimer_ = now + timerPeriod_;
    Deliver({Msg::Timer, timerId_});
    return true;
  }
  if (!videoReady_) return false;
  SDL_Event e;
  int got;
  if (wait) {
    const int timeout = timerPeriod_ ? std::max(0, static_cast<int32_t>(nextTimer_ - now)) : 10;
    got = SDL_WaitEventTimeout(&e, timeout);
    if (!got && timerPeriod_ && static_cast<int32_t>(SDL_GetTicks() - nextTimer_) >= 0) {
      nextTimer_ = SDL_GetTicks() + timerPeriod_;
      Deliver({Msg::Timer, timerId_});
      return true;
    }
  } else {
    got = SDL_PollEvent(&e);
  }
  if (!got) return false;
  Translate(e);
  return true;
}

SDL_Rect SdlPlatform::ClientRect() const {
  int w = 640, h = 480;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {0, menuBarHeight_, w, std::max(h - menuBarHeight_, 1)};
}

void SdlPlatform::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (window_) Deliver({Msg::Close});
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Deliver({Msg::Close}); break;
        case SDL_WINDOWEVENT_MOVED: Deliver({Msg::Moved, e.window.data1, e.window.data2}); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          const Uint32 f = window_ ? SDL_GetWindowFlags(window_) : 0;
          const int state = (f & SDL_WINDOW_MINIMIZED)   ? SIZE_MINIMISED
                            : (f & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMISED
                                                         : SIZE_NORMAL;
          Deliver({Msg::Resized, e.window.data1, std::max(e.window.data2 - menuBarHeight_, 0), state});
          Render();
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: Deliver({Msg::Resized, 0, 0, SIZE_MINIMISED}); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: {
          const SDL_Rect c = ClientRect();
          Deliver({Msg::Resized, c.w, c.h,
                   e.window.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMISED : SIZE_NORMAL});
          Render();
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED: {
          const SDL_Rect c = ClientRect();
          Deliver({Msg::Paint, 0, 0, c.w, c.h});
          Render();
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED: Deliver({Msg::Activated, 1}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Deliver({Msg::Activated, 0}); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int code = Set1FromHidUsage(e.key.keysym.scancode);
      if (code) Deliver({Msg::Key, code, e.type == SDL_KEYDOWN ? 1 : 0, e.key.repeat ? 1 : 0});
      break;
    }
    case SDL_MOUSEMOTION:
      Deliver({Msg::Pointer, e.motion.x, e.motion.y - menuBarHeight_, PTR_MOVE});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      int action;
      if (e.button.button == SDL_BUTTON_LEFT)
        action = down ? (e.button.clicks >= 2 ? PTR_LEFT_DOUBLE : PTR_LEFT_DOWN) : PTR_LEFT_UP;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        action = down ? (e.button.clicks >= 2 ? PTR_RIGHT_DOUBLE : PTR_RIGHT_DOWN) : PTR_RIGHT_UP;
      else
        break;
      Deliver({Msg::Pointer, e.button.x, e.button.y - menuBarHeight_, action});
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::SetClientRect(int left, int top, int width, int height) {
  if (!window_) return;
  if (left >= 0 || top >= 0) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_SetWindowPosition(window_, left >= 0 ? left : x, top >= 0 ? top : y);
  }
  SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1) + menuBarHeight_);
}

void SdlPlatform::GetWindowPosition(int& left, int& top) {
  left = top = 0;
  if (window_) SDL_GetWindowPosition(window_, &left, &top);
}

void SdlPlatform::SetFramed(bool framed) {
  if (window_) SDL_SetWindowBordered(window_, framed ? SDL_TRUE : SDL_FALSE);
}

int SdlPlatform::ScreenWidth() {
  SDL_DisplayMode mode;
  if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 640;
  return mode.w;
}

int SdlPlatform::ScreenHeight() {
  SDL_DisplayMode mode;
  if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 480;
  return mode.h;
}

int SdlPlatform::DisplayBitsPerPixel() {
  SDL_DisplayMode mode;
  // Without a readable mode the picture is still converted to true colour, so it can be shown.
  if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
  const int bits = SDL_BITSPERPIXEL(mode.format);
  return bits > 0 ? bits : 32;
}

void SdlPlatform::Present(const uint8_t* pixels, int x, int y, int w, int h, const Rgb* colours) {
  const int x0 = std::clamp(x, 0, 640), x1 = std::clamp(x + w, 0, 640);
  const int y0 = std::clamp(y, 0, 480), y1 = std::clamp(y + h, 0, 480);
  if (pixels && x0 < x1 && y0 < y1) {
    uint32_t table[256];
    for (int i = 0; i < 256; ++i)
      table[i] = colours ? Argb(colours[i]) : 0xFF000000u | (uint32_t(i) * 0x010101u);  // grey ramp
    for (int row = y0; row < y1; ++row) {
      const uint8_t* src = pixels + row * 640;
      uint32_t* dst = shadow_.data() + row * 640;
      for (int col = x0; col < x1; ++col) dst[col] = table[src[col]];
    }
    if (texture_) {
      const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
      SDL_UpdateTexture(texture_, &r, shadow_.data() + y0 * 640 + x0, 640 * 4);
    }
  }
  Render();
}

void SdlPlatform::Render() {
  if (!renderer_ || !texture_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect client = ClientRect();
  SDL_RenderCopy(renderer_, texture_, nullptr, &client);
  SDL_RenderPresent(renderer_);
}

bool SdlPlatform::SetFullScreen(bool on) {
  if (!window_) return false;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  Render();
  return true;
}

void SdlPlatform::ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) {
  const Uint32 flags = icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  if (SDL_ShowSimpleMessageBox(flags, Utf8(caption).c_str(), Utf8(text).c_str(), window_) != 0)
    // Without a display the text still reaches the user.
    std::fprintf(stderr, "%s: %s\n", Utf8(caption).c_str(), Utf8(text).c_str());
}

void SdlPlatform::ShowAboutBox(const std::vector<std::string>& lines, const std::string& button) {
  std::string body;
  for (size_t i = 0; i < lines.size(); ++i) body += (i ? "\n" : "") + Utf8(lines[i]);
  const std::string title = lines.empty() ? std::string() : Utf8(lines[0]);
  const std::string label = Utf8(button);
  SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                              1, label.c_str()};
  SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window_, title.c_str(), body.c_str(), 1, &ok, nullptr};
  int pressed = 0;
  SDL_ShowMessageBox(&data, &pressed);
}

bool SdlPlatform::OpenHelp(const std::string& path) {
  // The path is the program's own; it is handed over as a file URL, never through a shell.
  std::string local = path;
  std::replace(local.begin(), local.end(), '\\', '/');
  if (local.rfind("./", 0) == 0) local.erase(0, 2);
  std::string url = "file://";
  if (!local.empty() && local[0] != '/') {
    char here[4096];
    if (!::getcwd(here, sizeof here)) return false;
    url += std::string(here) + "/";
  }
  url += local;
  return SDL_OpenURL(url.c_str()) == 0;
}

void SdlPlatform::CaptureMouse(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

void SdlPlatform::SetPointerImage(const uint32_t* argb32x32, int hotX, int hotY) {
  if (!EnsureVideo()) return;
  SDL_Cursor* next = nullptr;
  if (argb32x32) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb32x32), 32, 32, 32,
                                                        32 * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
      next = SDL_CreateColorCursor(s, std::clamp(hotX, 0, 31), std::clamp(hotY, 0, 31));
      SDL_FreeSurface(s);
    }
  }
  if (!next) next = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (!next) return;
  SDL_SetCursor(next);
  if (cursor_) SDL_FreeCursor(cursor_);
  cursor_ = next;
}

void SdlPlatform::Beep() {
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

bool SdlPlatform::AcquireInstanceMarker(const std::string& name, bool& existed) {
  return marker_.Acquire(name, existed);
}

void SdlPlatform::EndProcess(int exitCode) {
  marker_.Release();
  if (cursor_) SDL_FreeCursor(cursor_);
  cursor_ = nullptr;
  DestroyMainWindow();
  if (videoReady_) SDL_Quit();
  videoReady_ = false;
  std::exit(exitCode);
}

}  // namespace platform
