#include "monkey/monkey.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "../../tools/redmap/play_input.h"
#include "../../tools/redmap/play_script.h"
#include "base/display.h"
#include "base/frame_buffer.h"
#include "base/input/input_manager.h"
#include "base/message_box.h"
#include "base/res/bitmap.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widget.h"
#include "base/ui/window.h"
#include "core/random.h"
#include "core/text.h"
#include "editor/dialogs/random_map_params.h"
#include "editor/edit/edit_manager.h"
#include "editor/map_io.h"
#include "editor/object_tool/object_palette.h"
#include "editor/startup.h"
#include "editor/terrain/terrain_manager.h"
#include "model/fix_terrain.h"
#include "model/map_adjust.h"
#include "model/map_file.h"
#include "model/map_problems.h"
#include "model/map_tables.h"
#include "model/placement.h"
#include "model/randmap/generator.h"
#include "platform/headless/headless.h"
#include "support/headless_harness.h"

namespace monkey {

namespace fs = std::filesystem;
using platform::ScriptStep;

namespace {

// The start-up fades take their time; input given before the main loop runs would be thrown away.
constexpr uint32_t kSettleMs = 1000;
// A step gets this much virtual time (beyond its own wait) to come back for the next one.
constexpr uint32_t kStepTimeMs = 10u * 60u * 1000u;
constexpr uint64_t kStepPumps = 5'000'000;
constexpr int kMostCloseTries = 12;
// How long an editor told to quit may take to leave.
constexpr uint32_t kQuitGraceMs = 60'000;
constexpr size_t kMostWindows = 8;
constexpr int kEscape = 1, kEnter = 28;

std::string (*gExtraCheck)(const std::vector<std::string>&) = nullptr;
// Seconds a step may take before SIGALRM ends the process (0: no limit): a step that never comes
// back to the message pump is found only so.
unsigned gStepWatchdog = 0;
// MONKEY_DEBUG=1 prints every step with the window it met.
const bool gShowSteps = std::getenv("MONKEY_DEBUG") != nullptr;

// splitmix64: the same numbers on every machine and library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  template <class T, size_t N>
  const T& Pick(const T (&items)[N]) { return items[Below(static_cast<int>(N))]; }

 private:
  uint64_t s_;
};

constexpr const char* kKeys[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "5", "9", "F1", "F2", "F3", "F4",
    "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Enter", "Tab", "Escape", "Space",
    "Backspace", "Up", "Down", "Left", "Right", "Home", "End", "PageUp", "PageDown", "Insert",
    "Delete", "minus", "equals", "comma", "period", "slash"};
constexpr const char* kModifiers[] = {"", "", "", "", "", "", "shift+", "shift+", "ctrl+", "ctrl+",
                                      "alt+", "ctrl+shift+"};
constexpr const char* kHeldKeys[] = {"shift", "ctrl", "alt"};
constexpr const char* kTexts[] = {"Остров", "abc", "Карта 1", "12345", " ", "ЪЁжэ.,-",
                                  "Длинное название карты для поля", "x", "Zz Yy", "000"};
constexpr const char* kLoadNames[] = {"RAND1", "RAND2", "BROKEN", "OLDFMT", "M1", "M2", "NOFILE"};
constexpr const char* kSaveNames[] = {"M1", "M2", "RAND2", "M1"};

// The maps a run starts with: two random maps, one cut short, one in the old layout. Made once a
// process; each run writes them into its own folder.
struct StartMaps {
  std::vector<uint8_t> rand1, rand2, broken, oldLayout;
};

std::vector<uint8_t> GeneratedMap(uint32_t seed, bool oldLayout) {
  auto map = std::make_unique<MapModel>();
  FillNewMapInfo(*map, true, 0, 0);
  dialogs::RandomMapParams params;
  dialogs::NormalizeShares(params, dialogs::kNoPinnedShare);
  Random random(seed);
  randmap::Generator g{*map, params, random};
  randmap::GenerateMap(g);
  TakeSnapshot(*map);
  if (oldLayout) map->formatFlag = 0;
  MapProblems problems;
  PreSaveAdjust(*map, problems);
  return EncodeMapFile(*map, BuildDerivedTables(*map, problems));
}

const StartMaps& TheStartMaps() {
  static const StartMaps maps = [] {
    harness::ScopedHeadless headless;
    StartMaps m;
    m.rand1 = GeneratedMap(11, false);
    m.rand2 = GeneratedMap(22, false);
    m.broken.assign(m.rand1.begin(), m.rand1.begin() + 30000);
    m.oldLayout = GeneratedMap(33, true);
    return m;
  }();
  return maps;
}

// A working folder of the run's own (DATA/ with the build's archive, MAPS/ with the start maps,
// the settings and the recovery copies beside them), current while the run lasts.
class Folder {
 public:
  Folder() {
    const StartMaps& maps = TheStartMaps();
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "rededit-monkey-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    fs::create_directory(dir_ / "DATA");
    fs::create_symlink(fs::path(REDEDIT_TEST_ARCHIVE), dir_ / "DATA" / "valdor.agg");
    fs::create_directory(dir_ / "MAPS");
    Write("RAND1.MAP", maps.rand1);
    Write("RAND2.MAP", maps.rand2);
    Write("BROKEN.MAP", maps.broken);
    Write("OLDFMT.MAP", maps.oldLayout);
    fs::current_path(dir_);
    // The settings and the recovery copies of the run's own, so no run meets another's.
    for (Variable& v : variables_) {
      if (const char* old = std::getenv(v.name)) v.old = old, v.had = true;
      setenv(v.name, (dir_ / v.folder).c_str(), 1);
    }
  }
  ~Folder() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    for (const Variable& v : variables_) {
      if (v.had) setenv(v.name, v.old.c_str(), 1);
      else unsetenv(v.name);
    }
    fs::remove_all(dir_, ec);
  }
  // Screenshots pile up over a long run.
  void RemoveScreenshots() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec))
      if (entry.path().extension() == ".raw") fs::remove(entry.path(), ec);
  }

 private:
  void Write(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / "MAPS" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  struct Variable {
    const char* name;
    const char* folder;
    std::string old;
    bool had = false;
  };
  fs::path dir_, previous_;
  Variable variables_[2] = {{"XDG_CONFIG_HOME", "config", {}, false}, {"XDG_STATE_HOME", "state", {}, false}};
};

