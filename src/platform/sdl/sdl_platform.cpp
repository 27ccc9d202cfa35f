#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/text.h"
#include "platform/picture_rows.h"
#include "platform/program_icon.h"
#include "platform/scancodes.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_x11.h"

namespace platform {
namespace {

// SDL speaks UTF-8; the program's texts are code page 1251.
std::string Utf8(const std::string& cp1251) { return text::ToUtf8(cp1251); }

// Alpha is full and red is highest: {0x12, 0x34, 0x56} gives 0xFF123456.
uint32_t Argb(const Rgb& c) { return 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

// The letter a key gives in the Russian layout, whatever layout is active, so the menu's Cyrillic
// mnemonics work from any keyboard.
unsigned char RussianLetterOf(SDL_Scancode sc) {
  // The table goes by key position, not by what the key types. Some punctuation keys carry letters
  // here, so they can be mnemonics even when LayoutLetterOf has nothing for them.
  static const struct {
    SDL_Scancode key;
    unsigned char letter;
  } kLayout[] = {
      {SDL_SCANCODE_Q, 0xE9}, {SDL_SCANCODE_W, 0xF6}, {SDL_SCANCODE_E, 0xF3}, {SDL_SCANCODE_R, 0xEA},
      {SDL_SCANCODE_T, 0xE5}, {SDL_SCANCODE_Y, 0xED}, {SDL_SCANCODE_U, 0xE3}, {SDL_SCANCODE_I, 0xF8},
      {SDL_SCANCODE_O, 0xF9}, {SDL_SCANCODE_P, 0xE7}, {SDL_SCANCODE_LEFTBRACKET, 0xF5},
      {SDL_SCANCODE_RIGHTBRACKET, 0xFA}, {SDL_SCANCODE_A, 0xF4}, {SDL_SCANCODE_S, 0xFB},
      {SDL_SCANCODE_D, 0xE2}, {SDL_SCANCODE_F, 0xE0}, {SDL_SCANCODE_G, 0xEF}, {SDL_SCANCODE_H, 0xF0},
      {SDL_SCANCODE_J, 0xEE}, {SDL_SCANCODE_K, 0xEB}, {SDL_SCANCODE_L, 0xE4},
      {SDL_SCANCODE_SEMICOLON, 0xE6}, {SDL_SCANCODE_APOSTROPHE, 0xFD}, {SDL_SCANCODE_Z, 0xFF},
      {SDL_SCANCODE_X, 0xF7}, {SDL_SCANCODE_C, 0xF1}, {SDL_SCANCODE_V, 0xEC}, {SDL_SCANCODE_B, 0xE8},
      {SDL_SCANCODE_N, 0xF2}, {SDL_SCANCODE_M, 0xFC}, {SDL_SCANCODE_COMMA, 0xE1},
      {SDL_SCANCODE_PERIOD, 0xFE}, {SDL_SCANCODE_GRAVE, 0xB8},
  };
  for (const auto& k : kLayout)
    if (k.key == sc) return k.letter;
  return 0;
}

// The character of the key in the active layout, in code page 1251 (0 for none).
unsigned char LayoutLetterOf(SDL_Keycode key) {
  // SDL's code for a character key is its unshifted Unicode value, so letters arrive in lower case
  // and ASCII passes unchanged.
  if (key >= 'a' && key <= 'z') return static_cast<unsigned char>(key);
  if (key >= '0' && key <= '9') return static_cast<unsigned char>(key);
  // These Unicode letters stand in the same order in code page 1251, so one offset serves: 0x431
  // becomes 0xE1. The letter 0x451 lies outside the run in both sets and has its own line.
  if (key >= 0x430 && key <= 0x44F) return static_cast<unsigned char>(0xE0 + (key - 0x430));
  if (key == 0x451) return 0xB8;
  return 0;
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  if (cursor_) SDL_FreeCursor(cursor_);
  if (staging_) SDL_FreeSurface(staging_);
  DestroyMainWindow();
  if (videoReady_) SDL_Quit();
}

bool SdlPlatform::EnsureVideo() {
  if (videoReady_) return true;
  if (videoFailed_) return false;
  videoFailed_ = true;  // until it works: one attempt, one message
  // The window's class matches the installed desktop file, so the desktop shows its icon.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "rededit", 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "rededit");
  // Closing the window is the window procedure's question, not an automatic quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The window's surface stays in main memory and goes to the display directly: a graphics
  // library would cost far more to load (a software one, without a graphics card, tens of
  // megabytes and milliseconds) than it saves on a picture this small. The environment variable
  // SDL_FRAMEBUFFER_ACCELERATION=1 still asks for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return false;
  }
  // Without a desktop SDL falls back to drivers that show nothing; the editor would then run
  // unseen. They are used only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!asked || !*asked) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    std::fprintf(stderr, "rededit: no display to show the window on (DISPLAY or WAYLAND_DISPLAY)\n");
    SDL_Quit();
    return false;
  }
  EndOnLostDisplay();
  videoReady_ = true;
  videoFailed_ = false;
  return true;
}

uint32_t SdlPlatform::Ticks() { return SDL_GetTicks(); }

// SDL owns this surface and replaces it when the window changes size, so ask for it again each
// time and never keep or free the pointer. Null without a window or when SDL cannot make one.
SDL_Surface* SdlPlatform::Surface() const { return window_ ? SDL_GetWindowSurface(window_) : nullptr; }

// Surface pixels per window unit, from the widths alone: a 1280-pixel surface on a 640-unit window
// gives 2.0. Every fallback is 1.0, so the result is positive and callers may divide by it.
double SdlPlatform::PixelRatio() const {
  if (!window_) return 1.0;
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  OutputSize(ow, oh);
  if (ww <= 0 || ow <= 0) return 1.0;
  return static_cast<double>(ow) / ww;
}

// In surface pixels. Zero also serves as the test for "no bar": the menu's input methods then
// refuse events, and Render draws no bar.
int SdlPlatform::BarHeight() const { return framed_ && !fullScreen_ ? menu_.Height() : 0; }

// Both values are set on every path: the surface's pixels, else the window's size in its own
// units, else 640 x 480.
void SdlPlatform::OutputSize(int& w, int& h) const {
  w = 640, h = 480;
  if (!window_) return;
  if (const SDL_Surface* surface = Surface()) {
    w = surface->w, h = surface->h;
    return;
  }
  SDL_GetWindowSize(window_, &w, &h);
}

// In surface pixels, below the bar: a 640 x 500 surface with a 20-pixel bar gives {0, 20, 640,
// 480}. Each side is at least 1, so a window no taller than its bar still gives a non-empty area.
SDL_Rect SdlPlatform::ClientRect() const {
  int w = 0, h = 0;
  OutputSize(w, h);
  if (fullScreen_) return {0, 0, std::max(w, 1), std::max(h, 1)};
  const int bar = BarHeight();
  return {0, bar, std::max(w, 1), std::max(h - bar, 1)};
}

display::Placement SdlPlatform::PicturePlacement() const {
  const SDL_Rect c = ClientRect();
  // A window of another shape than the picture shows it as full screen does: as large as it fits
  // at its own aspect, with black bars beside or above and below it.
  display::Placement p = display::FitKeepingAspect(c.w, c.h);
  p.x += c.x;
  p.y += c.y;
  return p;
}

bool SdlPlatform::ToClient(int wx, int wy, int& cx, int& cy) const {
  const double r = PixelRatio();
  const int px = static_cast<int>(std::floor(wx * r)), py = static_cast<int>(std::floor(wy * r));
  int fx = 0, fy = 0;
  display::OutputToFrame(PicturePlacement(), px, py, fx, fy);
  const bool inside = fx >= 0 && fy >= 0 && fx < 640 && fy < 480;
  fx = std::clamp(fx, 0, 639);
  fy = std::clamp(fy, 0, 479);
  if (fullScreen_ || reportedWidth_ <= 0 || reportedHeight_ <= 0) {
    cx = fx, cy = fy;
    return inside;
  }
  // The program scales client positions to the frame as x * 640 / width: the smallest client
  // position that lands on the frame pixel under the pointer (exact wherever the client area is
  // at least as large as the picture).
  cx = static_cast<int>((int64_t{fx} * reportedWidth_ + 639) / 640);
  cy = static_cast<int>((int64_t{fy} * reportedHeight_ + 479) / 480);
  return inside;
}

void SdlPlatform::ReportResize() {
  if (!window_) return;
  const Uint32 f = SDL_GetWindowFlags(window_);
  const int state = (f & SDL_WINDOW_MINIMIZED)   ? SIZE_MINIMISED
                    : (f & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMISED
                                                 : SIZE_NORMAL;
  if (state == SIZE_MINIMISED) {
    Deliver({Msg::Resized, 0, 0, state});
    return;
  }
  const SDL_Rect c = ClientRect();
  const double r = PixelRatio();
  // Full screen always shows a 640 x 480 picture, whatever the screen.
  if (fullScreen_) {
    Deliver({Msg::Resized, 640, 480, state});
  } else {
    reportedWidth_ = std::max(1, static_cast<int>(std::lround(c.w / r)));
    reportedHeight_ = std::max(1, static_cast<int>(std::lround(c.h / r)));
    Deliver({Msg::Resized, reportedWidth_, reportedHeight_, state});
  }
  OverlayChanged();
  Render();
}

bool SdlPlatform::CreateMainWindow(const WindowRequest& request, WindowProc proc) {
  if (!EnsureVideo()) return false;
  const int x = request.left >= 0 ? request.left : SDL_WINDOWPOS_CENTERED;
  const int y = request.top >= 0 ? request.top : SDL_WINDOWPOS_CENTERED;
  framed_ = request.framed;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!framed_) flags |= SDL_WINDOW_BORDERLESS;
  window_ = SDL_CreateWindow(Utf8(request.title).c_str(), x, y, std::max(request.clientWidth, 1),
                             std::max(request.clientHeight, 1), flags);
  if (!window_) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return false;
  }
  if (!Surface()) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  WatchSessionEnd(window_);
  // The size is the desktop's logical pixels; on a HiDPI screen the bar's text grows with them.
  menu_.SetScale(static_cast<int>(std::lround(std::max(PixelRatio(), 1.0))));
  Canvas icon;
  icon.Resize(kIconSize, kIconSize);
  DrawProgramIcon(icon, 0, 0, 1);
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), kIconSize, kIconSize, 32,
                                                          kIconSize * 4, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
  }
  SDL_ShowWindow(window_);
  proc_ = std::move(proc);
  Deliver({Msg::Created});
  ReportResize();
  return true;
}

