#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/text.h"
#include "platform/picture_rows.h"
#include "platform/program_icon.h"
#include "platform/scancodes.h"

// The page's side (web_library.js).
extern "C" {
double web_now();
int web_take_event(int32_t* out);
void web_wait(int ms);
void web_area_size(int32_t* out);
void web_layout(int x, int y, int w, int h, int factor);
void web_present(const uint32_t* rgba, int factor, int x, int y, int w, int h);
void web_chrome(const uint8_t* rgba, int w, int h);
void web_set_title(const char* utf8);
int web_screen_size(int which);
int web_fullscreen(int on);
int web_fullscreen_available();
void web_message_box(const char* text, const char* caption, int icon);
void web_about_box(const char* lines, const char* button, const uint32_t* icon, int size);
int web_open_help(const char* path);
void web_pointer_image(const uint32_t* argb, int hotX, int hotY);
int web_lock(const char* name);
void web_unlock();
int web_take_file(int id, char* name, int nameSize, uint8_t** bytes, int* size);
void web_ended(int code);
}

namespace platform {
namespace {

enum PageEventType : int32_t {
  EV_KEY = 1,         // a = USB usage, b = down, c = repeat, d = modifiers (1 Alt), e = layout letter
  EV_POINTER = 2,     // a, b = page-area device pixels, c = 0 move / 1 down / 2 up, d = button, e = clicks
  EV_RESIZE = 3,
  EV_FOCUS = 4,       // a = 1 gained, 0 lost
  EV_DOWNLOAD = 5,
  EV_FILE = 6,        // a = the file's number
  EV_FULLSCREEN = 7,  // a = 1 on, 0 off
};

// HID usages of the keys the menu bar handles.
constexpr int kUsageEnter = 40, kUsageEscape = 41, kUsageRight = 79, kUsageLeft = 80, kUsageDown = 81,
              kUsageUp = 82, kUsagePadEnter = 88, kUsageLeftAlt = 226, kUsageRightAlt = 230;

constexpr int kLargestUpload = 1 << 20;
constexpr int kFrameMs = 16;

// The character of the key in the active layout (UTF-16 code from the page) in code page 1251.
unsigned char LayoutLetter(int code) {
  if (code >= 'a' && code <= 'z') return static_cast<unsigned char>(code);
  if (code >= 'A' && code <= 'Z') return static_cast<unsigned char>(code | 0x20);
  if (code >= '0' && code <= '9') return static_cast<unsigned char>(code);
  if (code >= 0x430 && code <= 0x44F) return static_cast<unsigned char>(0xE0 + (code - 0x430));
  if (code >= 0x410 && code <= 0x42F) return static_cast<unsigned char>(0xE0 + (code - 0x410));
  if (code == 0x451 || code == 0x401) return 0xB8;
  return 0;
}

}  // namespace

WebPlatform::WebPlatform() { clockStart_ = web_now(); }

void WebPlatform::SeedClock(uint32_t seed) {
  seeded_ = true;
  clockRunning_ = false;
  seed_ = seed;
}

uint32_t WebPlatform::Ticks() {
  if (!clockRunning_) return seed_;
  return seed_ + static_cast<uint32_t>(web_now() - clockStart_);
}

bool WebPlatform::CreateMainWindow(const WindowRequest& request, WindowProc proc) {
  framed_ = request.framed;
  windowExists_ = true;
  SetTitle(request.title);
  ReadArea();
  proc_ = std::move(proc);
  Deliver({Msg::Created});
  ReportResize();
  return true;
}

void WebPlatform::DestroyMainWindow() {
  if (!windowExists_) return;
  windowExists_ = false;
  posted_.push_back({Msg::Destroyed});
}

void WebPlatform::ReadArea() {
  int32_t area[3];
  web_area_size(area);
  areaW_ = std::max<int>(area[0], 1), areaH_ = std::max<int>(area[1], 1);
  // On a HiDPI screen the bar's text grows with the device pixels, as on the desktop.
  menu_.SetScale(std::max<int>(area[2], 1));
}

void WebPlatform::Deliver(const Message& m) {
  foundNone_ = false;
  if (proc_) proc_(m);
}

void WebPlatform::ReportResize() {
  // The program always draws a 640 x 480 picture; the page enlarges it.
  chromeDirty_ = true;
  Layout();
  Deliver({Msg::Resized, 640, 480, fullScreen_ ? SIZE_MAXIMISED : SIZE_NORMAL});
  Deliver({Msg::Paint, 0, 0, 640, 480});
}

void WebPlatform::StartTimer(int id, int periodMs) {
  timerId_ = id;
  // No more often than the browser shows a frame: a tick in between could change nothing seen,
  // and each wakes the whole program.
  timerPeriod_ = static_cast<uint32_t>(std::max(periodMs, kFrameMs));
  nextTimer_ = Ticks() + timerPeriod_;
}

void WebPlatform::DeliverTimer() {
  // A late timer is not made up for: one message, then the next period from now.
  nextTimer_ = Ticks() + timerPeriod_;
  Deliver({Msg::Timer, timerId_});
}

bool WebPlatform::TakePageEvent(PageEvent& ev) {
  int32_t out[6];
  if (!web_take_event(out)) return false;
  ev = {out[0], out[1], out[2], out[3], out[4], out[5]};
  return true;
}

bool WebPlatform::PumpOne(bool wait) {
  if (seeded_ && !clockRunning_) {
    // From the first pump on, the seeded clock runs.
    clockRunning_ = true;
    clockStart_ = web_now();
  }
  if (!posted_.empty()) {
    Message m = posted_.front();
    posted_.pop_front();
    Deliver(m);
    return true;
  }
  const auto timerDue = [this] { return timerPeriod_ && static_cast<int32_t>(Ticks() - nextTimer_) >= 0; };
  if (timerDue()) {
    DeliverTimer();
    return true;
  }
  // One input a pass of the program's loop: a press and its release that arrived together are
  // still seen one after the other.
  if (inputThisPass_) {
    inputThisPass_ = false;
    return false;
  }
  PageEvent ev;
  if (TakePageEvent(ev)) {
    Translate(ev);
    return true;
  }
  // Once the program found no message it runs a pass of its loop; when it asks again at once,
  // with nothing handed out in between, it has nothing to do until the next message, so the page
  // sleeps until an input or the timer. A program busy with work between its asks is not held up.
  const double now = web_now();
  const bool idle = wait || (foundNone_ && now - lastEmptyPump_ < 2.0);
  if (!idle) {
    foundNone_ = true;
    lastEmptyPump_ = now;
    return false;
  }
  const int timeout = timerPeriod_ ? std::max(0, static_cast<int32_t>(nextTimer_ - Ticks())) : 100;
  web_wait(timeout);
  lastEmptyPump_ = web_now();
  if (timerDue()) {
    DeliverTimer();
    return true;
  }
  if (TakePageEvent(ev)) {
    Translate(ev);
    return true;
  }
  foundNone_ = true;
  return false;
}

int WebPlatform::BarHeight() const { return framed_ && !fullScreen_ ? menu_.Height() : 0; }

display::Placement WebPlatform::PicturePlacement() const {
  const int bar = BarHeight();
  display::Placement p = display::FitKeepingAspect(areaW_, std::max(areaH_ - bar, 1));
  p.y += bar;
  return p;
}

void WebPlatform::Layout() {
  const display::Placement p = PicturePlacement();
  web_layout(p.x, p.y, p.w, p.h, p.factor);
  if (p.factor != factor_) {
    // A canvas of another size starts empty: the whole picture again at the new factor.
    factor_ = p.factor;
    if (factor_ > 1) scaled_.assign(static_cast<size_t>(640 * factor_) * 480 * factor_, 0xFF000000u);
    else scaled_.clear();
    ShowPart(0, 0, 640, 480);
  }
  DrawChrome();
}

void WebPlatform::DrawChrome() {
  if (!chromeDirty_) return;
  chromeDirty_ = false;
  if (BarHeight() == 0) {
    chrome_ = Canvas{};
    web_chrome(nullptr, 0, 0);
    return;
  }
  // The bar, and an open drop-down below it; transparent elsewhere.
  const MenuBar::Box drop = menu_.DropDownBox();
  const int h = std::min(areaH_, std::max(menu_.Height(), drop.y + drop.h + 4 * menu_.Scale()));
  chrome_.Resize(areaW_, h);
  chrome_.Clear(0);
  menu_.Draw(chrome_, areaW_);
  // 0xAARRGGBB words to the canvas's R, G, B, A bytes.
  std::vector<uint8_t> bytes(chrome_.pixels.size() * 4);
  for (size_t i = 0; i < chrome_.pixels.size(); ++i) {
    const uint32_t c = chrome_.pixels[i];
    bytes[i * 4] = static_cast<uint8_t>(c >> 16);
    bytes[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
    bytes[i * 4 + 2] = static_cast<uint8_t>(c);
    bytes[i * 4 + 3] = static_cast<uint8_t>(c >> 24);
  }
  web_chrome(bytes.data(), chrome_.width, chrome_.height);
}

bool WebPlatform::MenuPointer(int kind, int button, int x, int y) {
  if (!BarHeight()) return false;
  const bool onBar = y >= 0 && y < BarHeight();
  if (!onBar && !menu_.Engaged()) return false;
  MenuBar::Outcome out;
  if (kind == 0) {
    out = menu_.PointerMove(x, y);
  } else if (button == 0) {
    out = kind == 1 ? menu_.PointerDown(x, y) : menu_.PointerUp(x, y);
  } else {
    if (kind == 1) menu_.Dismiss();
    out.taken = true;
  }
  chromeDirty_ = true;
  DrawChrome();
  if (out.command) posted_.push_back({Msg::MenuCommand, out.command});
  return out.taken || onBar;
}

bool WebPlatform::MenuKey(int usage, bool down, bool repeat, bool alt, unsigned char layoutLetter) {
  if (!BarHeight()) return false;
  if (usage == kUsageLeftAlt || usage == kUsageRightAlt) {
    if (down && !repeat) altAlone_ = true;
    if (!down && altAlone_) {
      altAlone_ = false;
      menu_.Key(platform::MenuKey::AltTap);
      chromeDirty_ = true;
      DrawChrome();
    }
    return false;  // the program sees its modifier key as ever
  }
  if (down) altAlone_ = false;
  if (!menu_.Engaged() && !alt) return false;
  if (!down) return menu_.Engaged();
  MenuBar::Outcome out;
  switch (usage) {
    case kUsageEscape: out = menu_.Key(platform::MenuKey::Escape); break;
    case kUsageLeft: out = menu_.Key(platform::MenuKey::Left); break;
    case kUsageRight: out = menu_.Key(platform::MenuKey::Right); break;
    case kUsageUp: out = menu_.Key(platform::MenuKey::Up); break;
    case kUsageDown: out = menu_.Key(platform::MenuKey::Down); break;
    case kUsageEnter:
    case kUsagePadEnter: out = menu_.Key(platform::MenuKey::Enter); break;
    default: {
      // The Russian letter of the key where it is a mnemonic, else the active layout's.
      const unsigned char russian = RussianLetterOfHidUsage(usage);
      const unsigned char letter = menu_.Matches(russian, alt) ? russian : layoutLetter;
      if (!letter) {
        out.taken = menu_.Engaged();
        break;
      }
      out = menu_.Key(platform::MenuKey::Letter, letter, alt);
      break;
    }
  }
  chromeDirty_ = true;
  DrawChrome();
  if (out.command) posted_.push_back({Msg::MenuCommand, out.command});
  return out.taken;
}

void WebPlatform::Translate(const PageEvent& ev) {
  foundNone_ = false;
  inputThisPass_ = ev.type == EV_KEY || ev.type == EV_POINTER;
  switch (ev.type) {
    case EV_KEY: {
      const bool down = ev.b != 0;
      if (MenuKey(ev.a, down, ev.c != 0, (ev.d & 1) != 0, LayoutLetter(ev.e))) break;
      const int code = Set1FromHidUsage(ev.a);
      if (code) Deliver({Msg::Key, code, down ? 1 : 0, ev.c ? 1 : 0});
      break;
    }
    case EV_POINTER: {
      const int kind = ev.c, button = ev.d;
      if (!pointerDown_ && MenuPointer(kind, button, ev.a, ev.b)) break;
      int x = 0, y = 0;
      display::OutputToFrame(PicturePlacement(), ev.a, ev.b, x, y);
      const bool outside = x < 0 || y < 0 || x >= 640 || y >= 480;
      x = std::clamp(x, 0, 639);
      y = std::clamp(y, 0, 479);
      if (kind == 0) {
        Deliver({Msg::Pointer, x, y, PTR_MOVE});
        break;
      }
      if (button != 0 && button != 2) break;
      const bool left = button == 0;
      int action;
      if (kind == 1) {
        // Around the picture there is nothing to press; a release still ends a drag, at the edge.
        if (outside) break;
        pointerDown_ = true;
        action = left ? (ev.e >= 2 ? PTR_LEFT_DOUBLE : PTR_LEFT_DOWN) : (ev.e >= 2 ? PTR_RIGHT_DOUBLE : PTR_RIGHT_DOWN);
      } else {
        pointerDown_ = false;
        action = left ? PTR_LEFT_UP : PTR_RIGHT_UP;
      }
      Deliver({Msg::Pointer, x, y, action});
      break;
    }
    case EV_RESIZE:
      ReadArea();
      menu_.Dismiss();
      chromeDirty_ = true;
      Layout();
      break;
    case EV_FOCUS:
      if (!ev.a) {
        menu_.Dismiss();
        altAlone_ = false;
        chromeDirty_ = true;
        DrawChrome();
      }
      Deliver({Msg::Activated, ev.a ? 1 : 0});
      break;
    case EV_DOWNLOAD: {
      std::string name;
      std::vector<uint8_t> bytes;
      if (hooks.currentMap && hooks.currentMap(name, bytes)) {
        const std::string utf8 = text::ToUtf8(name);
        EM_ASM({ Module.webDownload(UTF8ToString($0), HEAPU8.slice($1, $1 + $2)); }, utf8.c_str(),
               bytes.data(), static_cast<int>(bytes.size()));
      }
      break;
    }
    case EV_FILE: FileArrived(ev.a); break;
    case EV_FULLSCREEN:
      if (!ev.a && fullScreen_) {
        fullScreen_ = false;
        chromeDirty_ = true;
        Layout();
        if (hooks.fullScreenLeft) hooks.fullScreenLeft();
      }
      break;
    default: break;
  }
}

void WebPlatform::FileArrived(int id) {
  char name[256] = {};
  uint8_t* data = nullptr;
  int size = 0;
  const int status = web_take_file(id, name, sizeof name, &data, &size);
  if (status < 0) return;
  std::vector<uint8_t> bytes;
  const bool tooLarge = status == 0 || size > kLargestUpload;
  if (!tooLarge && data) bytes.assign(data, data + size);
  std::free(data);
  if (hooks.fileArrived) hooks.fileArrived(name, bytes, tooLarge);
}

void WebPlatform::SetClientRect(int, int, int, int) {
  // The page decides the picture's size; the program's window sizes change nothing.
}

void WebPlatform::SetFramed(bool framed) {
  if (framed == framed_) return;
  framed_ = framed;
  if (!framed) menu_.Dismiss();
  chromeDirty_ = true;
  if (windowExists_) Layout();
}

void WebPlatform::SetMenus(const std::vector<Menu>& menus) {
  menu_.SetMenus(menus);
  chromeDirty_ = true;
  if (windowExists_) Layout();
}

void WebPlatform::SetTitle(const std::string& title) { web_set_title(text::ToUtf8(title).c_str()); }

void WebPlatform::LanguageChanged(bool english) {
  EM_ASM({ Module.webSetLanguage($0); }, english ? 1 : 0);
}

int WebPlatform::ScreenWidth() { return std::max(web_screen_size(0), 640); }
int WebPlatform::ScreenHeight() { return std::max(web_screen_size(1), 480); }

void WebPlatform::Present(const uint8_t* pixels, int x, int y, int w, int h, const Rgb* colours) {
  const int x0 = std::clamp(x, 0, 640), x1 = std::clamp(x + w, 0, 640);
  const int y0 = std::clamp(y, 0, 480), y1 = std::clamp(y + h, 0, 480);
  if (!pixels || x0 >= x1 || y0 >= y1) return;
  uint32_t table[256];
  for (int i = 0; i < 256; ++i) {
    // R, G, B, A bytes in memory order.
    const Rgb c = colours ? colours[i] : Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
    table[i] = 0xFF000000u | (uint32_t(c.b) << 16) | (uint32_t(c.g) << 8) | c.r;
  }
  // Only the part that really changed goes to the canvas (a colour-cycling step changes the
  // pixels of the turning colours alone); a present that changes nothing sends nothing.
  int left = x1, right = x0, top = y1, bottom = y0;
  for (int row = y0; row < y1; ++row) {
    int first = -1, last = -1;
    if (!RefreshRow(pixels + row * 640, frame_.data() + row * 640, table, x0, x1, first, last)) continue;
    left = std::min(left, first), right = std::max(right, last + 1);
    top = std::min(top, row), bottom = row + 1;
  }
  if (left < right) ShowPart(left, top, right - left, bottom - top);
}

void WebPlatform::ShowPart(int x, int y, int w, int h) {
  // The canvas holds the picture enlarged by the whole factor (the browser makes the last, smooth
  // step): every pixel becomes factor x factor of them here.
  const int f = factor_;
  if (f > 1) {
    const int stride = 640 * f;
    for (int row = y; row < y + h; ++row) {
      uint32_t* out = scaled_.data() + static_cast<size_t>(row) * f * stride;
      const uint32_t* in = frame_.data() + row * 640;
      for (int col = x; col < x + w; ++col)
        for (int k = 0; k < f; ++k) out[col * f + k] = in[col];
      for (int k = 1; k < f; ++k)
        std::memcpy(out + static_cast<size_t>(k) * stride + x * f, out + x * f, sizeof(uint32_t) * w * f);
    }
  }
  web_present(f > 1 ? scaled_.data() : frame_.data(), f, x, y, w, h);
}

bool WebPlatform::FullScreenAvailable() { return web_fullscreen_available() != 0; }

bool WebPlatform::SetFullScreen(bool on) {
  if (on == fullScreen_) return true;
  menu_.Dismiss();
  // Full screen is the picture over the whole page, without the bar; the browser's own full screen
  // comes with it where the browser allows it (it wants a key or a click just before, so a page
  // that starts in full screen only fills its tab).
  web_fullscreen(on ? 1 : 0);
  fullScreen_ = on;
  chromeDirty_ = true;
  ReportResize();
  return true;
}

void WebPlatform::ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) {
  menu_.Dismiss();
  chromeDirty_ = true;
  DrawChrome();
  web_message_box(text::ToUtf8(text).c_str(), text::ToUtf8(caption).c_str(), static_cast<int>(icon));
}

void WebPlatform::ShowAboutBox(const std::vector<std::string>& lines, const std::string& button) {
  menu_.Dismiss();
  chromeDirty_ = true;
  DrawChrome();
  std::string joined;
  for (const std::string& line : lines) joined += text::ToUtf8(line) + "\n";
  Canvas icon;
  icon.Resize(kIconSize, kIconSize);
  DrawProgramIcon(icon, 0, 0, 1);
  web_about_box(joined.c_str(), text::ToUtf8(button).c_str(), icon.pixels.data(), kIconSize);
}

bool WebPlatform::OpenHelp(const std::string& path) {
  std::string local = path;
  std::replace(local.begin(), local.end(), '\\', '/');
  if (local.rfind("./", 0) == 0) local.erase(0, 2);
  return web_open_help(local.c_str()) != 0;
}

void WebPlatform::SetPointerImage(const uint32_t* argb32x32, int hotX, int hotY) {
  web_pointer_image(argb32x32, std::clamp(hotX, 0, 31), std::clamp(hotY, 0, 31));
}

bool WebPlatform::AcquireInstanceMarker(const std::string& name, bool& existed) {
  // A Web Lock of the page's origin stands for the marker: held while the page is open, by one
  // tab at a time.
  const int got = web_lock(text::ToUtf8(name).c_str());
  existed = got == 0;
  markerHeld_ = got == 1;
  return got >= 0;
}

void WebPlatform::ReleaseInstanceMarker() {
  if (markerHeld_) web_unlock();
  markerHeld_ = false;
}

void WebPlatform::EndProcess(int exitCode) {
  ReleaseInstanceMarker();
  web_ended(exitCode);
  emscripten_force_exit(exitCode);
  std::abort();  // not reached
}

}  // namespace platform