// Thrown by a check that failed, inside the backend's own code; the run then ends as the editor
// ends when its window is closed.
struct Failed {};
// Thrown out of the message pump when an editor told to quit does not leave in time.
struct Stop {};

bool RefersToRecord(uint8_t primaryType) {
  return primaryType == 0xA8 || primaryType == 0xC0 || primaryType == 0xC1 || primaryType == 0xC7;
}

std::string CellName(int index) {
  return "cell (" + std::to_string(index / kMapHeight) + ", " + std::to_string(index % kMapHeight) + ")";
}

std::string WindowName(const Window* w) {
  if (!w) return "none";
  return w->name[0] ? "\"" + std::string(w->name) + "\"" : "(unnamed)";
}

bool IsBox(const Window* w) { return w && std::strncmp(w->name, "evntwin", 7) == 0; }

bool Usable(const Widget* w) { return w && (w->flags & WF_VISIBLE) && (w->flags & WF_ACTIVE); }

// What the run keeps across editor sessions.
struct Run {
  // Replay: the steps to run. Random: filled as they are chosen.
  std::vector<std::string> script;
  bool random = false;
  size_t events = 0;
  std::unique_ptr<Rng> rng;
  std::FILE* trace = nullptr;
  Folder* folder = nullptr;

  size_t next = 0;  // the next step to run (an index into script)
  bool finished = false;  // the steps are done, or a check failed: the editor was told to quit
  Result result;
  std::unique_ptr<MapModel> lastChecked;  // the map as the save check last saw it
};

// The headless backend of one editor session, fed one step at a time: a step is handed over only
// when the editor has taken every input event given so far, and the checks run once a step's
// events are all taken.
class Session : public platform::HeadlessPlatform {
 public:
  explicit Session(Run& run) : run_(run) { SetTicks(0); }

  bool PumpOne(bool wait) override {
    if (finishing_) {
      // On its way out the editor gets time of its own, and nothing else.
      if (++pumps_ > kStepPumps || Ticks() - finishStart_ > kQuitGraceMs) throw Stop{};
      if (ScriptDone()) AddSteps({ScriptStep::Wait(10)});
      return HeadlessPlatform::PumpOne(wait);
    }
    try {
      if (active_ && (++pumps_ > kStepPumps || Ticks() - stepStart_ > stepLimit_))
        Fail("responds", "the editor did not come back for the next step (" + std::to_string(pumps_) +
                             " pumps, " + std::to_string(Ticks() - stepStart_) + " ms)");
      if (ScriptDone()) Idle();
    } catch (const Failed&) {
      Finish();
    }
    return HeadlessPlatform::PumpOne(wait);
  }

  size_t stepsThisSession = 0;

 private:
  static bool InputWaiting() {
    const sys::Objects& s = sys::Get();
    return s.input && s.input->QueuedCount() > 0;
  }

  void Idle() {
    // Nothing is handed over while input waits, during the start-up fades, or once the editor is
    // on its way out.
    if (InputWaiting() || (!settled_ && Ticks() < kSettleMs) || sys::Get().shuttingDown || !Top()) {
      AddSteps({ScriptStep::Wait(10)});
      return;
    }
    settled_ = true;
    if (!pending_.empty()) {
      Feed();
      return;
    }
    if (!closing_ || !Close()) {
      if (active_) {
        active_ = false;
        Check();
      }
      Next();
      if (finishing_) return;
    }
    // A step that gives no input still needs its turn, or the backend would take the empty
    // script for the end and post the quit message.
    if (pending_.empty()) AddSteps({ScriptStep::Wait(0)});
    else Feed();
  }

