/*
 * Creates the main window from the stored display record, answers the platform's messages and
 * keeps menu, window and settings in step. MainWindowProc is the hub: keys and pointer messages go
 * to the input manager, menu commands first to a hook and then to HandleMenuCommand, timer
 * messages to OnTimer. gLoadedMenu is the untranslated source from which UpdateMenu derives
 * gShownMenu, so LoadMenu has to run before a menu can appear. Size and position changes are
 * written to the settings and saved at once.
 */
#include "editor/main_window.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/display.h"
#include "base/fatal.h"
#include "base/input/input_manager.h"
#include "base/message_box.h"
#include "base/mouse/mouse_manager.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widget.h"
#include "base/wait.h"
#include "core/language.h"
#include "core/random.h"
#include "core/text.h"
#include "editor/display_modes.h"
#include "editor/interface_language.h"
#include "editor/settings.h"
#include "core/rededit_version.h"

namespace {
// CreateMainWindow replaces this as a whole and carries over only menuLoaded.
MainWindowState gState;
std::vector<platform::Menu> gLoadedMenu;
std::vector<platform::Menu> gShownMenu;

// Colour cycling steps at most this often; on a screen without 8-bit palettes every step shows
// the whole picture again, so there the window waits longer between steps.
constexpr uint32_t kCyclePeriod = 150;
// Added to kCyclePeriod, which makes 450 between steps.
constexpr uint32_t kTrueColourDelay = 300;
constexpr const char* kWindowTitle = "Редактор Rededezid"_cp;

// Either the stored choice or the actual state is enough, so no geometry is recorded while the two
// disagree.
bool FullScreenOn() { return GetSettings().editor.fullScreen != 0 || display::IsFullScreen(); }

// Records the window geometry only where the user chose it: not while minimised, maximised, full
// screen, or while shutting down (the window is then being torn down).
bool MayRecordGeometry() {
  return !gState.minimised && !gState.maximised && !sys::Get().shuttingDown && !FullScreenOn();
}

bool OnPointer(const platform::Message& m) {
  InputManager* input = sys::Get().input.get();
  // Without an input manager there is nowhere to queue the event, and the message counts as
  // unhandled.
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
  // The mouse manager answers "where is the pointer now" from the newest message, which may be ahead
  // of the events still queued.
  if (MouseManager* mouse = TheMouseManager()) mouse->NoteClientPosition(m.a, m.b);
  return !input->PostMouseMessage(note, m.a, m.b);
}

void OnResized(const platform::Message& m) {
  // Both flags are set before anything else because MayRecordGeometry reads them further down.
  gState.minimised = m.c == platform::SIZE_MINIMISED;
  gState.maximised = m.c == platform::SIZE_MAXIMISED;
  // Only the side that is too small is raised. SetClientSize saves the result itself, and the
  // client size in sys stays unchanged on this path.
  if (m.c == platform::SIZE_NORMAL && (m.a < kMinClientWidth || m.b < kMinClientHeight)) {
    SetClientSize(-1, -1, std::max(m.a, kMinClientWidth), std::max(m.b, kMinClientHeight));
    return;
  }
  sys::Objects& s = sys::Get();
  // A reported size of 0 is kept as 1.
  s.clientWidth = std::max(m.a, 1);
  s.clientHeight = std::max(m.b, 1);
  if (MayRecordGeometry()) {
    GetSettings().editor.clientWidth = s.clientWidth;
    GetSettings().editor.clientHeight = s.clientHeight;
    SaveSettings();
  }
}

uint32_t CyclePeriod() {
  uint32_t period = kCyclePeriod;
  if (!display::IsFullScreen() && platform::Get().DisplayBitsPerPixel() > 8) period += kTrueColourDelay;
  return period;
}

// The next colour-cycling step and what the timer's hook has pending.
void NoteTimerDues() {
  // OnTimer steps only when more than the period has passed, hence the extra 1: with the last step
  // at 1000 and a period of 150, the next is due at 1151.
  NoteDue(gState.lastCycle + CyclePeriod() + 1);
  if (auto& dues = GetMainWindowHooks().timerDues) dues();
}

void OnTimer() {
  const uint32_t now = GetTicks();
  const uint32_t period = CyclePeriod();
  // The unsigned subtraction stays right when the tick count wraps round to 0.
  if (now - gState.lastCycle > period) {
    // The time moves on even when no screen is active, and it is set to now, so missed steps are
    // not made up for later.
    gState.lastCycle = now;
    if (ScreenManager* screen = TheScreenManager(); screen && screen->active) screen->StepColourCycle();
  }
  if (auto& timer = GetMainWindowHooks().timer) timer();
}

// A stored display record may have been edited by hand: keep the client area usable and the
// window at least partly on the desktop.
void ClampDisplayRecord(DisplayRecord& d) {
  platform::Platform& host = platform::Get();
  // Raising the screen size to the minimum client size keeps the upper limits below from falling
  // under the lower ones, which std::clamp does not allow.
  const int screenW = std::max(host.ScreenWidth(), kMinClientWidth);
  const int screenH = std::max(host.ScreenHeight(), kMinClientHeight);
  // The limit is never below 1280, so that width is accepted from the record on a narrower screen
  // too.
  d.clientWidth = std::clamp<int32_t>(d.clientWidth, kMinClientWidth, std::max(screenW, 1280));
  d.clientHeight = std::clamp<int32_t>(d.clientHeight, kMinClientHeight, std::max(screenH, 1024));
  // The caption stays reachable: the top left corner on the screen, 64 pixels of width at least.
  d.left = std::clamp<int32_t>(d.left, 0, screenW - 64);
  // On a screen 768 high, a stored top of 900 becomes 736.
  d.top = std::clamp<int32_t>(d.top, 0, screenH - 32);
  d.showMenu = d.showMenu != 0;
  d.fullScreen = d.fullScreen != 0;
}

void OpenHelp() {
  const std::string path = HelpDocumentPath();
  if (platform::Get().OpenHelp(path)) return;
  // The user is told where the guide is, as this system writes paths, so it can be opened by hand.
  const std::string shown = text::FromUtf8(HelpDocumentLocation());
  ShowMessage(lang::Format(600, "Ошибка открытия файла %s!"_cp, shown).c_str(), MSG_INFO);
}
}  // namespace