// Destroyed is queued instead of delivered, so the window procedure is not entered from inside
// this call; a later PumpOne brings it. Without a window nothing happens, so a second call queues
// no second message.
void SdlPlatform::DestroyMainWindow() {
  if (!window_) return;
  if (staging_) SDL_FreeSurface(staging_);
  staging_ = nullptr;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  posted_.push_back({Msg::Destroyed});
}

// Runs the window procedure at once and ignores its answer; there is no default handling here.
void SdlPlatform::Deliver(const Message& m) {
  if (proc_) proc_(m);
}

// There is one timer: another call replaces its id and period. The period is at least 1 because
// PumpOne reads 0 as "no timer running".
void SdlPlatform::StartTimer(int id, int periodMs) {
  timerId_ = id;
  timerPeriod_ = static_cast<uint32_t>(std::max(periodMs, 1));
  nextTimer_ = SDL_GetTicks() + timerPeriod_;
}

// The next time is set before the message goes out, so a StartTimer call made by the window
// procedure is not overwritten, and a nested PumpOne does not find the same tick still due.
void SdlPlatform::DeliverTimer() {
  // A late timer is not made up for: one message, then the next period from now.
  nextTimer_ = SDL_GetTicks() + timerPeriod_;
  Deliver({Msg::Timer, timerId_});
}