  // Hands over the next step. Steps name frame-buffer positions; the window may show the frame at
  // another size (the screen menu's sizes), so a pointer position becomes the client position that
  // the input manager maps back onto it.
  void Feed() {
    ScriptStep step = std::move(pending_.front());
    pending_.pop_front();
    if (step.kind == ScriptStep::Deliver && step.message.type == platform::Msg::Pointer) {
      const sys::Objects& s = sys::Get();
      const int w = std::max(1, s.clientWidth), h = std::max(1, s.clientHeight);
      step.message.a = (step.message.a * w + 639) / 640;
      step.message.b = (step.message.b * h + 479) / 480;
    }
    AddSteps({std::move(step)});
  }

  [[noreturn]] void Fail(const std::string& invariant, const std::string& what) {
    Result& r = run_.result;
    r.failed = true;
    r.invariant = invariant;
    r.what = what;
    r.failedStep = run_.next ? run_.next - 1 : 0;
    throw Failed{};
  }

  // The run is over: the editor quits the usual way, from wherever it is.
  void Finish() {
    finishing_ = true;
    run_.finished = true;
    pumps_ = 0;
    finishStart_ = Ticks();
    pending_.clear();
    SetScript({});
    PostMessage({platform::Msg::Quit});
  }

  // --- choosing and carrying out steps ---

  void Next() {
    if (run_.random) {
      if (run_.script.size() >= run_.events) return Finish();
      run_.script.push_back(Choose());
      if (run_.trace) {
        std::fprintf(run_.trace, "%s\n", run_.script.back().c_str());
        std::fflush(run_.trace);
      }
    }
    if (run_.next >= run_.script.size()) return Finish();
    const std::string& line = run_.script[run_.next++];
    if (gShowSteps) {
      const Window* t = Top();
      std::fprintf(stderr, "step %zu [%s] top %s\n", run_.next - 1, line.c_str(), WindowName(t).c_str());
    }
    ++run_.result.stats.steps;
    ++stepsThisSession;
    if (gStepWatchdog) alarm(gStepWatchdog);
    if (run_.folder && run_.result.stats.steps % 2000 == 0) run_.folder->RemoveScreenshots();
    active_ = true;
    pumps_ = 0;
    stepStart_ = Ticks();
    stepLimit_ = kStepTimeMs;
    if (const Window* topWindow = Top()) {
      if (IsBox(topWindow)) ++run_.result.stats.boxes;
      std::vector<std::string>& seen = run_.result.stats.windowsSeen;
      const std::string name = WindowName(topWindow);
      if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
    }
    if (line.rfind("menu ", 0) == 0) {
      // A command of the main window's menu bar, as the window system delivers a chosen item.
      const int command = std::atoi(line.c_str() + 5);
      if (command > 0) Push(ScriptStep::Send({platform::Msg::MenuCommand, command}));
      else Skip();
      return;
    }
    if (line == "closeall") {
      ++run_.result.stats.closes;
      closing_ = true;
      closeTries_ = 0;
      if (!Close()) Skip();
      return;
    }
    play::Script parsed;
    int bad = 0;
    std::string reason;
    if (!play::ParseScript(line, parsed, bad, reason) || parsed.actions.size() != 1) {
      Skip();
      return;
    }
    CarryOut(parsed.actions[0]);
  }

  void Skip() { ++run_.result.stats.skipped; }

  static ScreenManager* Screen() {
    ScreenManager* s = TheScreenManager();
    return s && s->active ? s : nullptr;
  }
  static Window* Top() {
    ScreenManager* s = Screen();
    return s ? s->top : nullptr;
  }
  static EditManager* EditorOnTop() {
    EditManager* e = TheEditManager();
    return e && e->OnTop() ? e : nullptr;
  }