MainWindowHooks& GetMainWindowHooks() {
  // A static inside the function is built at the first call, so hooks can be set whatever the
  // order in which globals are initialised.
  static MainWindowHooks hooks;
  return hooks;
}

const MainWindowState& GetMainWindowState() { return gState; }

namespace {

// The item tells whether random maps are repaired, as the settings have it.
const char* PlayableMapsText(bool on) {
  // Two whole texts, not a stem with yes or no added, so that each can be looked up for
  // translation as it stands.
  return on ? "&Проходимые случайные карты: да"_cp : "&Проходимые случайные карты: нет"_cp;
}

platform::Menu PlayableMapsMenu() {
  return {"&Карты"_cp, {{PlayableMapsText(GetSettings().playableRandomMaps != 0), CMD_PLAYABLE_MAPS}}};
}

}  // namespace

// The texts stay Russian here, and UpdateMenu translates its own copy of them.
std::vector<platform::Menu> DefaultMenu() {
  using platform::Menu;
  using platform::MenuItem;
  return {
      Menu{"&Файл"_cp,
           {MenuItem{"&Новая карта (Ctrl+N)"_cp, CMD_NEW_MAP}, MenuItem{"&Загрузить карту (Ctrl+O)"_cp, CMD_LOAD_MAP},
            MenuItem{"&Сохранить карту (Ctrl+S)"_cp, CMD_SAVE_MAP}, MenuItem{"", 0},
            MenuItem{"&Выйти"_cp, CMD_EXIT}}},
      Menu{"&Экран"_cp,
           {MenuItem{"&640 x 480", CMD_SIZE_640}, MenuItem{"&800 x 600", CMD_SIZE_800},
            MenuItem{"&1024 x 768", CMD_SIZE_1024}, MenuItem{"1&280 x 1024", CMD_SIZE_1280},
            MenuItem{"&Полный экран (F4)"_cp, CMD_FULL_SCREEN}}},
      Menu{"&Помощь"_cp,
           {MenuItem{"&Темы помощи"_cp, CMD_HELP}, MenuItem{"", 0}, MenuItem{"&О Rededezid"_cp, CMD_ABOUT}}},
      PlayableMapsMenu(),
  };
}

void LoadMenu() {
  gLoadedMenu = DefaultMenu();
  gLoadedMenu.push_back(interface_language::LanguageMenu());
  gState.menuLoaded = true;
  // The hook set earlier is captured before it is replaced and called at the end, so its clean-up
  // still happens.
  sys::Get().hooks.releaseMenu = [previous = sys::Get().hooks.releaseMenu] {
    gLoadedMenu.clear();
    gShownMenu.clear();
    gState.menuLoaded = false;
    if (previous) previous();
  };
}

const std::vector<platform::Menu>& ShownMenu() { return gShownMenu; }

// Looks at the menu as last shown: a command that is not in it, or any command while the menu is
// hidden, counts as not greyed.
bool MenuItemGreyed(int command) {
  for (const platform::Menu& m : gShownMenu)
    for (const platform::MenuItem& item : m.items)
      if (item.command == command) return !item.enabled;
  return false;
}

