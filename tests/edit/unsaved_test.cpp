// Unsaved changes: the question before every way a changed map is left, the answers Yes (save,
// then go on), No (go on) and Cancel (stay), no question for an unchanged map, and the caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "base/input/input_manager.h"
#include "base/ui/screen_manager.h"
#include "core/text.h"
#include "editor/edit/edit_texts.h"
#include "editor/main_window.h"
#include "editor_fixture.h"
#include "editor/dialogs/random_map_params.h"
#include "model/map_folder.h"
#include "model/randmap/generator.h"

namespace {

using namespace edittest;
using platform::Msg;

enum class Way { kEscape, kQuitButton, kCloseBox, kMenuExit, kLoad, kNewMap, kRandomMap, kMenuLoad, kMenuNewMap };

const char* WayName(Way w) {
  switch (w) {
    case Way::kEscape: return "Escape";
    case Way::kQuitButton: return "quit button";
    case Way::kCloseBox: return "close box";
    case Way::kMenuExit: return "menu exit";
    case Way::kLoad: return "load";
    case Way::kNewMap: return "new map";
    case Way::kMenuLoad: return "menu load";
    case Way::kMenuNewMap: return "menu new map";
    default: return "random map";
  }
}

bool Quits(Way w) { return w == Way::kEscape || w == Way::kQuitButton || w == Way::kCloseBox || w == Way::kMenuExit; }

class UnsavedTest : public EditorTest {
 protected:
  // A click at the centre of widget `id` of the top window, found when the step runs; with
  // `dialogOnly`, only when a dialog lies over the editing screen.
  void PressTop(platform::Script& s, int16_t id, bool dialogOnly = false) {
    Check(s, [this, id, dialogOnly] {
      Window* top = TheScreenManager()->top;
      if (dialogOnly && top == Editor().GetWindow()) return;
      Widget* w = top ? top->FindWidget(id) : nullptr;
      ASSERT_NE(w, nullptr) << "no widget " << id;
      const int x = w->ScreenX() + w->width / 2, y = w->ScreenY() + w->height / 2;
      for (platform::PointerAction a : {platform::PTR_MOVE, platform::PTR_LEFT_DOWN, platform::PTR_LEFT_UP})
        backend.PostMessage({Msg::Pointer, x, y, a, 0});
    });
    s.push_back(ScriptStep::Wait(50));
  }
  // An edit as the tools make them: a click on the map view changes the map, and the editor
  // notes it once idle.
  static void Paint(platform::Script& s, uint8_t ground = 30) {
    Check(s, [ground] { Editor().map.CellAt(1, 1).ground = ground; });
    Click(s, 100, 100);
    s.push_back(ScriptStep::Wait(20));
    Check(s, [] { ASSERT_TRUE(Editor().map.changed); });
  }
  void Leave(platform::Script& s, Way w) {
    switch (w) {
      case Way::kEscape: Key(s, 1); break;
      case Way::kQuitButton: Click(s, kQuit[0], kQuit[1]); break;
      case Way::kCloseBox: s.push_back(ScriptStep::Send({Msg::Close})); break;
      case Way::kMenuExit: s.push_back(ScriptStep::Send({Msg::MenuCommand, CMD_EXIT})); break;
      case Way::kLoad: Click(s, kLoad[0], kLoad[1]); break;
      case Way::kNewMap: Click(s, kNew[0], kNew[1]); break;
      case Way::kRandomMap: PressTop(s, ID_RANDOM_MAP); break;
      case Way::kMenuLoad: s.push_back(ScriptStep::Send({Msg::MenuCommand, CMD_LOAD_MAP})); break;
      case Way::kMenuNewMap: s.push_back(ScriptStep::Send({Msg::MenuCommand, CMD_NEW_MAP})); break;
    }
    s.push_back(ScriptStep::Wait(20));
  }
  // After leaving: whether the way went on (the requester or the settings dialog open, the map
  // cleared); a dialog that opened is cancelled.
  void Observe(platform::Script& s, Way w, bool& wentOn) {
    if (w == Way::kLoad || w == Way::kMenuLoad || w == Way::kRandomMap) {
      Check(s, [&wentOn] { wentOn = TheScreenManager()->top != Editor().GetWindow(); });
      PressTop(s, ID_CANCEL, true);
      Check(s, [] { ASSERT_EQ(TheScreenManager()->top, Editor().GetWindow()) << TheScreenManager()->top->name; });
    } else if (w == Way::kNewMap || w == Way::kMenuNewMap) {
      Check(s, [&wentOn] { wentOn = Editor().map.CellAt(1, 1).ground != 30; });
    }
  }
  // Runs the script; true when the editor was still running at its end (the shutdown of a quit
  // lets the remaining steps run too).
  bool RunToEnd(platform::Script s) {
    sys::Get().shuttingDown = false;  // left over from an earlier run that quit
    s.insert(s.begin(), ScriptStep::Wait(1000));
    bool reached = false;
    s.push_back(ScriptStep::Run([&] { reached = !sys::Get().shuttingDown && !sys::Get().inFatalExit; }));
    EXPECT_EQ(harness::RunEditorWith(backend, std::move(s)), 0);
    return reached;
  }
  bool Saved() const { return std::filesystem::exists(MapFilePath(fileName)); }
  std::string fileName;
  platform::Script s_;
};

constexpr Way kWays[] = {Way::kEscape,    Way::kQuitButton, Way::kCloseBox, Way::kMenuExit,  Way::kLoad,
                         Way::kNewMap,    Way::kRandomMap,  Way::kMenuLoad, Way::kMenuNewMap};

TEST_F(UnsavedTest, AChangedMapIsAskedAboutOnEveryWayOut) {
  const struct {
    int answer;
    bool goesOn, saves;
  } answersTable[] = {{ID_YES, true, true}, {ID_NO, true, false}, {ID_CANCEL, false, false}};
  for (Way w : kWays) {
    for (const auto& a : answersTable) {
      SCOPED_TRACE(std::string(WayName(w)) + " answered " + std::to_string(a.answer));
      boxes.clear();
      answers = {a.answer};
      std::filesystem::remove_all(dir / "MAPS");
      std::filesystem::create_directory(dir / "MAPS");
      bool wentOn = false;
      platform::Script s;
      Check(s, [this] { fileName = Editor().map.fileName; });
      Paint(s);
      Leave(s, w);
      Observe(s, w, wentOn);
      const bool running = RunToEnd(std::move(s));
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes[0].text, edit::UnsavedQuestion());
      EXPECT_EQ(boxes[0].type, MSG_YES_NO_CANCEL);
      // One question: the described one does not follow.
      for (size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_NE(boxes[i].text, edit::QuitQuestion());
        EXPECT_NE(boxes[i].text, edit::NewMapQuestion());
      }
      EXPECT_EQ(Saved(), a.saves);
      if (Quits(w)) EXPECT_EQ(running, !a.goesOn);
      else EXPECT_EQ(wentOn, a.goesOn);
    }
  }
}