  std::string Choose() {
    Rng& rng = *run_.rng;
    Window* topWindow = Top();
    std::vector<const Widget*> widgets, buttons;
    if (topWindow)
      for (const Widget* w = topWindow->first; w; w = w->next)
        if (w->flags & WF_VISIBLE) {
          widgets.push_back(w);
          if (Usable(w) && (w->id == ID_OK || w->id == ID_CANCEL || w->id == ID_YES || w->id == ID_NO))
            buttons.push_back(w);
        }
    const bool editing = EditorOnTop() != nullptr;
    auto point = [&](int& x, int& y) {
      if (topWindow && rng.Below(2)) {
        x = std::clamp(topWindow->x + rng.Below(std::max<int>(topWindow->width, 1)), 0, 639);
        y = std::clamp(topWindow->y + rng.Below(std::max<int>(topWindow->height, 1)), 0, 479);
      } else {
        x = rng.Below(640);
        y = rng.Below(480);
      }
    };
    // Now and then a pointer step with keys held around it.
    auto held = [&]() -> std::string {
      if (rng.Below(8)) return "";
      const std::string mod = rng.Pick(kModifiers);
      return mod.empty() ? "" : mod + " ";
    };
    // A message box is mostly answered.
    if (IsBox(topWindow) && !buttons.empty() && rng.Below(10) < 6)
      return "press " + std::to_string(buttons[static_cast<size_t>(rng.Below(static_cast<int>(buttons.size())))]->id);
    for (;;) {
      const int r = rng.Below(1000);
      int x = 0, y = 0, x2 = 0, y2 = 0;
      if (r < 300) {
        if (widgets.empty()) continue;
        return "press " + std::to_string(widgets[static_cast<size_t>(rng.Below(static_cast<int>(widgets.size())))]->id);
      } else if (r < 340) {
        if (widgets.empty()) continue;
        return "rpress " + std::to_string(widgets[static_cast<size_t>(rng.Below(static_cast<int>(widgets.size())))]->id);
      } else if (r < 460) {
        point(x, y);
        return "click " + held() + std::to_string(x) + " " + std::to_string(y);
      } else if (r < 510) {
        point(x, y);
        return "rclick " + held() + std::to_string(x) + " " + std::to_string(y);
      } else if (r < 590) {
        point(x, y);
        point(x2, y2);
        if (rng.Below(2)) x2 = std::clamp(x + rng.Between(-60, 60), 0, 639), y2 = std::clamp(y + rng.Between(-60, 60), 0, 479);
        return "drag " + held() + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x2) + " " +
               std::to_string(y2);
      } else if (r < 620) {
        point(x, y);
        return "move " + std::to_string(x) + " " + std::to_string(y);
      } else if (r < 790) {
        std::string key = std::string("key ") + rng.Pick(kModifiers) + rng.Pick(kKeys);
        if (rng.Below(8) == 0) key += " " + std::to_string(rng.Between(2, 6));
        return key;
      } else if (r < 850) {
        return std::string("type \"") + rng.Pick(kTexts) + "\"";
      } else if (r < 900) {
        return "wait " + std::to_string(rng.Below(8) ? rng.Between(10, 600) : rng.Between(1000, 5000));
      } else if (r < 935) {
        if (!editing) continue;
        return std::string("load ") + rng.Pick(kLoadNames);
      } else if (r < 970) {
        if (!editing) continue;
        return std::string("save ") + rng.Pick(kSaveNames);
      } else if (r < 985) {
        return "closeall";
      } else if (r < 995) {
        std::vector<int> commands;
        for (const platform::Menu& m : menus)
          for (const platform::MenuItem& item : m.items)
            if (item.command && item.enabled) commands.push_back(item.command);
        if (commands.empty()) continue;
        return "menu " + std::to_string(commands[static_cast<size_t>(rng.Below(static_cast<int>(commands.size())))]);
      } else if (r < 998) {
        return rng.Below(2) ? std::string("hold ") + rng.Pick(kHeldKeys) : std::string("release");
      } else {
        return "wait 10";
      }
    }
  }

  void Push(ScriptStep step) { pending_.push_back(std::move(step)); }
  void ClickAt(int x, int y, bool right) { input_.ClickAt(x, y, right); }
  void Key(int scan) {
    play::Action key;
    key.kind = play::Action::Key;
    key.strokes.push_back({scan});
    input_.Expand(key);
  }

  bool PressWidget(int id, bool right) {
    const Window* topWindow = Top();
    const Widget* w = topWindow ? topWindow->FindWidget(static_cast<int16_t>(id)) : nullptr;
    if (!w || !(w->flags & WF_VISIBLE)) return false;
    ClickAt(std::clamp(w->ScreenX() + w->width / 2, 0, 639), std::clamp(w->ScreenY() + w->height / 2, 0, 479), right);
    return true;
  }

  void CarryOut(const play::Action& a) {
    if (input_.Expand(a)) return;
    switch (a.kind) {
      case play::Action::Press:
      case play::Action::RightPress:
        if (!PressWidget(a.id, a.kind == play::Action::RightPress)) Skip();
        break;
      case play::Action::Wait:
        stepLimit_ += a.ms;
        if (a.ms) Push(ScriptStep::Wait(a.ms));
        break;
      case play::Action::Load: Load(a.file); break;
      case play::Action::Save: Save(a.file); break;
      default: Skip(); break;  // answers and pictures are not the monkey's
    }
  }

  // What the editing screen's load command does once its file list chose the file.
  void Load(const std::string& file) {
    EditManager* editor = EditorOnTop();
    if (!editor) return Skip();
    ++run_.result.stats.loads;
    if (LoadMap(editor->map, file) == MapFileStatus::kOk) {
      std::memset(editor->map.fileName, 0, sizeof editor->map.fileName);
      std::strncpy(editor->map.fileName, file.c_str(), sizeof editor->map.fileName - 1);
      editor->view.pendingSave = false;
    }
    editor->view.state.originX = editor->view.state.originY = 0;
    if (Window* w = editor->GetWindow()) w->Redraw(false);
    editor->DrawRadar();
    editor->RedrawView();
    editor->PresentView();
  }

  // The save button, pressed under a new file name.
  void Save(const std::string& file) {
    EditManager* editor = EditorOnTop();
    if (!editor) return Skip();
    ++run_.result.stats.saves;
    std::memset(editor->map.fileName, 0, sizeof editor->map.fileName);
    std::strncpy(editor->map.fileName, file.c_str(), sizeof editor->map.fileName - 1);
    if (!PressWidget(ID_SAVE, false)) Skip();
  }

  // One move of closeall; false when the editing screen is back on top.
  bool Close() {
    const ScreenManager* s = Screen();
    const Window* topWindow = s ? s->top : nullptr;
    if (!topWindow || topWindow == s->bottom || EditorOnTop()) {
      closing_ = false;
      return false;
    }
    if (++closeTries_ > kMostCloseTries)
      Fail("close", "the window " + WindowName(topWindow) + " is still open after " + std::to_string(kMostCloseTries) +
                        " tries to close it (Cancel, No, OK or Yes, Escape, a click, Enter)");
    // In turn: a closing button, Escape (which also ends typing into a field), a click on the
    // window's corner (which closes a help text), Enter.
    switch (closeTries_ % 4) {
      case 1:
        for (int16_t id : {ID_CANCEL, ID_NO, ID_OK, ID_YES})
          if (Usable(topWindow->FindWidget(id))) {
            PressWidget(id, false);
            return true;
          }
        [[fallthrough]];
      case 2: Key(kEscape); break;
      case 3: ClickAt(std::clamp(topWindow->x + 2, 0, 639), std::clamp(topWindow->y + 2, 0, 479), false); break;
      default: Key(kEnter); break;
    }
    return true;
  }

  // --- the checks ---

  void Check() {
    if (EditManager* e = TheEditManager()) {
      CheckRecords(e->map);
      CheckSave(e->map);
    }
    if (ScreenManager* s = Screen()) {
      CheckWindows(*s);
      CheckFrame(*s);
    }
    if (gExtraCheck) {
      const std::vector<std::string> done(run_.script.begin(), run_.script.begin() + static_cast<long>(run_.next));
      if (std::string why = gExtraCheck(done); !why.empty()) Fail("test", why);
    }
  }

  void CheckRecords(const MapModel& map) {
    if (map.recordCount < 1 || map.recordCount > static_cast<uint32_t>(kRecordSlots))
      Fail("records", "the record count is " + std::to_string(map.recordCount));
    for (uint32_t i = 1; i < map.recordCount; ++i) {
      const size_t n = map.records[i].size();
      if (n != kTownRecordSize && n != kHeroRecordSize)
        Fail("records", "record " + std::to_string(i) + " holds " + std::to_string(n) + " bytes");
    }
    auto cells = [&](const MapGrid& grid, const char* which) {
      for (int i = 0; i < kCellCount; ++i) {
        const Cell& c = grid.cells[i];
        if (!RefersToRecord(c.primaryType)) continue;
        const size_t need = c.primaryType == 0xC7 ? kHeroRecordSize : kTownRecordSize;
        // Index 0 names no record, as a map file may have it (the raw cell window can make one).
        if (c.recordIndex == 0) continue;
        if (c.recordIndex >= map.recordCount)
          Fail("records", std::string(which) + " " + CellName(i) + " of type " + std::to_string(c.primaryType) +
                              " refers to record " + std::to_string(c.recordIndex) + " of " +
                              std::to_string(map.recordCount - 1) + " in use");
        if (map.records[c.recordIndex].size() != need)
          Fail("records", std::string(which) + " " + CellName(i) + " of type " + std::to_string(c.primaryType) +
                              " refers to record " + std::to_string(c.recordIndex) + " of " +
                              std::to_string(map.records[c.recordIndex].size()) + " bytes");
      }
    };
    cells(map.grid, "the map's");
    // Undo is there only on the editing screen; inside a command's dialogs (the random map
    // command's details, say) the snapshot may still be the old map's until the command ends.
    if (EditorOnTop()) cells(map.snapshot, "the undo snapshot's");
  }

  static bool SameModel(const MapModel& a, const MapModel& b) {
    if (a.grid != b.grid || a.snapshot != b.snapshot || a.recordCount != b.recordCount || !(a.info == b.info) ||
        a.formatFlag != b.formatFlag || a.placementCounter != b.placementCounter)
      return false;
    for (uint32_t i = 1; i < a.recordCount && i < static_cast<uint32_t>(kRecordSlots); ++i)
      if (a.records[i] != b.records[i]) return false;
    return true;
  }

  void CheckSave(const MapModel& map) {
    if (run_.lastChecked && SameModel(*run_.lastChecked, map)) return;
    run_.lastChecked = std::make_unique<MapModel>(map);
    ++run_.result.stats.roundTrips;
    auto saved = std::make_unique<MapModel>(map);
    MapProblems problems;
    PreSaveAdjust(*saved, problems);
    const std::vector<uint8_t> bytes = EncodeMapFile(*saved, BuildDerivedTables(*saved, problems));
    std::string reason;
    std::unique_ptr<DecodedMap> decoded = DecodeMapFile(bytes.data(), bytes.size(), reason);
    if (!decoded) Fail("save", "the saved map does not load: " + text::ToUtf8(reason));
    auto back = std::make_unique<MapModel>();
    back->placementCounter = saved->placementCounter;
    InstallDecodedMap(*back, *decoded);
    // The old layout has no placement serials.
    const bool serials = saved->formatFlag != 0;
    for (int i = 0; i < kCellCount; ++i)
      if (!(back->grid.cells[i] == saved->grid.cells[i]) || (serials && !(back->grid.serials[i] == saved->grid.serials[i])))
        Fail("save", "the saved map loads back with another " + CellName(i));
    if (back->recordCount != saved->recordCount)
      Fail("save", "the saved map loads back with " + std::to_string(back->recordCount - 1) + " records instead of " +
                       std::to_string(saved->recordCount - 1));
    for (uint32_t i = 1; i < saved->recordCount; ++i)
      if (back->records[i] != saved->records[i]) Fail("save", "record " + std::to_string(i) + " loads back changed");
    MapInfo expected = saved->info;
    expected.version = back->info.version;  // the writer sets the version of its layout
    if (!(back->info == expected)) Fail("save", "the map's information block loads back changed");
    if (back->formatFlag != saved->formatFlag) Fail("save", "the map's layout changes on a save and load");
    if (saved->formatFlag && back->placementCounter != saved->placementCounter)
      Fail("save", "the placement counter loads back changed");
  }

  void CheckWindows(const ScreenManager& s) {
    size_t depth = 0;
    const Window* up = nullptr;
    for (const Window* w = s.top; w; w = w->below) {
      if (w->above != up) Fail("windows", "the window " + WindowName(w) + " does not point back at the one above it");
      if (!w->IsOpen()) Fail("windows", "the window " + WindowName(w) + " is on the stack but not open");
      if (up && w->level >= up->level)
        Fail("windows", "the window " + WindowName(w) + " has level " + std::to_string(w->level) + ", not below " +
                            std::to_string(up->level) + " of the one above it");
      up = w;
      if (++depth > 64) Fail("windows", "the window stack has a loop");
    }
    if (s.bottom != up) Fail("windows", "the bottom of the window stack is not the last window");
    if (s.focus && !s.InStack(s.focus)) Fail("windows", "the focus is on a window that is not on the stack");
    if (!depth) return;
    if (!(s.bottom->flags & WIN_BASE)) Fail("windows", "the bottom window " + WindowName(s.bottom) + " is no base window");
    run_.result.stats.deepestStack = std::max(run_.result.stats.deepestStack, depth);
    // Dialogs, message boxes, the file requester and the object picker each add one; more than
    // a handful means windows are left behind (whether each can be closed is what closeall tries).
    if (depth > kMostWindows)
      Fail("windows", std::to_string(depth) + " windows are on the stack (top " + WindowName(s.top) + ")");
  }

  // Two places of the object panel where the frame buffer may hold what the screen does not
  // show, both by the panel's geometry: its page title (500, 312, 104 x 16) and previous-page arrow
  // (485, 313, 16 x 16) share a column, which a redraw of the editing screen's widgets gives to the
  // arrow without showing it; and the preview of an object four cells tall, at (512, 273), reaches
  // two rows above its box (509, 227, 86 x 70), which are neither shown nor cleared.
  static bool Shared(int x, int y) {
    return (x == 500 && y >= 313 && y < 329) || (y >= 225 && y < 227 && x >= 509 && x < 595);
  }

  void CheckFrame(const ScreenManager& s) {
    const Bitmap* fb = s.frameBuffer;
    if (!fb || fb != gFrameBuffer) Fail("frame", "the screen manager's frame buffer is not the program's");
    if (fb->width != 640 || fb->height != 480 || !fb->pixels)
      Fail("frame", "the frame buffer is " + std::to_string(fb->width) + " x " + std::to_string(fb->height));
    if (std::memcmp(frame.data(), fb->pixels, frame.size()) == 0) return;
    int x0 = 640, y0 = 480, x1 = -1, y1 = -1;
    size_t count = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (frame[static_cast<size_t>(y * 640 + x)] != fb->pixels[y * 640 + x] && !Shared(x, y)) {
          ++count;
          if (gShowSteps && count < 40) std::fprintf(stderr, "  differs (%d, %d): shown %d, frame buffer %d\n", x, y, frame[static_cast<size_t>(y * 640 + x)], fb->pixels[y * 640 + x]);
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (!count) return;
    Fail("frame", std::to_string(count) + " pixels of the frame buffer in (" + std::to_string(x0) + ", " +
                      std::to_string(y0) + ")-(" + std::to_string(x1) + ", " + std::to_string(y1) +
                      ") were never shown (top window " + WindowName(s.top) + ")");
  }

  Run& run_;
  bool settled_ = false;
  bool active_ = false;  // a step was handed over and not yet checked
  bool closing_ = false;
  int closeTries_ = 0;
  bool finishing_ = false;
  uint32_t finishStart_ = 0;
  uint64_t pumps_ = 0;
  uint32_t stepStart_ = 0;
  uint64_t stepLimit_ = kStepTimeMs;
  std::deque<ScriptStep> pending_;
  play::InputSteps input_{[this](ScriptStep step) { Push(std::move(step)); }};
};

