// Whether a window manager runs on the X display: without one, a full-screen request has no one
// to carry it out. libX11 is already loaded by SDL; it is looked up at run time so the program
// does not need it on other video drivers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <unistd.h>

#include <cstring>

#include "platform/sdl/sdl_x11.h"

namespace platform {

bool WindowManagerAbsent(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!window || !driver || std::strcmp(driver, "x11") != 0) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using DefaultRoot = ::Window (*)(Display*);
  using GetProperty = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*,
                              unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
  auto root = reinterpret_cast<DefaultRoot>(dlsym(x11, "XDefaultRootWindow"));
  auto get = reinterpret_cast<GetProperty>(dlsym(x11, "XGetWindowProperty"));
  auto release = reinterpret_cast<Free>(dlsym(x11, "XFree"));
  bool absent = false;
  if (intern && root && get && release) {
    Display* d = info.info.x11.display;
    const Atom check = intern(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = get(d, root(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    absent = status != Success || count == 0;
    if (data) release(data);
  }
  dlclose(x11);
  return absent;
}

namespace {

int OnLostDisplay(Display*) {
  static const char kText[] = "rededit: the connection to the X display was lost\n";
  if (::write(STDERR_FILENO, kText, sizeof kText - 1) < 0) {}
  ::_exit(1);
}

}  // namespace

void EndOnLostDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // The library SDL loaded; the handler stays set for the rest of the process.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!x11) return;
  using Handler = int (*)(Display*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(OnLostDisplay);
  dlclose(x11);
}

void WatchSessionEnd(SDL_Window*) {}

}  // namespace platform