// Handles at most one thing per call, in a fixed order: posted messages, then a due timer, then
// SDL's events. A stream of pointer moves therefore cannot hold up a menu command or the timer.
// True means an event was taken, even if Translate had nothing to deliver for it.
bool SdlPlatform::PumpOne(bool wait) {
  if (!posted_.empty()) {
    // Copied and removed before delivery, because the window procedure may post or pump messages
    // itself and so change the queue.
    Message m = posted_.front();
    posted_.pop_front();
    Deliver(m);
    return true;
  }
  const uint32_t now = SDL_GetTicks();
  // The signed difference keeps working when the 32-bit millisecond count wraps: with now = 5 and
  // nextTimer_ = 0xFFFFFFFB it is 10, so the timer is due.
  if (timerPeriod_ && static_cast<int32_t>(now - nextTimer_) >= 0) {
    DeliverTimer();
    return true;
  }
  if (!videoReady_) return false;
  SDL_Event e;
  int got;
  if (wait) {
    // The wait ends when the timer is due. Without a timer it lasts 10 ms at most, so even with
    // `wait` this can return false, and the caller has to call again.
    const int timeout = timerPeriod_ ? std::max(0, static_cast<int32_t>(nextTimer_ - now)) : 10;
    got = SDL_WaitEventTimeout(&e, timeout);
    // The wait may have run out exactly because the timer came due; it is delivered now instead of
    // on the next call.
    if (!got && timerPeriod_ && static_cast<int32_t>(SDL_GetTicks() - nextTimer_) >= 0) {
      DeliverTimer();
      return true;
    }
  } else {
    got = SDL_PollEvent(&e);
  }
  if (!got) return false;
  Translate(e);
  return true;
}