// What a session of the editor leaves in the process for the next one, which a real start of the
// program would begin without.
void ForgetLastSession() {
  overlay::Palette() = overlay::PaletteState{};
  terrain::RememberedTerrain() = 0;
  dialogs::ResetRandomParams();
  display::Reset();
}

void Execute(Run& run) {
  Folder folder;
  run.folder = &folder;
  platform::Platform* previous = platform::Installed() ? &platform::Get() : nullptr;
  SetMessageResponder({});
  size_t idleSessions = 0;
  while (!run.result.failed) {
    harness::ResetProcessState();
    ForgetLastSession();
    Session session(run);
    platform::Install(&session);
    ++run.result.stats.sessions;
    run.lastChecked.reset();
    bool exited = false, stopped = false;
    try {
      // Every second start with /D1, which lets the cell tool open its raw cell window.
      RunEditor(run.result.stats.sessions % 2 ? "" : "/D1");
    } catch (const platform::ProcessExit&) {
      exited = true;
    } catch (const Stop&) {
      stopped = true;
    } catch (const platform::HeadlessStalled&) {
      stopped = true;
    }
    if (stopped && !run.result.failed) {
      run.result.failed = true;
      run.result.invariant = "responds";
      run.result.what = "the editor did not leave after the quit message";
    }
    // A run that was cut off never reached the exit path: its objects go while the backend they
    // talk to still exists.
    if (!exited) sys::Reset();
    harness::ResetProcessState();
    platform::Install(previous);
    if (stopped || run.finished || run.result.failed) break;
    if (!exited) {
      run.result.failed = true;
      run.result.invariant = "start";
      run.result.what = "the editor did not start";
      break;
    }
    // The editor quit: it starts again for the rest, unless it keeps quitting on its own.
    idleSessions = session.stepsThisSession ? 0 : idleSessions + 1;
    if (idleSessions > 3) {
      run.result.failed = true;
      run.result.invariant = "start";
      run.result.what = "the editor quits before any step";
      break;
    }
  }
  run.folder = nullptr;
  run.result.script = run.script;
}

