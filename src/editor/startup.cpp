#include "editor/startup.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/audio/audio.h"
#include "base/fatal.h"
#include "base/input/input_manager.h"
#include "base/mouse/mouse_manager.h"
#include "base/res/palette.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/wait.h"
#include "core/language.h"
#include "core/random.h"
#include "core/text.h"
#include "editor/display_modes.h"
#include "editor/edit/edit_manager.h"
#include "editor/main_window.h"
#include "editor/map_io.h"
#include "editor/settings.h"
#include "platform/platform.h"

namespace {
constexpr const char* kProgramName = "Редактор Rededezid"_cp;
}

// The archive path as the program states it, as a path on this system.
std::string LocalPath(const std::string& path) {
  std::string local = path;
  for (char& c : local)
    if (c == '\\') c = '/';
  if (local.rfind("./", 0) == 0) local.erase(0, 2);
  return local;
}

ServiceFactories DefaultServices() {
  ServiceFactories f;
  f.mouse = []() -> Manager* { return new (std::nothrow) MouseManager(); };    // MOUSEMGR
  f.screen = []() -> Manager* { return new (std::nothrow) ScreenManager(); };  // WINMGR
  f.resource = []() -> Manager* {                                              // RESMGR
    ResMgr* r = new (std::nothrow) ResMgr();
    if (r) r->archivePath = LocalPath(sys::Get().archivePath);
    return r;
  };
  f.workingPalette = [] { return MakeWorkingPalette(); };
  f.edit = []() -> Manager* { return new (std::nothrow) EditManager(); };       // EDITMGR
  // The audio device joins InitSystem and ShutdownSystem.
  audio::InstallSystemHooks();
  // Loading and saving show the busy pointer through whichever mouse manager holds the slot.
  SetBusyPointerHook([](int cursor) {
    if (auto& setCursor = sys::Get().hooks.setMouseCursor) setCursor(cursor);
  });
  return f;
}

std::string KeepCommandLine(const char* commandLine) {
  char kept[61] = {};
  if (commandLine) std::strncpy(kept, commandLine, 60);
  return kept;
}

bool IsSwitchArgument(const char* argument) {
  if (!argument || argument[0] != '/') return false;
  for (const char* p = argument; *p;) {
    if (p[0] != '/' || !std::isalpha(static_cast<unsigned char>(p[1]))) return false;
    p += 2;
    if (*p && *p != '/') ++p;
  }
  return true;
}

void ScanCommandLine(const std::string& kept, int& cursorColour, int& cellInfoLevel) {
  for (size_t i = 0; i + 1 < kept.size(); ++i) {
    if (kept[i] != '/') continue;
    const char letter = static_cast<char>(kept[i + 1] | 0x20);
    if (i + 2 >= kept.size()) continue;  // a letter without a value changes nothing
    const int value = static_cast<unsigned char>(kept[i + 2]) - '0';
    if (letter == 'b') cursorColour = value;
    else if (letter == 'd') cellInfoLevel = value;
  }
}

namespace {

template <class T>
std::unique_ptr<T> Make(const std::function<T*()>& factory) {
  return std::unique_ptr<T>(factory ? factory() : nullptr);
}

int StartAndRun(const char* commandLine, const ServiceFactories& services);

// The run, once the main window exists. It ends only through FatalExit.
[[noreturn]] void RunSession() {
  sys::Objects& s = sys::Get();
  if (InitSystem(*s.list) != 0) FatalExit("Не могу инициировать систему"_cp);

  // The main window's menu.
  UpdateMenu();

  // The editor's palette, in physical order, and the screen darkened at once. Stand-in services
  // (tests) have no palettes and no fades.
  ResMgr* resources = dynamic_cast<ResMgr*>(s.resource.get());
  ScreenManager* screen = TheScreenManager();
  Palette* palette = resources ? resources->GetPalette("kb.pal") : nullptr;
  if (palette) RemapPalette(palette->data);
  if (screen) screen->FadePalette(1, 128, palette);

  if (AddManager(*s.list, s.edit.get(), -1) != 0) FatalExit("Не могу добавить менеджера!"_cp);

  if (screen) screen->FadePalette(0, 8);
  if (auto& started = s.hooks.started) started();

  RunMainLoop(*s.list);

  // Only a manager ending the loop with a command comes back here.
  RemoveManager(*s.list, s.edit.get());
  if (screen) screen->FadePalette(1, 8);
  if (resources && palette) resources->Release(palette);
  FatalExit();
}

}  // namespace

int RunEditor(const char* commandLine, const ServiceFactories& services) {
  platform::Platform& host = platform::Get();
  sys::Objects& s = sys::Get();

  // 1. One copy at a time.
  bool existed = false;
  if (!host.AcquireInstanceMarker(kProgramName, existed) || existed) {
    const std::string text =
        lang::Format(200, "Только одна копия %s может быть запущена одновременно"_cp, lang::Text(kProgramName));
    host.ShowMessageBox(lang::Tr(text), lang::Tr("Ошибка загрузки"_cp), platform::BoxIcon::Error);
    return 0;
  }
  s.instanceMarkerHeld = true;

  // An allocation that fails where nothing checks it ends the program like any other failure:
  // with its message and the whole shutdown, not with an unhandled exception.
  try {
    return StartAndRun(commandLine, services);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

namespace {

// Start-up steps 2 to 10, then the run.
int StartAndRun(const char* commandLine, const ServiceFactories& services) {
  sys::Objects& s = sys::Get();

  // 2. The command line, 3. the archive path.
  const std::string kept = KeepCommandLine(commandLine);
  s.archivePath = std::string(".\\DATA\\") + "valdor.agg";

  // 4. The long-lived objects, in this order.
  s.list = std::make_unique<ManagerList>();
  s.input = std::make_unique<InputManager>();
  s.mouse = Make(services.mouse);
  s.screen = Make(services.screen);
  s.resource = Make(services.resource);
  if (services.workingPalette) services.workingPalette();
  s.edit = Make(services.edit);

  // The system keys of the input manager carry out the menu's commands; the main window's timer
  // turns the colour cycling.
  if (!s.hooks.help)
    s.hooks.help = [] {
      // The window the guide opens beside is the user's choice of mode from now on, as after F4:
      // the next start opens in it and the window's moves are kept.
      wingraph::SetFullScreen(false, true);
      MainWindowProc({platform::Msg::MenuCommand, CMD_HELP});
    };
  if (!s.hooks.toggleFullScreen)
    s.hooks.toggleFullScreen = [] { MainWindowProc({platform::Msg::MenuCommand, CMD_FULL_SCREEN}); };

  // 5. The display check.
  wingraph::CheckDisplayDepth();

  // 6. The settings, 7. the switches. A first run draws "VRN1 FirstMapOffset" from the random
  // sequence, which the window seeds only later: seeded here from the clock, each first run gets
  // its own number.
  SeedRandom(GetTicks());
  LoadSettings();
  ScanCommandLine(kept, s.cursorColour, s.cellInfoLevel);

  // 8. The menu "mnuDflt". (9. The terrain type of each ground tile comes with the map model.)
  LoadMenu();

  // 10. The main window; from here on the program ends only through FatalExit.
  if (!CreateMainWindow()) return 1;  // no window, no editor: a failed start
  RunSession();
}

}  // namespace