bool SdlPlatform::WaitForMessage(int timeoutMs) {
  if (!videoReady_) return false;
  if (!posted_.empty() || timeoutMs == 0) return true;
  // A termination signal does not end the window system's wait, so a long one looks in on the
  // program now and then; the pump then sees the signal.
  constexpr int kLongestWait = 250;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeoutMs < 0 ? kLongestWait : std::min(timeoutMs, kLongestWait))) Translate(e);
  return true;
}

// True means the event belongs to the bar and must not reach the program. The bar gets the pointer
// while it is over the bar, and everywhere else while a menu is open or keyboard mode is on.
bool SdlPlatform::MenuPointer(const SDL_Event& e) {
  if (!BarHeight()) return false;
  const double r = PixelRatio();
  int x = 0, y = 0;
  if (e.type == SDL_MOUSEMOTION) x = e.motion.x, y = e.motion.y;
  else x = e.button.x, y = e.button.y;
  // SDL reports window units, while the bar is laid out in surface pixels.
  x = static_cast<int>(x * r);
  y = static_cast<int>(y * r);
  const bool onBar = y < BarHeight();
  if (!onBar && !menu_.Engaged()) return false;
  MenuBar::Outcome out;
  if (e.type == SDL_MOUSEMOTION) {
    out = menu_.PointerMove(x, y);
  } else if (e.button.button == SDL_BUTTON_LEFT) {
    out = e.type == SDL_MOUSEBUTTONDOWN ? menu_.PointerDown(x, y) : menu_.PointerUp(x, y);
  } else {
    // Another button closes the menu when pressed; its press and release are both kept from the
    // program.
    if (e.type == SDL_MOUSEBUTTONDOWN) menu_.Dismiss();
    out.taken = true;
  }
  OverlayChanged();
  Render();
  // The command is queued, so it runs from a later PumpOne, after this event has been dealt with.
  if (out.command) posted_.push_back({Msg::MenuCommand, out.command});
  // Events over the bar are kept even when the menu had no use for them, as no client area lies
  // there.
  return out.taken || onBar;
}

// True means the program must not see the key. altAlone_ detects a tap of Alt: its first press
// sets the flag and any other key going down clears it. Alt, F, release Alt is therefore no tap,
// while Alt pressed and released by itself is.
bool SdlPlatform::MenuKey(const SDL_Event& e) {
  if (!BarHeight()) return false;
  const SDL_Keysym& k = e.key.keysym;
  const bool down = e.type == SDL_KEYDOWN;
  const bool isAlt = k.scancode == SDL_SCANCODE_LALT || k.scancode == SDL_SCANCODE_RALT;
  if (isAlt) {
    // Automatic repeats are left out, so Alt held on after another key does not set the flag
    // again.
    if (down && !e.key.repeat) altAlone_ = true;
    if (!down && altAlone_) {
      altAlone_ = false;
      menu_.Key(platform::MenuKey::AltTap);
      OverlayChanged();
      Render();
    }
    return false;  // the program sees its modifier key as ever
  }
  if (down) altAlone_ = false;
  const bool alt = (k.mod & KMOD_ALT) != 0;
  if (!menu_.Engaged() && !alt) return false;
  // The menu acts on presses only. Releases are withheld while it is engaged, and otherwise go to
  // the program.
  if (!down) return menu_.Engaged();
  MenuBar::Outcome out;
  switch (k.scancode) {
    case SDL_SCANCODE_ESCAPE: out = menu_.Key(platform::MenuKey::Escape); break;
    case SDL_SCANCODE_LEFT: out = menu_.Key(platform::MenuKey::Left); break;
    case SDL_SCANCODE_RIGHT: out = menu_.Key(platform::MenuKey::Right); break;
    case SDL_SCANCODE_UP: out = menu_.Key(platform::MenuKey::Up); break;
    case SDL_SCANCODE_DOWN: out = menu_.Key(platform::MenuKey::Down); break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: out = menu_.Key(platform::MenuKey::Enter); break;
    default: {
      // The Russian letter of the key where it is a mnemonic, else the active layout's.
      const unsigned char russian = RussianLetterOf(k.scancode);
      const unsigned char local = LayoutLetterOf(k.sym);
      // The Russian letter wins only if it would choose something now; in all other cases the
      // active layout's letter is passed on, match or not.
      const unsigned char letter = menu_.Matches(russian, alt) ? russian : local;
      // A key without a letter, such as F5, is swallowed while the bar is engaged; with just Alt
      // held it goes on to the program.
      if (!letter) {
        out.taken = menu_.Engaged();
        break;
      }
      out = menu_.Key(platform::MenuKey::Letter, letter, alt);
      break;
    }
  }
  OverlayChanged();
  Render();
  if (out.command) posted_.push_back({Msg::MenuCommand, out.command});
  return out.taken;
}