constexpr const char* kInvariants[] = {"records", "save", "windows", "frame", "close", "responds", "test", "start"};

}  // namespace

void SetExtraCheck(std::string (*check)(const std::vector<std::string>&)) { gExtraCheck = check; }
void SetStepWatchdog(unsigned seconds) { gStepWatchdog = seconds; }

namespace {

Result RunRandomHere(uint64_t seed, size_t events, const std::string& trace) {
  Run run;
  run.random = true;
  run.events = events;
  run.rng = std::make_unique<Rng>(seed);
  run.script.reserve(std::min<size_t>(events, 1 << 20));
  if (!trace.empty()) run.trace = std::fopen(trace.c_str(), "w");
  Execute(run);
  if (run.trace) std::fclose(run.trace);
  return std::move(run.result);
}

Result ReplayHere(const std::vector<std::string>& script) {
  Run run;
  run.script = script;
  Execute(run);
  return std::move(run.result);
}

// A session leaves state in the process that the next start of the program would not have (the
// message pump's last wait, the display layer, the main window's timings), so every run gets a
// process of its own, forked from one that never ran the editor, and hands its result back in a
// file. A run whose process dies is a "crash" (or a "hang" after SIGALRM).
Result Isolated(const std::function<Result()>& body) {
  const fs::path file = fs::temp_directory_path() / ("rededit-monkey-result-" + std::to_string(getpid()));
  TheStartMaps();  // made once, before the processes part
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    const Result r = body();
    std::ofstream out(file);
    std::string what = r.what;
    std::replace(what.begin(), what.end(), '\n', ' ');
    const Stats& st = r.stats;
    out << r.failed << "\n" << r.invariant << "\n" << what << "\n" << r.failedStep << "\n"
        << st.steps << " " << st.skipped << " " << st.sessions << " " << st.boxes << " " << st.saves << " "
        << st.loads << " " << st.closes << " " << st.roundTrips << " " << st.deepestStack << "\n"
        << st.windowsSeen.size() << "\n";
    for (const std::string& w : st.windowsSeen) out << w << "\n";
    out << r.script.size() << "\n";
    for (const std::string& line : r.script) out << line << "\n";
    out.close();
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Result r;
  std::ifstream in(file);
  std::string line;
  auto next = [&] { return static_cast<bool>(std::getline(in, line)); };
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !next()) {
    r.failed = true;
    r.invariant = pid > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? "hang" : "crash";
    r.what = "the run's process ended without a result";
    fs::remove(file);
    return r;
  }
  r.failed = line == "1";
  next(), r.invariant = line;
  next(), r.what = line;
  next(), r.failedStep = std::stoull(line);
  Stats& st = r.stats;
  next();
  std::istringstream counts(line);
  counts >> st.steps >> st.skipped >> st.sessions >> st.boxes >> st.saves >> st.loads >> st.closes >> st.roundTrips >>
      st.deepestStack;
  next();
  for (size_t n = std::stoull(line); n-- && next();) st.windowsSeen.push_back(line);
  next();
  for (size_t n = std::stoull(line); n-- && next();) r.script.push_back(line);
  fs::remove(file);
  return r;
}

}  // namespace