void UpdateMenu() {
  if (!platform::Installed()) return;
  if (GetSettings().editor.showMenu == 0 || !gState.menuLoaded) {
    gShownMenu.clear();
  } else {
    // Each rebuild starts from the untranslated menu. Translating gShownMenu again would look up
    // texts that are already translated.
    gShownMenu = gLoadedMenu;
    // A client size is offered only on a screen wider than it.
    const int W = wingraph::ScreenWidth();
    for (platform::Menu& m : gShownMenu) {
      m.title = lang::Tr(m.title);
      for (platform::MenuItem& item : m.items) {
        item.text = lang::Tr(item.text);
        item.enabled = true;
        switch (item.command) {
          // On a screen 1024 wide the entries for 640 and 800 are enabled, those for 1024 and 1280
          // greyed.
          case CMD_SIZE_640: item.enabled = W > 640; break;
          case CMD_SIZE_800: item.enabled = W > 800; break;
          case CMD_SIZE_1024: item.enabled = W > 1024; break;
          case CMD_SIZE_1280: item.enabled = W > 1280; break;
          case CMD_FULL_SCREEN: item.enabled = wingraph::FullScreenAvailable(); break;
          case CMD_EXIT:
          case CMD_NEW_MAP:
          case CMD_LOAD_MAP:
          case CMD_SAVE_MAP: item.enabled = !gState.commandsDisabled; break;
          // The language shown is greyed: the other one is the choice.
          case CMD_LANGUAGE_RUSSIAN: item.enabled = lang::English(); break;
          case CMD_LANGUAGE_ENGLISH: item.enabled = !lang::English(); break;
          // The loaded text dates from LoadMenu, so it is chosen again here to match the setting
          // now.
          case CMD_PLAYABLE_MAPS: item.text = lang::Tr(PlayableMapsText(GetSettings().playableRandomMaps != 0)); break;
          default: break;
        }
      }
    }
  }
  // An empty list is passed on as well, which is how a hidden menu reaches the platform.
  platform::Get().SetMenus(gShownMenu);
}

void EnableMenuCommands(bool on) {
  // With no menu shown the request is dropped and commandsDisabled keeps its value; a request that
  // changes nothing skips the rebuild.
  if (gShownMenu.empty() || gState.commandsDisabled == !on) return;
  gState.commandsDisabled = !on;
  UpdateMenu();
}

bool CreateMainWindow() {
  platform::Platform& host = platform::Get();
  DisplayRecord& d = GetSettings().editor;
  // Must come before the request is filled, which copies the corrected values.
  ClampDisplayRecord(d);
  platform::WindowRequest request;
  request.title = lang::Tr(kWindowTitle);
  request.left = d.left;
  request.top = d.top;
  request.clientWidth = d.clientWidth;
  request.clientHeight = d.clientHeight;
  request.framed = d.showMenu != 0;
  const MainWindowState before = gState;
  // The state is reset before the window exists, so that messages handled during its creation
  // write into the new state and are not wiped afterwards. The menu may already be loaded, hence
  // the flag that is kept.
  gState = MainWindowState{};
  gState.menuLoaded = before.menuLoaded;
  // After a failure exists stays false, and neither the timer dues nor the menu hook is installed.
  if (!host.CreateMainWindow(request, MainWindowProc)) return false;
  gState.exists = true;
  SetTimerDues(NoteTimerDues);
  if (!request.framed) SetWindowFrame(false);
  SetMenuCommandsHook([](bool on) { EnableMenuCommands(on); });
  wingraph::InitDisplay();
  if (auto& started = GetMainWindowHooks().displayStarted) started();
  host.SetPointerImage(nullptr, 0, 0);
  return true;
}

// A changed map named "Isle" gives "Isle* - " before the program's title; an unchanged map without
// a name gives the title alone.
std::string WindowTitle(const std::string& mapName, bool changed) {
  std::string title = mapName;
  if (changed) title += '*';
  if (!title.empty()) title += " - ";
  return title + lang::Tr(kWindowTitle);
}

bool HandleMenuCommand(int command) {
  switch (command) {
    case CMD_SIZE_640: SetClientSize(-1, -1, 640, 480); return true;
    case CMD_SIZE_800: SetClientSize(-1, -1, 800, 600); return true;
    case CMD_SIZE_1024: SetClientSize(-1, -1, 1024, 768); return true;
    case CMD_SIZE_1280: SetClientSize(-1, -1, 1280, 1024); return true;
    case CMD_FULL_SCREEN: wingraph::SetFullScreen(!display::IsFullScreen()); return true;
    case CMD_HELP: OpenHelp(); return true;
    case CMD_ABOUT: platform::Get().ShowAboutBox(AboutLines(), lang::Tr("ОК"_cp)); return true;
    // Posting the message sends the menu's exit through the same Close handling as the window's
    // own, with its hook and question.
    case CMD_EXIT: platform::Get().PostMessage({platform::Msg::Close}); return true;
    case CMD_LANGUAGE_RUSSIAN: interface_language::Switch(lang::Language::kRussian); return true;
    case CMD_LANGUAGE_ENGLISH: interface_language::Switch(lang::Language::kEnglish); return true;
    case CMD_PLAYABLE_MAPS:
      GetSettings().playableRandomMaps = !GetSettings().playableRandomMaps;
      SaveSettings();
      UpdateMenu();
      return true;
    default: return false;
  }
}