TEST_F(UnsavedTest, AnUnchangedMapGoesStraightToTheDescribedQuestionOrAction) {
  const char* const closeQuestion = "Вы хотите выйти из игры?"_cp;
  for (Way w : kWays) {
    SCOPED_TRACE(WayName(w));
    boxes.clear();
    answers = {ID_NO};
    bool wentOn = false;
    platform::Script s;
    Check(s, [] { EXPECT_FALSE(Editor().map.changed); });
    s.push_back(Move(100, 100));
    Leave(s, w);
    Observe(s, w, wentOn);
    EXPECT_TRUE(RunToEnd(std::move(s)));
    switch (w) {
      case Way::kEscape:
      case Way::kQuitButton:
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, edit::QuitQuestion());
        break;
      case Way::kCloseBox:
      case Way::kMenuExit:
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, closeQuestion);
        break;
      case Way::kNewMap:
      case Way::kMenuNewMap:
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, edit::NewMapQuestion());
        break;
      default:
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(wentOn);
        break;
    }
  }
}

// Yes saves as the save button does; a save that fails keeps the editor open with the map.
TEST_F(UnsavedTest, AFailedSaveOnYesKeepsTheEditorAndTheMap) {
  std::filesystem::remove_all(dir / "MAPS");
  { std::ofstream(dir / "MAPS") << "not a folder"; }
  answers = {ID_YES};
  platform::Script s;
  Paint(s);
  Key(s, 1);
  Check(s, [] {
    EXPECT_EQ(Editor().map.CellAt(1, 1).ground, 30);
    EXPECT_TRUE(Editor().map.changed);
  });
  EXPECT_TRUE(RunToEnd(std::move(s)));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, edit::UnsavedQuestion());
}