Result RunRandom(uint64_t seed, size_t events, const std::string& trace) {
  return Isolated([&] { return RunRandomHere(seed, events, trace); });
}

Result Replay(const std::vector<std::string>& script) {
  return Isolated([&] { return ReplayHere(script); });
}

std::string ReplayInChild(const std::vector<std::string>& script) {
  TheStartMaps();
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) return "crash";
  if (pid == 0) {
    SetStepWatchdog(300);
    const Result r = ReplayHere(script);
    int code = 0;
    if (r.failed)
      for (size_t i = 0; i < std::size(kInvariants); ++i)
        if (r.invariant == kInvariants[i]) code = 10 + static_cast<int>(i);
    _exit(code);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? "hang" : "crash";
  const int code = WEXITSTATUS(status);
  if (code == 0) return "";
  if (code >= 10 && code < 10 + static_cast<int>(std::size(kInvariants))) return kInvariants[code - 10];
  return "crash";
}

std::vector<std::string> Shrink(std::vector<std::string> script, const std::string& invariant, size_t failedStep,
                                size_t budget) {
  if (failedStep + 1 < script.size()) script.resize(failedStep + 1);
  size_t used = 0;
  auto fails = [&](const std::vector<std::string>& s) {
    ++used;
    return ReplayInChild(s) == invariant;
  };
  // Most failures need only the last steps before them: the shortest failing tail of 1, 2, 4, ...
  for (size_t k = 1; k < script.size() && used < budget; k *= 2) {
    std::vector<std::string> tail(script.end() - static_cast<long>(k), script.end());
    if (fails(tail)) {
      script = std::move(tail);
      break;
    }
  }
  // Then halves, quarters, ... down to single steps, left out while the rest still fails.
  for (size_t chunk = std::max<size_t>(script.size() / 2, 1); used < budget;) {
    bool removed = false;
    for (size_t start = 0; start < script.size() && script.size() > 1 && used < budget;) {
      std::vector<std::string> candidate;
      candidate.reserve(script.size());
      candidate.insert(candidate.end(), script.begin(), script.begin() + static_cast<long>(start));
      if (start + chunk < script.size())
        candidate.insert(candidate.end(), script.begin() + static_cast<long>(start + chunk), script.end());
      if (!candidate.empty() && fails(candidate)) {
        script = std::move(candidate);
        removed = true;
      } else {
        start += chunk;
      }
    }
    if (chunk == 1 && !removed) break;
    if (!removed) chunk = std::max<size_t>(chunk / 2, 1);
  }
  return script;
}

std::string FormatScript(const std::vector<std::string>& script, const std::string& header) {
  std::string out;
  std::istringstream lines(header);
  for (std::string line; std::getline(lines, line);) out += "# " + line + "\n";
  for (const std::string& s : script) out += s + "\n";
  return out;
}

std::vector<std::string> ReadScript(const std::string& textIn) {
  std::vector<std::string> out;
  std::istringstream lines(textIn);
  for (std::string line; std::getline(lines, line);) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    const size_t end = line.find_last_not_of(" \t\r");
    out.push_back(line.substr(start, end - start + 1));
  }
  return out;
}

}  // namespace monkey