void SetClientSize(int left, int top, int width, int height) {
  // In full screen the call does nothing, so the stored window size survives until the user leaves
  // it.
  if (display::IsFullScreen()) return;
  platform::Platform& host = platform::Get();
  int x = 0, y = 0;
  host.GetWindowPosition(x, y);
  // -1 keeps the present position on that axis, which is why the position is read first.
  if (left == -1) left = x;
  if (top == -1) top = y;
  width = std::max(width, 1);
  height = std::max(height, 1);
  host.SetClientRect(left, top, width, height);
  DisplayRecord& d = GetSettings().editor;
  d.left = left;
  d.top = top;
  d.clientWidth = width;
  d.clientHeight = height;
  SaveSettings();
}

// In full screen a frame can be taken away but not put on.
void SetWindowFrame(bool on) {
  if (on && display::IsFullScreen()) return;
  DisplayRecord& d = GetSettings().editor;
  // UpdateMenu reads this field, so it has to be set first.
  d.showMenu = on ? 1 : 0;
  UpdateMenu();
  SaveSettings();
  platform::Get().SetFramed(on);
  // Gives the client area its stored size again once the frame has changed.
  SetClientSize(-1, -1, d.clientWidth, d.clientHeight);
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
    case Msg::Close: {
      // Without a hook the user is asked. A hook can keep the window open, leave the question to
      // this code, or, with any other value, have the window destroyed without asking.
      const int before = hooks.beforeClose ? hooks.beforeClose() : kAskToClose;
      if (before == kKeepOpen) return true;
      if (before == kAskToClose) {
        ShowMessage("Вы хотите выйти из игры?"_cp, MSG_QUESTION);
        if (MessageResult() != ID_YES) return true;
      }
      platform::Get().DestroyMainWindow();
      return true;
    }
    case Msg::Destroyed:
      gState.exists = false;
      SetTimerDues({});
      // From here on MayRecordGeometry refuses, so late move or size messages do not overwrite the
      // stored geometry.
      sys::Get().shuttingDown = true;
      platform::Get().PostMessage({Msg::Quit});
      // This call has to end the program: no break follows, and returning would run on into the
      // Quit case.
      FatalExit();
    case Msg::Quit:
      // A termination signal: no one is there to answer a question, so unsaved work is kept.
      sys::KeepUnsavedWork();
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
      // The hook goes first and can take over any command by returning true; the rest fall to the
      // built-in handling.
      if (hooks.menuCommand && hooks.menuCommand(m.a)) return true;
      return HandleMenuCommand(m.a);
    case Msg::Timer:
      OnTimer();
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

std::string HelpDocumentPath() { return interface_language::HelpDocumentPath(); }

std::string HelpDocumentLocation() {
  std::string local = HelpDocumentPath();
  // The path is stored with backslashes, which only some systems treat as separators. Started in
  // /opt/ed, ".\HELP\valdor.html" comes out as /opt/ed/HELP/valdor.html.
  std::replace(local.begin(), local.end(), '\\', '/');
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(local, ec);
  // If no absolute path can be formed, the relative one with forward slashes is returned, and
  // nothing is thrown.
  if (ec) return local;
  return full.lexically_normal().string();
}

std::vector<std::string> AboutLines() {
  // The version is the project's (1.1), the one the package and `--version` give too.
  return {lang::Tr("Редактор Rededezid"_cp), lang::Tr(lang::Format(0, "%s%s", lang::Text("Версия "_cp), REDEDIT_VERSION)),
          lang::Tr("Рисунки: game-icons.net, лицензия CC BY 3.0"_cp)};
}

int FindChar(const char* text, char c) {
  if (!text) return -1;
  const char* at = std::strchr(text, c);
  // strchr also finds the terminating zero, so c is tested as well: searching for 0 gives -1. In
  // "a.b.c" the first '.' is at 1.
  return at && c ? static_cast<int>(at - text) : -1;
}

// The counterpart from the end, with the same -1 for a null text, a zero or no match: in "a.b.c"
// the last '.' is at 3.
int FindLastChar(const char* text, char c) {
  if (!text) return -1;
  const char* at = std::strrchr(text, c);
  return at && c ? static_cast<int>(at - text) : -1;
}