// In the real box Escape answers Cancel (not No, whose key it was in the two-button question) and
// Enter answers Yes.
TEST_F(UnsavedTest, TheBoxsKeysAreEscapeForCancelAndEnterForYes) {
  for (const bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "Escape");
    std::filesystem::remove_all(dir / "MAPS");
    std::filesystem::create_directory(dir / "MAPS");
    platform::Script s;
    Check(s, [this] { fileName = Editor().map.fileName; });
    Paint(s);
    Check(s, [] { SetMessageResponder({}); });
    Click(s, kQuit[0], kQuit[1]);
    s.push_back(ScriptStep::Wait(100));
    Check(s, [] { EXPECT_STREQ(TheScreenManager()->top->name, "evntwin1.bin"); });
    Key(s, enter ? 28 : 1);
    s.push_back(ScriptStep::Wait(100));
    if (enter) {
      // Saving asks about the problems of the empty map (Escape: no more of them), then says so.
      Key(s, 1);
      s.push_back(ScriptStep::Wait(100));
      Key(s, 28);
      s.push_back(ScriptStep::Wait(100));
    }
    const bool running = RunToEnd(std::move(s));
    EXPECT_EQ(running, !enter);
    EXPECT_EQ(Saved(), enter);
  }
}

// The caption names the map and marks unsaved changes; a cancelled dialog is no change.
TEST_F(UnsavedTest, CaptionShowsTheNameAndAStarWhileChanged) {
  const std::string program = "Редактор Rededezid"_cp;
  std::string name;
  platform::Script s;
  Check(s, [&] {
    name = MapName(Editor().map.info);
    EXPECT_EQ(backend.title, name + " - " + program);
  });
  Click(s, kZoom[0], kZoom[1]);  // no change to the map
  Check(s, [&] { EXPECT_EQ(backend.title, name + " - " + program); });
  PressTop(s, ID_MAP_DETAILS);
  PressTop(s, ID_CANCEL);
  s.push_back(Move(200, 200));
  Check(s, [&] {
    EXPECT_FALSE(Editor().map.changed);
    EXPECT_EQ(backend.title, name + " - " + program);
  });
  Paint(s);
  Check(s, [&] { EXPECT_EQ(backend.title, name + "* - " + program); });
  Click(s, kSave[0], kSave[1]);
  Check(s, [&] {
    EXPECT_FALSE(Editor().map.changed);
    EXPECT_EQ(backend.title, name + " - " + program);
  });
  EXPECT_TRUE(RunToEnd(std::move(s)));
}

// Ctrl+Z steps back, Ctrl+Y and Ctrl+Shift+Z forward; the undo button keeps its one swap.
TEST_F(UnsavedTest, HistoryKeysStepBackAndForward) {
  auto chord = [](platform::Script& s, std::initializer_list<int> held, int key) {
    for (int h : held) s.push_back(ScriptStep::Key(h, true));
    Key(s, key);
    for (int h : held) s.push_back(ScriptStep::Key(h, false));
  };
  platform::Script s;
  for (uint8_t g : {30, 31, 32}) Paint(s, g);
  chord(s, {SC_CTRL}, SC_Z);
  Check(s, [] { EXPECT_EQ(Editor().map.CellAt(1, 1).ground, 31); });
  chord(s, {SC_CTRL}, SC_Z);
  Check(s, [] { EXPECT_EQ(Editor().map.CellAt(1, 1).ground, 30); });
  chord(s, {SC_CTRL}, SC_Y);
  Check(s, [] { EXPECT_EQ(Editor().map.CellAt(1, 1).ground, 31); });
  chord(s, {SC_CTRL, SC_LEFT_SHIFT}, SC_Z);
  Check(s, [] {
    EXPECT_EQ(Editor().map.CellAt(1, 1).ground, 32);
    EXPECT_TRUE(Editor().map.changed);
  });
  Key(s, SC_Z);  // Z alone is no history key
  Check(s, [] { EXPECT_EQ(Editor().map.CellAt(1, 1).ground, 32); });
  EXPECT_TRUE(RunToEnd(std::move(s)));
}

}  // namespace

