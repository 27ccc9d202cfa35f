#include "editor/startup.h"

#include <cstdio>
#include <cstring>

#include "base/fatal.h"
#include "base/input/input_manager.h"
#include "base/system.h"
#include "base/text.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "editor/standins.h"
#include "platform/platform.h"

namespace {
constexpr const char* kProgramName = "Редактор Rededezid"_cp;
}

ServiceFactories DefaultServices() {
  ServiceFactories f;
  f.mouse = [] { return NewStandinMouseManager(); };           // mouse manager (MOUSEMGR)
  f.screen = [] { return NewStandinScreenManager(); };         // screen manager (WINMGR)
  f.resource = [] { return NewStandinResourceManager(); };     // resource manager (RESMGR)
  f.workingPalette = []() -> Palette* { return nullptr; };     // working palette
  f.edit = [] { return NewStandinEditManager(); };             // edit manager (EDITMGR)
  return f;
}

std::string KeepCommandLine(const char* commandLine) {
  char kept[61] = {};
  if (commandLine) std::strncpy(kept, commandLine, 60);
  return kept;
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

// The run, once the main window exists. It ends only through FatalExit.
[[noreturn]] void RunSession() {
  sys::Objects& s = sys::Get();
  if (InitSystem(*s.list) != 0) FatalExit("Не могу инициировать систему"_cp);

  // Here: give the main window its menu.
  // Here: get "kb.pal" from the resource manager, put it into physical order through the colour
  // map and fade to black at once with step 128.

  if (AddManager(*s.list, s.edit.get(), -1) != 0) FatalExit("Не могу добавить менеджера!"_cp);

  // Here: fade in to the palette with step 8.

  RunMainLoop(*s.list);

  // Only a manager ending the loop with a command comes back here.
  RemoveManager(*s.list, s.edit.get());
  // Here: fade to black with step 8 and release the palette.
  FatalExit();
}

}  // namespace

int RunEditor(const char* commandLine, const ServiceFactories& services) {
  platform::Platform& host = platform::Get();
  sys::Objects& s = sys::Get();

  // 1. One copy at a time.
  bool existed = false;
  if (!host.AcquireInstanceMarker(kProgramName, existed) || existed) {
    char text[200];
    std::snprintf(text, sizeof text, "Только одна копия %s может быть запущена одновременно"_cp,
                  kProgramName);
    host.ShowMessageBox(text, "Ошибка загрузки"_cp, platform::BoxIcon::Error);
    return 0;
  }
  s.instanceMarkerHeld = true;

  // 2. The command line, 3. the archive path.
  const std::string kept = KeepCommandLine(commandLine);
  s.archivePath = std::string(".\\DATA\\") + "valdor.agg";

  // 4. The long-lived objects, in this order.
  s.list = std::make_unique<ManagerList>();
  s.input = std::make_unique<InputManager>();
  s.mouse = Make(services.mouse);
  s.screen = Make(services.screen);
  s.resource = Make(services.resource);
  s.workingPalette = services.workingPalette ? services.workingPalette() : nullptr;
  s.edit = Make(services.edit);

  // 5. The display check (the display layer of wingraph takes this over).
  if (host.DisplayBitsPerPixel() < 8)
    FatalExit(
        "Для rededezid требуется режим 256 цветов экрана или более.\n\nЧтобы изменить режим "
        "цветности, нажмите правую кнопку мыши на рабочем столе Windows и в открывшемся окне "
        "выберите 'Свойства', а затем 'Установки'. Здесь вы и сможете определить цветность "
        "экрана."_cp);

  // 6. The settings, 7. the switches.
  LoadSettings();
  ScanCommandLine(kept, s.cursorColour, s.cellInfoLevel);

  // 8. Here: load the menu "mnuDflt".
  // 9. Here: fill the terrain type table of the 140 ground tiles.

  // 10. The main window; from here on the program ends only through FatalExit.
  if (!CreateMainWindow()) return 0;
  RunSession();
}
