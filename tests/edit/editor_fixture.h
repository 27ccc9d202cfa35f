// The whole editor on the headless backend with the real archive, in a temporary working folder
// (DATA/ points at the build's archive, MAPS/ starts empty, settings go to the folder too). Message
// boxes are answered by a responder that records them; no tool can be made, unless a test asks for
// the recording fake.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/message_box.h"
#include "base/system.h"
#include "base/ui/widget.h"
#include "base/ui/window.h"
#include "editor/edit/edit_manager.h"
#include "editor/edit/tools.h"
#include "support/headless_harness.h"

namespace edittest {

using platform::ScriptStep;

// A tool that records every event the main loop offers it (empty events left out).
struct ToolLog {
  std::vector<int> made;  // tool numbers, in the order they were made
  std::vector<Event> seen;
  bool SawType(int16_t type) const {
    for (const Event& e : seen)
      if (e.type == type) return true;
    return false;
  }
  bool SawWidget(int16_t kind, int16_t id) const {
    for (const Event& e : seen)
      if (e.type == EV_WIDGET && e.code == kind && e.param == id) return true;
    return false;
  }
};

class FakeTool : public Manager {
 public:
  explicit FakeTool(ToolLog& log) : log_(log) {}
  int16_t Open(int16_t o) override {
    MarkOpen(KIND_EDITOR, o, "fakeTool");
    return 0;
  }
  void Close() override { active = 0; }
  int16_t Main(Event& e) override {
    if (e.type != EV_NONE) log_.seen.push_back(e);
    return 0;
  }

 private:
  ToolLog& log_;
};

struct Box {
  std::string text;
  int type;
};

class EditorTest : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    namespace fs = std::filesystem;
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "rededit-edit-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    fs::create_directory(dir / "DATA");
    fs::create_symlink(fs::path(REDEDIT_TEST_ARCHIVE), dir / "DATA" / "valdor.agg");
    fs::create_directory(dir / "MAPS");
    fs::current_path(dir);
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = old;
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    // No tool unless a test asks for the recording one: the tests stay about the editing screen
    // whatever tools the program has.
    edit::SetToolFactory([](int, EditManager&) -> std::unique_ptr<Manager> { return nullptr; });
    SetMessageResponder([this](const char* text, int type) {
      boxes.push_back({text, type});
      if (type != MSG_QUESTION && type != MSG_YES_NO_CANCEL) return static_cast<int>(ID_OK);
      // Unanswered, a question is answered No, the question whether to save Cancel.
      if (answers.empty()) return static_cast<int>(type == MSG_QUESTION ? ID_NO : ID_CANCEL);
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  void TearDown() override {
    SetMessageResponder({});
    edit::SetToolFactory({});
    HeadlessTest::TearDown();
    std::filesystem::current_path(previous_);
    if (oldConfig_.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void UseFakeTools() {
    edit::SetToolFactory([this](int t, EditManager&) -> std::unique_ptr<Manager> {
      log.made.push_back(t);
      return std::make_unique<FakeTool>(log);
    });
  }

  // Runs the editor through the script; it ends when the script is used up. The script starts
  // once the screen has faded in: input given during the fade would be dropped when the main loop
  // empties the queue as it starts.
  void Run(platform::Script script) {
    script.insert(script.begin(), ScriptStep::Wait(1000));
    bool reached = false;
    script.push_back(ScriptStep::Run([&] { reached = true; }));
    EXPECT_EQ(harness::RunEditorWith(backend, std::move(script)), 0);
    EXPECT_TRUE(reached) << "the editor ended before the script did";
  }

  static EditManager& Editor() { return *TheEditManager(); }
  static Widget* FindWidget(int16_t id) { return Editor().GetWindow()->FindWidget(id); }

  // Script pieces (client and frame coordinates are the same at 640 x 480).
  static ScriptStep Move(int x, int y) { return ScriptStep::Pointer(x, y, platform::PTR_MOVE); }
  static void Click(platform::Script& s, int x, int y) {
    s.push_back(Move(x, y));
    s.push_back(ScriptStep::Pointer(x, y, platform::PTR_LEFT_DOWN));
    s.push_back(ScriptStep::Pointer(x, y, platform::PTR_LEFT_UP));
  }
  static void RightClick(platform::Script& s, int x, int y) {
    s.push_back(Move(x, y));
    s.push_back(ScriptStep::Pointer(x, y, platform::PTR_RIGHT_DOWN));
    s.push_back(ScriptStep::Pointer(x, y, platform::PTR_RIGHT_UP));
  }
  static void Key(platform::Script& s, int scan) {
    s.push_back(ScriptStep::Key(scan, true));
    s.push_back(ScriptStep::Key(scan, false));
  }
  static void Check(platform::Script& s, std::function<void()> f) { s.push_back(ScriptStep::Run(std::move(f))); }

  // Centres of the editing screen's buttons.
  static constexpr int kUndo[2] = {520, 356}, kZoom[2] = {600, 356}, kNew[2] = {600, 391},
                       kLoad[2] = {520, 426}, kSave[2] = {600, 426}, kQuit[2] = {600, 461};
  static int ToolX(int t) { return 498 + 36 * t; }
  static constexpr int kToolY = 179;

  std::filesystem::path dir;
  std::vector<Box> boxes;
  std::deque<int> answers;
  ToolLog log;

 private:
  std::filesystem::path previous_;
  std::string oldConfig_;
};

}  // namespace edittest