// Stepping back to the map as it was saved is no unsaved work: the star goes (and with it the
// question on the way out); stepping away from it again sets the star.
TEST_F(UnsavedTest, BackAtTheSavedStateTheMapIsUnchanged) {
  auto ctrl = [](platform::Script& s, int key) {
    s.push_back(ScriptStep::Key(SC_CTRL, true));
    Key(s, key);
    s.push_back(ScriptStep::Key(SC_CTRL, false));
    s.push_back(ScriptStep::Wait(20));
  };
  auto starred = [this](bool star) {
    Check(s_, [this, star] {
      EXPECT_EQ(Editor().map.changed, star);
      EXPECT_EQ(backend.title.find('*') != std::string::npos, star) << backend.title;
    });
  };
  Paint(s_, 30);
  ctrl(s_, SC_S);  // saved with ground 30 at (1, 1)
  starred(false);
  Paint(s_, 31);
  Paint(s_, 32);
  starred(true);
  ctrl(s_, SC_Z);
  starred(true);
  ctrl(s_, SC_Z);  // ground 30 again: as saved
  starred(false);
  Check(s_, [] { EXPECT_EQ(Editor().map.CellAt(1, 1).ground, 30); });
  ctrl(s_, SC_Z);  // before the save
  starred(true);
  ctrl(s_, SC_Y);
  starred(false);
  ctrl(s_, SC_Y);
  starred(true);
  EXPECT_TRUE(RunToEnd(std::move(s_)));
}

// A generated map is work no file holds: the star shows and leaving asks. Its description gives
// the seed and the settings, from which the generator makes the same cells again.
TEST_F(UnsavedTest, AGeneratedMapIsUnsavedAndDescribesHowToMakeItAgain) {
  dialogs::ResetRandomParams();
  platform::Script s;
  PressTop(s, ID_RANDOM_MAP);
  PressTop(s, ID_OK, true);  // the settings as they are
  s.push_back(ScriptStep::Wait(100));
  std::string description;
  std::vector<uint8_t> grounds;
  Check(s, [&] {
    const MapModel& map = Editor().map;
    EXPECT_TRUE(map.changed);
    EXPECT_NE(backend.title.find('*'), std::string::npos) << backend.title;
    description = map.info.descriptions[0];
    for (int x = 0; x < kMapWidth; ++x)
      for (int y = 0; y < kMapHeight; ++y) grounds.push_back(static_cast<uint8_t>(map.CellAt(x, y).ground));
  });
  Key(s, 1);
  EXPECT_TRUE(RunToEnd(std::move(s)));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, edit::UnsavedQuestion());

  unsigned seed = 0;
  ASSERT_EQ(std::sscanf(description.c_str(), "Зерно %u."_cp, &seed), 1) << description;
  EXPECT_EQ(description, randmap::RunDescription(dialogs::RandomParams(), seed));
  auto again = std::make_unique<MapModel>();
  FillNewMapInfo(*again, true, 0, 0);
  Random random(seed);
  randmap::Generator g{*again, dialogs::RandomParams(), random};
  ASSERT_GT(randmap::GenerateMap(g), 0);
  std::vector<uint8_t> againGrounds;
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y) againGrounds.push_back(static_cast<uint8_t>(again->CellAt(x, y).ground));
  EXPECT_EQ(againGrounds, grounds);
}
