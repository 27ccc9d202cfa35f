#include "play_runner.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>

#include "base/input/input_manager.h"
#include "base/message_box.h"
#include "base/res/bitmap.h"
#include "base/res/palette.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widget.h"
#include "base/ui/window.h"
#include "command.h"
#include "core/language.h"
#include "core/text.h"
#include "editor/edit/edit_manager.h"
#include "editor/edit/edit_texts.h"
#include "editor/map_io.h"
#include "editor/startup.h"
#include "platform/headless/headless.h"
#include "play_input.h"
#include "render_png.h"

namespace play {

namespace {

using platform::ScriptStep;

// The start-up fades take their time; input given before the main loop runs would be thrown away
// when it empties the queue as it starts.
constexpr uint32_t kSettleMs = 1000;
// However a script is written, the editor gets this much virtual time for itself, plus a share for
// each step; a run past it is a loop that would never end.
constexpr uint64_t kSpareMs = 5u * 60u * 1000u;
constexpr uint64_t kSpareMsPerStep = 5000;
constexpr uint64_t kMostPumps = 50'000'000;
// How long an overrun run gets to leave by the quit message before it is cut off.
constexpr uint64_t kQuitGraceMs = 60'000;
constexpr int kSaveButton = 108;

// Thrown out of the message pump when the run overran; caught by RunScript.
struct Overrun {};

std::string Shown(const std::string& cp1251) {
  std::string out;
  for (char c : text::ToUtf8(cp1251)) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

bool AnswerFits(int type, int id) {
  switch (type) {
    case MSG_INFO:
    case MSG_INFO2: return id == ID_OK;
    case MSG_QUESTION: return id == ID_YES || id == ID_NO;
    case MSG_CONFIRM: return id == ID_OK || id == ID_CANCEL;
    case MSG_NOTICE: return id == ID_CANCEL;
    case MSG_YES_NO_CANCEL: return id == ID_YES || id == ID_NO || id == ID_CANCEL;
    default: return true;  // a help text closes on anything
  }
}

int DefaultAnswer(int type) {
  switch (type) {
    case MSG_QUESTION: return ID_YES;
    case MSG_NOTICE: return ID_CANCEL;
    // The question about unsaved changes: going on without saving, as a script written before
    // that question came always did.
    case MSG_YES_NO_CANCEL: return ID_NO;
    default: return ID_OK;
  }
}

const char* AnswerName(int id) {
  switch (id) {
    case ID_YES: return "yes";
    case ID_NO: return "no";
    case ID_OK: return "ok";
    default: return "cancel";
  }
}

// The headless backend, fed from the script one step at a time: a step is handed over only when
// the editor has taken every input event given so far, so a step that opens a dialog is followed
// by steps that find the dialog there.
class PlayPlatform : public platform::HeadlessPlatform {
 public:
  PlayPlatform(const Script& script, uint32_t clockStart) : script_(script), start_(clockStart) {
    // Nothing looks at the display: a shot is taken from the frame buffer itself.
    keepFrame = false;
    budgetMs_ = kSettleMs + script.totalWaitMs + kSpareMs + kSpareMsPerStep * script.actions.size();
    SetTicks(clockStart);
  }

  bool PumpOne(bool wait) override {
    ++pumps_;
    if (!overran_ && (Elapsed() > budgetMs_ || pumps_ > kMostPumps)) {
      // Past its time the run leaves through the quit message, so everything is given back as on
      // any way out; a program that does not even take that is cut off.
      overran_ = true;
      pending_.clear();
      next_ = script_.actions.size();
      SetScript({});
      PostMessage({platform::Msg::Quit});
    } else if (overran_ && (Elapsed() > budgetMs_ + kQuitGraceMs || pumps_ > 2 * kMostPumps)) {
      throw Overrun{};
    }
    if (ScriptDone() && !overran_) Feed();
    return HeadlessPlatform::PumpOne(wait);
  }

  // Boxes of the window system: the editor shows one only on its way out with an error.
  void ShowMessageBox(const std::string& text, const std::string& caption, platform::BoxIcon icon) override {
    HeadlessPlatform::ShowMessageBox(text, caption, icon);
    Print(text);
    if (!fatal) fatal = true, fatalText = text;
  }

  // The editor's own message boxes, answered from the script.
  int Answer(const char* text, int type) {
    Print(text);
    shown_.emplace_back(text);
    const int fallback = DefaultAnswer(type);
    if (answers_.empty()) return fallback;
    const auto [id, line] = answers_.front();
    answers_.pop_front();
    if (!AnswerFits(type, id)) {
      Fail(EXIT_STOPPED, line, std::string("answer ") + AnswerName(id) + " does not fit the box \"" +
                                   Shown(text) + "\"");
      return fallback;
    }
    return id;
  }

  // The first step that failed: the exit code and a UTF-8 message with its line.
  int failureExit = 0;
  std::string failure;
  // The text of the first box of the window system (code page 1251), shown only on the way out
  // with an error; empty when there was none.
  bool fatal = false;
  std::string fatalText;

  bool Overran() const { return overran_; }
  // Whether lines were left that never started (a quit that cuts its own line short, the last
  // key release of a final Escape, say, leaves nothing unrun).
  bool Unfinished() const { return next_ < script_.actions.size(); }
  // The line of the first answer no box took, or 0.
  int UnusedAnswerLine() const { return answers_.empty() ? 0 : answers_.front().second; }
  int CurrentLine() const { return line_; }

 private:
  void Print(const std::string& text) {
    std::printf("box: %s\n", Shown(text).c_str());
    std::fflush(stdout);
  }

  uint64_t Elapsed() { return Ticks() - start_; }

  static bool InputWaiting() {
    const sys::Objects& s = sys::Get();
    return s.input && s.input->QueuedCount() > 0;
  }

  void Feed() {
    if (InputWaiting() || (!settled_ && Elapsed() < kSettleMs)) {
      AddSteps({ScriptStep::Wait(10)});
      return;
    }
    settled_ = true;
    while (pending_.empty() && next_ < script_.actions.size() && !failureExit) Expand(script_.actions[next_++]);
    if (pending_.empty()) return;  // the script is over: the backend posts the quit message
    AddSteps({std::move(pending_.front())});
    pending_.pop_front();
  }

  void Fail(int exitCode, int line, const std::string& why) {
    if (failureExit) return;
    failureExit = exitCode;
    failure = "line " + std::to_string(line) + ": " + why;
    // Nothing more is fed; the backend posts the quit message and the editor leaves the usual way.
    pending_.clear();
    next_ = script_.actions.size();
    SetScript({});
  }

  void Push(ScriptStep step) { pending_.push_back(std::move(step)); }
  void ClickAt(int x, int y, bool right) { input_.ClickAt(x, y, right); }

  // The centre of widget `id` of the top window, clamped to the screen. A hidden widget is pressed
  // as the editor's own widgets take clicks: a mark that is not shown still reports them.
  bool WidgetCentre(int id, int line, int& x, int& y) {
    const ScreenManager* screen = TheScreenManager();
    const Window* topWindow = screen ? screen->top : nullptr;
    const Widget* w = topWindow ? topWindow->FindWidget(static_cast<int16_t>(id)) : nullptr;
    if (!w || !(w->flags & WF_ACTIVE)) {
      std::string where = "the top window";
      if (topWindow && topWindow->name[0]) where += " \"" + text::ToUtf8(topWindow->name) + "\"";
      Fail(EXIT_STOPPED, line,
           where + (w ? " has widget " + std::to_string(id) + ", but it takes no clicks" : " has no widget " + std::to_string(id)));
      return false;
    }
    x = std::clamp(w->ScreenX() + w->width / 2, 0, 639);
    y = std::clamp(w->ScreenY() + w->height / 2, 0, 479);
    return true;
  }

  EditManager* EditingScreen(int line, const char* what) {
    EditManager* editor = TheEditManager();
    if (editor && editor->OnTop()) return editor;
    Fail(EXIT_STOPPED, line, std::string(what) + " needs the editing screen, and a dialog is open");
    return nullptr;
  }

  void Shot(const Action& a) {
    const ScreenManager* screen = TheScreenManager();
    const Bitmap* shown = screen ? screen->frameBuffer : nullptr;
    const Palette* working = WorkingPalette();
    if (!shown || !shown->pixels || !working) {
      Fail(EXIT_STOPPED, a.line, "there is no screen to take a picture of");
      return;
    }
    IndexPicture picture;
    picture.width = shown->width;
    picture.height = shown->height;
    picture.pixels.assign(shown->pixels, shown->pixels + static_cast<size_t>(shown->width) * shown->height);
    std::array<uint8_t, 768> colours{};
    std::copy(working->data, working->data + 768, colours.begin());
    std::string why;
    if (!WritePalettePng(a.file, picture, colours, why)) Fail(EXIT_UNWRITABLE, a.line, "cannot write " + a.file + ": " + why);
  }

  // What the editing screen's load command does once its file list chose the file.
  void Load(const Action& a) {
    EditManager* editor = EditingScreen(a.line, "load");
    if (!editor) return;
    const MapFileStatus result = editor->LoadFile(a.file);
    if (result == MapFileStatus::kFileError) Fail(EXIT_UNREADABLE, a.line, "cannot open MAPS/" + a.file);
    else if (result != MapFileStatus::kOk) Fail(EXIT_UNREADABLE, a.line, "MAPS/" + a.file + " cannot be read");
  }

  // The save button of the editing screen, pressed under the map's new file name; the saved
  // message tells that the file was written.
  void Save(const Action& a) {
    EditManager* editor = EditingScreen(a.line, "save");
    int x = 0, y = 0;
    if (!editor || !WidgetCentre(kSaveButton, a.line, x, y)) return;
    if (!a.file.empty()) {
      std::memset(editor->map.fileName, 0, sizeof editor->map.fileName);
      std::strncpy(editor->map.fileName, a.file.c_str(), sizeof editor->map.fileName - 1);
    }
    const std::string name = editor->map.fileName;
    const size_t mark = shown_.size();
    ClickAt(x, y, false);
    Push(ScriptStep::Run([this, mark, name, line = a.line] {
      EditManager* e = TheEditManager();
      // The box as it was shown, in the interface's language.
      const std::string saved = e ? lang::Tr(lang::Format(160, edit::SavedFormat(), MapName(e->map.info))) : "";
      for (size_t i = mark; i < shown_.size(); ++i)
        if (shown_[i] == saved) return;
      Fail(EXIT_UNWRITABLE, line, "the map could not be saved as MAPS/" + name);
    }));
  }

  void Expand(const Action& a) {
    line_ = a.line;
    if (input_.Expand(a)) return;
    switch (a.kind) {
      case Action::Press:
      case Action::RightPress: {
        int x = 0, y = 0;
        if (WidgetCentre(a.id, a.line, x, y)) ClickAt(x, y, a.kind == Action::RightPress);
        break;
      }
      case Action::Wait:
        if (a.ms) Push(ScriptStep::Wait(a.ms));
        break;
      case Action::Answer: answers_.emplace_back(a.id, a.line); break;
      case Action::Shot: Shot(a); break;
      case Action::Load: Load(a); break;
      case Action::Save: Save(a); break;
      default: break;  // the input steps, handed on above
    }
  }

  const Script& script_;
  const uint32_t start_;
  bool overran_ = false;
  uint64_t budgetMs_ = 0;
  uint64_t pumps_ = 0;
  bool settled_ = false;
  size_t next_ = 0;
  int line_ = 0;
  InputSteps input_{[this](ScriptStep step) { Push(std::move(step)); }};
  std::deque<ScriptStep> pending_;
  std::deque<std::pair<int, int>> answers_;  // button id, script line
  std::vector<std::string> shown_;           // texts of the editor's boxes, code page 1251
};

}  // namespace

int RunScript(const Script& script, const RunOptions& options) {
  platform::Platform& previous = platform::Get();
  PlayPlatform backend(script, options.clockStart);
  platform::Install(&backend);
  SetMessageResponder([&backend](const char* text, int type) { return backend.Answer(text, type); });

  ServiceFactories services = DefaultServices();
  const std::string archive = options.archive;
  services.resource = [archive]() -> Manager* {
    ResMgr* r = new (std::nothrow) ResMgr();
    if (r) r->archivePath = archive;
    return r;
  };

  bool ended = false, stalled = false;
  try {
    RunEditor(options.commandLine.c_str(), services);
  } catch (const platform::ProcessExit&) {
    ended = true;
  } catch (const platform::HeadlessStalled&) {
    stalled = true;
  } catch (const Overrun&) {
    stalled = true;
  }
  // A run that was cut off never reached the exit path: its objects go while the backend they
  // talk to still exists.
  if (stalled) sys::Reset();
  SetMessageResponder({});
  platform::Install(&previous);

  int code = EXIT_DONE;
  if (backend.failureExit) {
    std::fprintf(stderr, "redmap play: %s\n", backend.failure.c_str());
    code = backend.failureExit;
  } else if (stalled || backend.Overran()) {
    const std::string where =
        backend.CurrentLine() ? "line " + std::to_string(backend.CurrentLine()) : std::string("before the first step");
    std::fprintf(stderr,
                 "redmap play: %s: the editor did not come back in time (a loop that does not end, "
                 "or a dialog waiting for input the script does not give)\n",
                 where.c_str());
    code = EXIT_STOPPED;
  } else if (backend.fatal) {
    std::fprintf(stderr, "redmap play: the editor stopped with an error: %s\n", Shown(backend.fatalText).c_str());
    code = EXIT_STOPPED;
  } else if (!ended) {
    std::fprintf(stderr, "redmap play: the editor did not start\n");
    code = EXIT_STOPPED;
  } else if (backend.Unfinished()) {
    std::fprintf(stderr, "redmap play: the editor quit at line %d; the lines after it were not run\n",
                 backend.CurrentLine());
  } else if (const int line = backend.UnusedAnswerLine()) {
    std::fprintf(stderr, "redmap play: line %d: no message box came to take the answer\n", line);
  }
  return code;
}

}  // namespace play