void SdlPlatform::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // Closing the window comes as its own event; this one is a termination signal, which no
      // one is there to answer a question for: the program ends the normal way at once.
      Deliver({Msg::Quit});
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Deliver({Msg::Close}); break;
        case SDL_WINDOWEVENT_MOVED: Deliver({Msg::Moved, e.window.data1, e.window.data2}); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: ReportResize(); break;
        case SDL_WINDOWEVENT_MINIMIZED: Deliver({Msg::Resized, 0, 0, SIZE_MINIMISED}); break;
        case SDL_WINDOWEVENT_EXPOSED: {
          const SDL_Rect c = ClientRect();
          Deliver({Msg::Paint, 0, 0, fullScreen_ ? 640 : c.w, fullScreen_ ? 480 : c.h});
          OverlayChanged();
          Render();
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED: Deliver({Msg::Activated, 1}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          menu_.Dismiss();
          altAlone_ = false;
          OverlayChanged();
          Deliver({Msg::Activated, 0});
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (MenuKey(e)) break;
      const int code = Set1FromHidUsage(e.key.keysym.scancode);
      if (code) Deliver({Msg::Key, code, e.type == SDL_KEYDOWN ? 1 : 0, e.key.repeat ? 1 : 0});
      break;
    }
    case SDL_MOUSEMOTION: {
      if (MenuPointer(e)) break;
      int x = 0, y = 0;
      ToClient(e.motion.x, e.motion.y, x, y);
      Deliver({Msg::Pointer, x, y, PTR_MOVE});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (MenuPointer(e)) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      int action;
      if (e.button.button == SDL_BUTTON_LEFT)
        action = down ? (e.button.clicks >= 2 ? PTR_LEFT_DOUBLE : PTR_LEFT_DOWN) : PTR_LEFT_UP;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        action = down ? (e.button.clicks >= 2 ? PTR_RIGHT_DOUBLE : PTR_RIGHT_DOWN) : PTR_RIGHT_UP;
      else
        break;
      int x = 0, y = 0;
      // Around the picture there is nothing to press; a release still ends a drag, at the edge.
      if (!ToClient(e.button.x, e.button.y, x, y) && down) break;
      Deliver({Msg::Pointer, x, y, action});
      break;
    }
    default:
      break;
  }
}

// The size is that of the client area, so the bar's height is added: 640 x 480 with a 20-pixel bar
// at ratio 1 asks for a 640 x 500 window. In full screen the call does nothing.
void SdlPlatform::SetClientRect(int left, int top, int width, int height) {
  if (!window_ || fullScreen_) return;
  // Window managers commonly ignore a new size for a maximised window, so it is restored first.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window_);
  // A negative value keeps the present position on that axis; if both are negative the window is
  // not moved.
  if (left >= 0 || top >= 0) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_SetWindowPosition(window_, left >= 0 ? left : x, top >= 0 ? top : y);
  }
  const double r = PixelRatio();
  const int w = static_cast<int>(std::ceil(std::max(width, 1) / r));
  const int h = static_cast<int>(std::ceil((std::max(height, 1) + BarHeight()) / r));
  SDL_SetWindowSize(window_, w, h);
  OverlayChanged();
  Render();
}

void SdlPlatform::GetWindowPosition(int& left, int& top) {
  left = top = 0;
  if (window_) SDL_GetWindowPosition(window_, &left, &top);
}

