#include "editor/main_window.h"

#include <algorithm>

#include "base/fatal.h"
#include "base/input/input_manager.h"
#include "base/message_box.h"
#include "base/random.h"
#include "base/system.h"
#include "base/text.h"
#include "base/wait.h"
#include "editor/settings.h"

namespace {
MainWindowState gState;

bool FullScreenOn() { return GetSettings().editor.fullScreen != 0; }

// Records the window geometry only where the user chose it: not while minimised, maximised, full
// screen, or while shutting down (the window is then being torn down).
bool MayRecordGeometry() {
  return !gState.minimised && !gState.maximised && !sys::Get().shuttingDown && !FullScreenOn();
}

bool OnPointer(const platform::Message& m) {
  InputManager* input = sys::Get().input.get();
  if (!input) return false;
  PointerNote note;
  switch (m.c) {
    case platform::PTR_MOVE: note = PointerNote::Move; break;
    case platform::PTR_LEFT_DOWN: note = PointerNote::LeftDown; break;
    case platform::PTR_LEFT_UP: note = PointerNote::LeftUp; break;
    case platform::PTR_LEFT_DOUBLE: note = PointerNote::LeftDouble; break;
    case platform::PTR_RIGHT_DOWN: note = PointerNote::RightDown; break;
    case platform::PTR_RIGHT_UP: note = PointerNote::RightUp; break;
    case platform::PTR_RIGHT_DOUBLE: note = PointerNote::RightDouble; break;
    default: return false;
  }
  return !input->PostMouseMessage(note, m.a, m.b);
}

void OnResized(const platform::Message& m) {
  gState.minimised = m.c == platform::SIZE_MINIMISED;
  gState.maximised = m.c == platform::SIZE_MAXIMISED;
  if (m.c == platform::SIZE_NORMAL && (m.a < 240 || m.b < 160)) {
    platform::Get().SetClientRect(-1, -1, std::max(m.a, 240), std::max(m.b, 160));
    return;
  }
  sys::Objects& s = sys::Get();
  s.clientWidth = std::max(m.a, 1);
  s.clientHeight = std::max(m.b, 1);
  if (MayRecordGeometry()) {
    GetSettings().editor.clientWidth = s.clientWidth;
    GetSettings().editor.clientHeight = s.clientHeight;
    SaveSettings();
  }
}
}  // namespace

MainWindowHooks& GetMainWindowHooks() {
  static MainWindowHooks hooks;
  return hooks;
}

const MainWindowState& GetMainWindowState() { return gState; }

bool CreateMainWindow() {
  const DisplayRecord& d = GetSettings().editor;
  platform::WindowSpec spec;
  spec.title = "Редактор Rededezid"_cp;
  spec.left = d.left;
  spec.top = d.top;
  spec.clientWidth = std::max(d.clientWidth, 1);
  spec.clientHeight = std::max(d.clientHeight, 1);
  spec.framed = d.showMenu != 0;
  gState = MainWindowState{};
  if (!platform::Get().CreateMainWindow(spec, MainWindowProc)) return false;
  gState.exists = true;
  if (!spec.framed) platform::Get().SetFramed(false);
  if (auto& started = GetMainWindowHooks().displayStarted) started();
  platform::Get().SetPointerImage(nullptr, 0, 0);
  return true;
}

bool MainWindowProc(const platform::Message& m) {
  using platform::Msg;
  MainWindowHooks& hooks = GetMainWindowHooks();
  switch (m.type) {
    case Msg::Created:
      SeedRandom(GetTicks());
      platform::Get().StartTimer(1, 10);
      return true;
    case Msg::Moved:
      if (MayRecordGeometry()) {
        GetSettings().editor.left = m.a;
        GetSettings().editor.top = m.b;
        SaveSettings();
      }
      return true;
    case Msg::Resized:
      OnResized(m);
      return true;
    case Msg::Paint:
      if (hooks.paint) hooks.paint(m);
      return true;
    case Msg::Close:
      if (AskYesNo("Вы хотите выйти из игры?"_cp)) platform::Get().DestroyMainWindow();
      return true;
    case Msg::Destroyed:
      gState.exists = false;
      sys::Get().shuttingDown = true;
      platform::Get().PostMessage({Msg::Quit});
      FatalExit();
    case Msg::Quit:
      FatalExit();
    case Msg::EraseBackground:
      return true;
    case Msg::Activated:
      gState.active = m.a != 0;
      return true;
    case Msg::Key: {
      InputManager* input = sys::Get().input.get();
      return input && !input->PostKeyMessage(m.b != 0, m.a);
    }
    case Msg::Pointer:
      return OnPointer(m);
    case Msg::MenuCommand:
      if (hooks.menuCommand && hooks.menuCommand(m.a)) return true;
      if (m.a == CMD_EXIT) {
        platform::Get().PostMessage({Msg::Close});
        return true;
      }
      return false;
    case Msg::Timer:
      if (hooks.timer) hooks.timer();
      return true;
    case Msg::PaletteChanged:
      if (m.a == 1) return false;
      [[fallthrough]];
    case Msg::PaletteWanted:
      if (hooks.realizePalette) hooks.realizePalette();
      return true;
  }
  return false;
}