// Call it after the change, with the bar height measured before it. Example at ratio 1: a
// 500-pixel surface that loses a 20-pixel bar has a client height of 480, and the window becomes
// 480 high.
void SdlPlatform::ResizeForBar(int oldBar) {
  // The client area keeps its size when the bar comes or goes; the window grows or shrinks.
  const int bar = BarHeight();
  if (!window_ || bar == oldBar || fullScreen_) return;
  int ow = 0, oh = 0;
  OutputSize(ow, oh);
  const double r = PixelRatio();
  const int wantedClient = oh - oldBar;
  SDL_SetWindowSize(window_, static_cast<int>(std::ceil(ow / r)),
                    static_cast<int>(std::ceil((std::max(wantedClient, 1) + bar) / r)));
  OverlayChanged();
  Render();
}

void SdlPlatform::SetFramed(bool framed) {
  if (!window_) {
    framed_ = framed;
    return;
  }
  // Measured before framed_ changes, because BarHeight depends on that flag.
  const int oldBar = BarHeight();
  framed_ = framed;
  SDL_SetWindowBordered(window_, framed ? SDL_TRUE : SDL_FALSE);
  if (!framed) menu_.Dismiss();
  ResizeForBar(oldBar);
}

void SdlPlatform::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, Utf8(title).c_str());
}

// The old height is taken before the menus are replaced. ResizeForBar does nothing when the height
// stays the same, so the redraw here is what shows new titles or items then.
void SdlPlatform::SetMenus(const std::vector<Menu>& menus) {
  const int oldBar = BarHeight();
  menu_.SetMenus(menus);
  ResizeForBar(oldBar);
  OverlayChanged();
  Render();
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
  // SDL counts only the bits in use, so a common 4-byte format without alpha gives 24. An unknown
  // format gives 0 and is reported as 32.
  const int bits = SDL_BITSPERPIXEL(mode.format);
  return bits > 0 ? bits : 32;
}

// Keeps the first failure until TakeDisplayError collects it, so a fault repeated on each frame is
// printed once and the first cause is not overwritten. Call it right after the failing SDL call,
// before another one changes SDL_GetError's text.
void SdlPlatform::FailDisplay(const char* call) {
  if (displayError_) return;
  displayError_ = 1;
  displayErrorText_ = std::string(call) + ": " + SDL_GetError();
  std::fprintf(stderr, "SDL: %s\n", displayErrorText_.c_str());
}

int SdlPlatform::TakeDisplayError(std::string& what) {
  const int e = displayError_;
  what = displayErrorText_;
  displayError_ = 0;
  displayErrorText_.clear();
  return e;
}

void SdlPlatform::Present(const uint8_t* pixels, int x, int y, int w, int h, const Rgb* colours) {
  const int x0 = std::clamp(x, 0, 640), x1 = std::clamp(x + w, 0, 640);
  const int y0 = std::clamp(y, 0, 480), y1 = std::clamp(y + h, 0, 480);
  if (!pixels || x0 >= x1 || y0 >= y1) return;
  uint32_t table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = colours ? Argb(colours[i]) : 0xFF000000u | (uint32_t(i) * 0x010101u);  // grey ramp
  // The window shows the copy as it was; only the bands of rows whose pixels changed (from their
  // first to their last changed column) are scaled and sent again: a colour-cycling step changes
  // only the cycling colours' pixels. Bands a few rows apart go as one, so that a scattered change
  // is not many small sends.
  constexpr int kJoinedGap = 16;
  const display::Placement p = window_ ? ConfigureScaler() : display::Placement{};
  int bandTop = -1, bandBottom = 0, bandLeft = 640, bandRight = 0;
  auto sendBand = [&] {
    if (bandTop >= 0 && window_)
      ShowPicturePart(p, scaler_.Reach({bandLeft, bandTop, bandRight - bandLeft, bandBottom - bandTop}));
    bandTop = -1, bandLeft = 640, bandRight = 0;
  };
  for (int row = y0; row < y1; ++row) {
    int first = -1, last = -1;
    if (!RefreshRow(pixels + row * 640, shadow_.data() + row * 640, table, x0, x1, first, last)) {
      if (bandTop >= 0 && row - bandBottom >= kJoinedGap) sendBand();
      continue;
    }
    if (bandTop < 0) bandTop = row;
    bandBottom = row + 1;
    bandLeft = std::min(bandLeft, first);
    bandRight = std::max(bandRight, last + 1);
  }
  sendBand();
}

// Called before each drawing, so the scaler follows the window's current size. Draw with the
// placement returned here, as the scaler was set up from it.
display::Placement SdlPlatform::ConfigureScaler() {
  const display::Placement p = PicturePlacement();
  scaler_.Configure(640, 480, p.w, p.h, p.factor);
  return p;
}

namespace {

// True when a pixel is 4 bytes with red, green and blue placed as in shadow_, so words can be
// written without conversion. The top byte is not checked.
bool IsXrgb32(const SDL_Surface* s) {
  return s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000u && s->format->Gmask == 0xFF00u &&
         s->format->Bmask == 0xFFu;
}

}  // namespace

// Drawing goes straight to the window's surface if its format fits, otherwise to staging_, which
// is remade when the size changes and which Send converts. The caller does not own the result and
// must stop on null; that failure is already recorded.
SDL_Surface* SdlPlatform::Target(SDL_Surface* surface) {
  if (IsXrgb32(surface)) return surface;
  if (!staging_ || staging_->w != surface->w || staging_->h != surface->h) {
    if (staging_) SDL_FreeSurface(staging_);
    staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    if (!staging_) FailDisplay("SDL_CreateRGBSurfaceWithFormat");
  }
  return staging_;
}

// A null rectangle means the whole window. `to` is a separate copy because SDL_BlitSurface writes
// the clipped area back into it.
void SdlPlatform::Send(SDL_Surface* surface, SDL_Surface* target, const SDL_Rect* rect) {
  if (target != surface) {
    SDL_Rect from = rect ? *rect : SDL_Rect{0, 0, surface->w, surface->h}, to = from;
    if (SDL_BlitSurface(target, &from, surface, &to) != 0) FailDisplay("SDL_BlitSurface");
  }
  const int failed = rect ? SDL_UpdateWindowSurfaceRects(window_, rect, 1) : SDL_UpdateWindowSurface(window_);
  if (failed != 0 && fullScreen_) FailDisplay("SDL_UpdateWindowSurface");
}

// `out` counts from the picture's top left, `shown` from the surface's. With p.x = 100, a picture
// 1000 wide and a surface 800 wide, a full-width `out` is cut to 700. Only the right and bottom
// are cut, so the start must not be negative. False means nothing was drawn and `shown` is
// unchanged.
bool SdlPlatform::ScalePicture(SDL_Surface* target, const display::Placement& p, SharpScaler::Rect out,
                               SDL_Rect& shown) {
  out.w = std::min(out.x + out.w, p.w) - out.x;
  out.h = std::min(out.y + out.h, p.h) - out.y;
  // The picture may reach past a surface that has not caught up with a size change yet.
  out.w = std::min(p.x + out.x + out.w, target->w) - (p.x + out.x);
  out.h = std::min(p.y + out.y + out.h, target->h) - (p.y + out.y);
  if (out.w <= 0 || out.h <= 0) return false;
  // The pitch is in bytes and can include padding, so rows are stepped by it and not by the width.
  const int stride = target->pitch / 4;
  uint32_t* pixels = static_cast<uint32_t*>(target->pixels);
  scaler_.Scale(shadow_.data(), 640, pixels + static_cast<std::ptrdiff_t>(p.y) * stride + p.x, stride, out);
  shown = {p.x + out.x, p.y + out.y, out.w, out.h};
  return true;
}

// After a size change canvas_ still has the old dimensions until it is redrawn; it is left out
// until they match again.
bool SdlPlatform::ChromeShown(const SDL_Surface* target) const {
  return (BarHeight() > 0 || aboutOpen_) && canvas_.width == target->w && canvas_.height == target->h;
}

// The short path for Present: it redraws one part and puts the bar, drop-down or About box back
// over it, so new pictures do not paint over an open menu. It does not redraw canvas_; that is
// left to Render.
void SdlPlatform::ShowPicturePart(const display::Placement& p, SharpScaler::Rect out) {
  SDL_Surface* surface = Surface();
  if (!surface || out.w <= 0 || out.h <= 0) return;
  SDL_Surface* target = Target(surface);
  if (!target) return;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
    FailDisplay("SDL_LockSurface");
    return;
  }
  SDL_Rect shown{};
  const bool any = ScalePicture(target, p, out, shown);
  uint32_t* pixels = static_cast<uint32_t*>(target->pixels);
  if (any && ChromeShown(target)) LayOver(canvas_, pixels, target->pitch / 4, shown.x, shown.y, shown.w, shown.h);
  // Unlocked before Send, because SDL does not allow blitting from a locked surface.
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (any) Send(surface, target, &shown);
}

// Rebuilds the whole window from stored state. The menu is drawn again only after OverlayChanged
// or a change of size; while the About box is open, canvas_ stays as AboutLoop left it.
void SdlPlatform::Render() {
  SDL_Surface* surface = Surface();
  if (!surface) return;
  // The chrome: the bar with its drop-down, or the About box, drawn in software over the picture.
  if (BarHeight() == 0 && !aboutOpen_) {
    if (canvas_.width) canvas_ = Canvas{};  // a full-screen window needs none of it
  } else if (!aboutOpen_ && (overlayDirty_ || canvas_.width != surface->w || canvas_.height != surface->h)) {
    canvas_.Resize(surface->w, surface->h);
    menu_.Draw(canvas_, surface->w);
    overlayDirty_ = false;
  }
  SDL_Surface* target = Target(surface);
  if (!target) return;
  // Black around the picture (full screen), then the picture, then the chrome over all of it.
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
    FailDisplay("SDL_LockSurface");
    return;
  }
  SDL_Rect shown{};
  // The oversized rectangle asks for the whole picture, and ScalePicture cuts it to fit. Its
  // result is ignored: even with no picture to show, the black background and the chrome are sent.
  ScalePicture(target, ConfigureScaler(), {0, 0, 1 << 20, 1 << 20}, shown);
  if (ChromeShown(target))
    LayOver(canvas_, static_cast<uint32_t*>(target->pixels), target->pitch / 4, 0, 0, target->w, target->h);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  Send(surface, target, nullptr);
}

bool SdlPlatform::FullScreenAvailable() { return EnsureVideo() && SDL_GetNumVideoDisplays() > 0; }

// Full screen is reached in one of two ways and left by the same one, which ownFullScreen_
// remembers. If SDL refuses, fullScreen_ keeps its old value and the failure is recorded.
bool SdlPlatform::SetFullScreen(bool on) {
  if (!window_) return false;
  if (on == fullScreen_) return true;
  menu_.Dismiss();
  if (on && WindowManagerAbsent(window_)) {
    // Without a window manager nothing would carry a full-screen request out: the window covers
    // the screen by itself, borderless.
    SDL_Rect screen{0, 0, 640, 480};
    // If the bounds cannot be read, `screen` keeps its 640 x 480 default; a failed display index
    // (-1) becomes display 0.
    SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    SDL_RaiseWindow(window_);
    ownFullScreen_ = true;
  } else if (on) {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      FailDisplay("SDL_SetWindowFullscreen");
      return false;
    }
  } else if (ownFullScreen_) {
    ownFullScreen_ = false;
    SDL_SetWindowBordered(window_, framed_ ? SDL_TRUE : SDL_FALSE);
  } else if (SDL_SetWindowFullscreen(window_, 0) != 0) {
    FailDisplay("SDL_SetWindowFullscreen");
    return false;
  }
  // Changed only once the switch was accepted, because the bar height, client area and pointer
  // coordinates all depend on it. ReportResize then announces the new client size and redraws.
  fullScreen_ = on;
  OverlayChanged();
  ReportResize();
  return true;
}

void SdlPlatform::ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) {
  if (!ShowNativeMessageBox(icon == BoxIcon::Error, Utf8(caption), Utf8(text)))
    // Without a display the text still reaches the user.
    std::fprintf(stderr, "%s: %s\n", Utf8(caption).c_str(), Utf8(text).c_str());
}

void SdlPlatform::CaptureMouse(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

// A custom image that fails falls back to the system arrow, and if that fails too the present
// pointer stays. The caller's pixels are not needed after the call.
void SdlPlatform::SetPointerImage(const uint32_t* argb32x32, int hotX, int hotY) {
  if (!EnsureVideo()) return;
  SDL_Cursor* next = nullptr;
  if (argb32x32) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb32x32), 32, 32, 32,
                                                        32 * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
      // SDL refuses a hot spot outside the picture, so it is moved to the nearest pixel inside.
      next = SDL_CreateColorCursor(s, std::clamp(hotX, 0, 31), std::clamp(hotY, 0, 31));
      SDL_FreeSurface(s);
    }
  }
  if (!next) next = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (!next) return;
  // The new pointer is set before the old one is freed, so the one in use is not destroyed.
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

// std::exit runs the destructors of static objects, so the fields are reset as things are
// released; if this object is one of them, its destructor finds nothing to free twice. The
// Destroyed message queued here is not delivered.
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
