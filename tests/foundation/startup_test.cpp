// Start-up, the single exit, the waits and the random sequence, run through the headless backend.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/input/input_manager.h"
#include "base/message_box.h"
#include "base/system.h"
#include "base/wait.h"
#include "core/random.h"
#include "core/text.h"
#include "editor/display_modes.h"
#include "editor/main_window.h"
#include "editor/startup.h"
#include "support/headless_harness.h"

namespace {

using Log = std::vector<std::string>;
using platform::ScriptStep;

// A service that logs its Open, Close and destruction.
class Traced : public Manager {
 public:
  // A nonzero openResult makes Open fail with that value. The tag is kept as a pointer, so it must
  // outlive the service.
  Traced(const char* tag, int16_t kindCode, Log* log, int16_t openResult = 0)
      : tag_(tag), kind_(kindCode), log_(log), openResult_(openResult) {}
  // Destruction is logged apart from Close because the two run in different orders at shutdown.
  ~Traced() override { log_->push_back(std::string("delete ") + tag_); }
  int16_t Open(int16_t orderValue) override {
    // Logged before the result is looked at, so a service that refuses to open still leaves its
    // line, with the order it was given.
    log_->push_back(std::string("open ") + tag_ + " " + std::to_string(orderValue));
    if (openResult_) return openResult_;
    MarkOpen(kind_, orderValue, tag_);
    return 0;
  }
  void Close() override {
    log_->push_back(std::string("close ") + tag_);
    active = 0;
  }
  int16_t Main(Event& e) override {
    if (onEvent) return onEvent(e);
    return 0;
  }
  std::function<int16_t(Event&)> onEvent;

 private:
  const char* tag_;
  int16_t kind_;
  Log* log_;
  int16_t openResult_;
};

class StartupTest : public harness::HeadlessTest {
 protected:
  // Gives factories for the four services; the one whose tag equals `failing` makes a service that
  // refuses to open. The empty default matches no tag.
  ServiceFactories Services(const char* failing = "") {
    ServiceFactories f;
    auto make = [&, failing](const char* tag, int16_t kindCode) {
      // The inner function copies what it needs, since `make` is gone once Services returns.
      // `failing` is copied as a pointer only, so the text must live until the factories have run.
      return [this, tag, kindCode, failing]() -> Manager* {
        return new Traced(tag, kindCode, &log, std::string(tag) == failing ? 1 : 0);
      };
    };
    f.mouse = make("mouse", KIND_MOUSE);
    f.screen = make("screen", KIND_SCREEN);
    f.resource = make("resource", KIND_RESOURCE);
    f.edit = make("edit", KIND_EDITOR);
    return f;
  }
  void Trace() {
    sys::Hooks& h = sys::Get().hooks;
    h.dropTool = [this] { log.push_back("drop tool"); };
    // `audioStarts` is read when the hook runs, not when it is set, so a test can change it at any
    // time before Run.
    h.startAudio = [this] { log.push_back("start audio"); return audioStarts; };
    h.stopAudio = [this] { log.push_back("stop audio"); };
    h.releaseDisplay = [this] { log.push_back("release display"); };
    h.releaseMenu = [this] { log.push_back("release menu"); };
  }
  // Runs the editor with the traced services; the hooks are set once the window exists.
  std::optional<int> Run(const char* commandLine = "", const char* failing = "") {
    backend.AddSteps({});
    return harness::RunUntilExit([&] {
      Trace();
      RunEditor(commandLine, Services(failing));
    });
  }
  Log log;
  bool audioStarts = true;
};

// Managers close from the top of the list down: edit, screen, mouse. The resource service, opened
// outside the list, closes after them. Deletion starts only when all four are closed, and the
// display and the menu go last.
const Log kShutdownTail = {"drop tool", "stop audio", "close edit", "close screen", "close mouse",
                           "close resource", "delete edit", "delete resource", "delete screen",
                           "delete mouse", "release display", "release menu"};

TEST_F(StartupTest, QuitRunsTheWholeOrderAndEndsWithZero) {
  // With the script used up the backend posts the quit message.
  EXPECT_EQ(Run(), 0);
  // Resources and sound come up before the listed managers. Resource is opened directly with -1,
  // while mouse, screen and edit receive the orders 0, 1 and 2 by their place in the list.
  Log expected = {"open resource -1", "start audio", "open mouse 0", "open screen 1", "open edit 2"};
  expected.insert(expected.end(), kShutdownTail.begin(), kShutdownTail.end());
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(backend.boxes.empty());
  EXPECT_FALSE(backend.markerHeld);
  EXPECT_EQ(sys::Get().list, nullptr);
  EXPECT_EQ(sys::Get().input, nullptr);
  EXPECT_TRUE(sys::Get().shuttingDown);
}

TEST_F(StartupTest, ClosingTheWindowEndsLikeAQuit) {
  SetMessageResponder([](const char*, int) { return 30725; });  // yes, quit
  // The close message goes through the main window's question, which the responder above answers.
  // The shutdown then has to be the same as after a plain quit.
  backend.SetScript({ScriptStep::Send({platform::Msg::Close})});
  EXPECT_EQ(Run(), 0);
  // The responder is set outside the backend and this fixture adds no TearDown of its own, so the
  // test clears it by hand.
  SetMessageResponder({});
  EXPECT_FALSE(backend.windowExists);
  // Compares the last twelve entries only. The log must hold at least that many, which a completed
  // start-up and shutdown ensures.
  EXPECT_EQ(std::vector<std::string>(log.end() - kShutdownTail.size(), log.end()), kShutdownTail);
}

TEST_F(StartupTest, FatalErrorShowsMessageThenRunsSameOrder) {
  // The step runs inside the main loop, so every service is open when the error strikes and the
  // full shutdown order can be expected.
  backend.SetScript({ScriptStep::Run([] { OutOfMemory(); })});
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(backend.boxes.size(), 1u);
  EXPECT_EQ(backend.boxes[0].text, "Out of Memory");
  EXPECT_EQ(backend.boxes[0].caption, "Неожиданное прерывание программы"_cp);
  EXPECT_EQ(backend.boxes[0].icon, platform::BoxIcon::Error);
  EXPECT_EQ(std::vector<std::string>(log.end() - kShutdownTail.size(), log.end()), kShutdownTail);
}

TEST_F(StartupTest, UncheckedAllocationFailuresEndWithOutOfMemory) {
  // An allocation that throws, in a service's construction at start-up or inside the main loop.
  struct Case {
    const char* where;
    bool atStartUp;
  };
  for (const Case& c : {Case{"start-up", true}, Case{"main loop", false}}) {
    SCOPED_TRACE(c.where);
    // The editor runs twice in one test, and the first run leaves the system record marked as
    // shutting down. State, log and boxes are reset so that the second run starts fresh.
    harness::ResetProcessState();
    log.clear();
    backend.boxes.clear();
    ServiceFactories f = Services();
    // The edit service is the one that throws, from its factory. In the other case the exception
    // comes out of a script step while the loop is pumping.
    if (c.atStartUp) f.edit = []() -> Manager* { throw std::bad_alloc(); };
    else backend.SetScript({ScriptStep::Run([] { throw std::bad_alloc(); })});
    const std::optional<int> code = harness::RunUntilExit([&] {
      Trace();
      RunEditor("", f);
    });
    EXPECT_EQ(code, 1);
    ASSERT_EQ(backend.boxes.size(), 1u);
    EXPECT_EQ(backend.boxes[0].text, "Out of Memory");
    EXPECT_EQ(backend.boxes[0].caption, "Неожиданное прерывание программы"_cp);
    EXPECT_FALSE(backend.markerHeld);
    EXPECT_EQ(sys::Get().list, nullptr);
    // At start-up the edit service was never constructed, so its close and delete lines cannot
    // appear and the full tail would not match.
    if (!c.atStartUp) {
      EXPECT_EQ(std::vector<std::string>(log.end() - kShutdownTail.size(), log.end()), kShutdownTail);
    }
  }
}

TEST_F(StartupTest, InitSystemFailuresEndWithTheirMessage) {
  struct Case {
    const char* failing;
    const char* message;
  };
  // Each step of start-up has its own message. The edit service is refused when it is added to the
  // list, hence the general text about adding a manager.
  const Case cases[] = {
      {"resource", "Ошибка инициации ресурсов. Вероятно, проблемы с диском."_cp},
      {"audio", "Ошибка инициации звука."_cp},
      {"mouse", "Ошибка инициации мышки."_cp},
      {"screen", "Вероятно, ошибка диска или памяти."_cp},
      {"edit", "Не могу добавить менеджера!"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    harness::ResetProcessState();
    backend.boxes.clear();
    log.clear();
    // Sound is a hook and not one of the services: "audio" matches no tag in Services, so this
    // flag is what makes that case fail.
    audioStarts = std::string(c.failing) != "audio";
    EXPECT_EQ(Run("", c.failing), 1);
    ASSERT_EQ(backend.boxes.size(), 1u);
    EXPECT_EQ(backend.boxes[0].text, c.message);
  }
}

TEST_F(StartupTest, SecondCopyIsRefusedWithoutCreatingAnything) {
  // The first pass has another copy running, the second cannot make the marker at all. Both must
  // be refused with the same message.
  for (bool markerFails : {false, true}) {
    backend.SetOtherInstanceRunning(!markerFails);
    backend.SetMarkerFails(markerFails);
    backend.boxes.clear();
    EXPECT_EQ(Run(), std::nullopt);  // returns 0 instead of ending the process
    ASSERT_EQ(backend.boxes.size(), 1u);
    EXPECT_EQ(backend.boxes[0].text,
              "Только одна копия Редактор Rededezid может быть запущена одновременно"_cp);
    EXPECT_EQ(backend.boxes[0].caption, "Ошибка загрузки"_cp);
    // The traced hooks were set before RunEditor, so an empty log also shows that no shutdown step
    // ran.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(backend.windowExists);
    EXPECT_EQ(sys::Get().list, nullptr);
  }
}

TEST_F(StartupTest, WindowThatCannotBeMadeEndsQuietly) {
  backend.SetCreateWindowFails(true);
  // Starts at a value RunEditor is not expected to give, so the 1 below must be its return value.
  // The empty optional says that the process was not ended through the exit path.
  int result = -1;
  EXPECT_EQ(harness::RunUntilExit([&] { result = RunEditor("", Services()); }), std::nullopt);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(backend.boxes.empty());
}

TEST_F(StartupTest, DisplayWithFewerThan256ColoursIsRefused) {
  // Four bits per pixel give 16 colours. Only the start of the message is compared.
  backend.SetDisplayBits(4);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(backend.boxes.size(), 1u);
  EXPECT_EQ(backend.boxes[0].text.rfind("Для rededezid требуется режим 256 цветов"_cp, 0), 0u);
}

TEST(CommandLine, SwitchesAndCut) {
  struct Case {
    const char* line;
    int cursor, cellInfo;
  };
  // A line is cut to 60 characters. 58 fillers plus "/D1" make 61, so the digit is lost and the
  // bare "/D" changes nothing; 57 fillers make exactly 60 and the switch counts.
  const std::string longPrefix(58, 'x');
  const std::string cutSwitch = longPrefix + "/D1";  // the value falls beyond character 60
  const std::string keptSwitch = std::string(57, 'x') + "/D1";
  // The value is the character's code less that of '0': 'X' is 88 - 48 = 40. In "/b/d1" the slash
  // serves as the value of b, 47 - 48 = -1, and still begins the next switch, so d becomes 1.
  const Case cases[] = {
      {"", 1, 0},
      {"/b0", 0, 0},
      {"/B0 /d1", 0, 1},
      {"map /D", 1, 0},          // a letter without a value changes nothing
      {"/", 1, 0},
      {"/BX", 40, 0},            // any character is taken
      {"/d3 /D2", 1, 2},         // later switches win
      {"/b/d1", -1, 1},
      {cutSwitch.c_str(), 1, 0},
      {keptSwitch.c_str(), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The scan writes only the values whose switches it finds, so these starting values are what
    // the cases without a switch expect back.
    int cursor = 1, cellInfo = 0;
    ScanCommandLine(KeepCommandLine(c.line), cursor, cellInfo);
    EXPECT_EQ(cursor, c.cursor);
    EXPECT_EQ(cellInfo, c.cellInfo);
  }
  EXPECT_EQ(KeepCommandLine(std::string(100, 'a').c_str()).size(), 60u);
  EXPECT_EQ(KeepCommandLine(nullptr), "");
}

TEST_F(StartupTest, SwitchesReachTheSystemRecord) {
  backend.SetScript({ScriptStep::Run([] {
    EXPECT_EQ(sys::Get().cursorColour, 0);
    EXPECT_EQ(sys::Get().cellInfoLevel, 1);
  })});
  EXPECT_EQ(Run("/b0/D1"), 0);
  // The expectations above sit in a script step. If the step never ran they would pass unnoticed,
  // so its completion is checked too.
  EXPECT_TRUE(backend.ScriptDone());
}

TEST_F(StartupTest, SystemKeysCarryOutMenuCommands) {
  std::vector<int> commands;
  // Starts as true so that the last check also fails when the help command never arrives.
  bool fullScreenAtHelp = true;
  GetMainWindowHooks().menuCommand = [&](int command) {
    commands.push_back(command);
    if (command == CMD_HELP) fullScreenAtHelp = backend.fullScreen;
    return true;
  };
  // Codes 62 and 59 are F4 and F1. Each press is followed by its release, and the two commands
  // expected show that a release issues none.
  backend.SetScript({ScriptStep::Run([&] { wingraph::SetFullScreen(true); }), ScriptStep::Key(62, true),
                     ScriptStep::Key(62, false), ScriptStep::Key(59, true), ScriptStep::Key(59, false)});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(commands, (std::vector<int>{CMD_FULL_SCREEN, CMD_HELP}));
  EXPECT_FALSE(fullScreenAtHelp) << "F1 leaves full screen before the guide opens";
}

TEST_F(StartupTest, RealServicesStartShowTheirPaletteAndStop) {
  // An ASSERT inside the step leaves only that function, not the test. The flag is set on its last
  // line, so a step cut short or never run is noticed at the end.
  bool checked = false;
  auto code = harness::RunEditorWith(backend, {ScriptStep::Run([&] {
    sys::Objects& s = sys::Get();
    ASSERT_NE(s.list, nullptr);
    ASSERT_NE(s.mouse, nullptr);
    ASSERT_NE(s.screen, nullptr);
    EXPECT_STREQ(s.list->bottom->name, "mouseManager");
    EXPECT_STREQ(s.list->bottom->above->name, "valdorWindowManager");
    // The edit manager opens on the terrain tool, which it lists right after itself.
    EXPECT_STREQ(s.list->top->name, "terrainManager");
    EXPECT_STREQ(s.list->top->below->name, "editManager");
    EXPECT_EQ(s.resource->active, 1);
    EXPECT_EQ(s.input->active, 1);
    checked = true;
  })});
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(backend.boxes.empty()) << backend.boxes[0].text;
  // The fade in ends on the editor's palette: not every colour is black.
  ASSERT_FALSE(backend.palettes.empty());
  bool lit = false;
  // One nonzero channel in the last palette shown is enough; a fade that stopped at black would
  // have none.
  for (const platform::Rgb& c : backend.palettes.back()) lit = lit || c.r || c.g || c.b;
  EXPECT_TRUE(lit);
}

class ExitPathTest : public harness::HeadlessTest {};

TEST_F(ExitPathTest, MessagesAreCutToTheirLimits) {
  const std::string longText(400, 'm');
  EXPECT_EQ(harness::RunUntilExit([&] { FatalExit(longText.c_str()); }), 1);
  ASSERT_EQ(backend.boxes.size(), 1u);
  // The text is cut to 299 characters. The limit for a file that cannot be opened is 199 for the
  // whole message, so a long name also pushes out the closing exclamation mark.
  EXPECT_EQ(backend.boxes[0].text, std::string(299, 'm'));

  backend.boxes.clear();
  const std::string longName(300, 'f');
  EXPECT_EQ(harness::RunUntilExit([&] { FileOpenFailed(longName.c_str()); }), 1);
  ASSERT_EQ(backend.boxes.size(), 1u);
  EXPECT_EQ(backend.boxes[0].text.size(), 199u);
  EXPECT_EQ(backend.boxes[0].text.rfind("Ошибка открытия файла fff"_cp, 0), 0u);

  backend.boxes.clear();
  EXPECT_EQ(harness::RunUntilExit([] { FileOpenFailed("kb.pal"); }), 1);
  EXPECT_EQ(backend.boxes.at(0).text, "Ошибка открытия файла kb.pal!"_cp);
}

TEST_F(ExitPathTest, MessageBoxComesAfterLeavingFullScreen) {
  std::vector<std::string> order;
  // The hook records how many boxes exist at the moment it runs. "window 0" therefore proves that
  // full screen was left before the message appeared.
  sys::Get().hooks.leaveFullScreen = [&] { order.push_back("window " + std::to_string(backend.boxes.size())); };
  EXPECT_EQ(harness::RunUntilExit([] { FatalExit("x"); }), 1);
  EXPECT_EQ(order, std::vector<std::string>{"window 0"});
  // No message: no box, the display stays as it is.
  order.clear();
  // Without a message the exit code is 0 rather than 1.
  EXPECT_EQ(harness::RunUntilExit([] { FatalExit(); }), 0);
  EXPECT_TRUE(order.empty());
}

TEST_F(ExitPathTest, AssertReportsModuleAndLine) {
  Assert(true, "Base\\RESMGR", 10);
  EXPECT_TRUE(backend.boxes.empty());
  EXPECT_EQ(harness::RunUntilExit([] { Assert(false, "Base\\RESMGR", 321); }), 1);
  // A failed assertion shows its own box first and then ends through the fatal exit, which shows
  // the same text again under its own caption.
  ASSERT_EQ(backend.boxes.size(), 2u);
  EXPECT_EQ(backend.boxes[0].text, "Assert statement failed in module Base\\RESMGR, line 321.");
  EXPECT_EQ(backend.boxes[0].caption, "Assert Failure");
  EXPECT_EQ(backend.boxes[1].text, backend.boxes[0].text);
  EXPECT_EQ(backend.boxes[1].caption, "Неожиданное прерывание программы"_cp);
}

TEST_F(ExitPathTest, RandomSequenceFromFixedSeed) {
  SeedRandom(1);
  std::vector<int> got;
  // A range of 32768 values leaves each number of the sequence unchanged, so the raw sequence can
  // be compared.
  for (int i = 0; i < 5; ++i) got.push_back(RandomInt(0, 32767));
  EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169}));

  SeedRandom(1);
  EXPECT_EQ(RandomInt(10, 19), 11);       // 10 + 41 % 10
  // Both ends belong to the range, so -5 to 5 holds 11 values. The second number gives 18467 % 11
  // = 9, and the result is 4.
  EXPECT_EQ(RandomInt(-5, 5), -5 + 18467 % 11);
  for (int i = 0; i < 200; ++i) {
    int v = RandomInt(1, 2);
    ASSERT_TRUE(v == 1 || v == 2);
  }
  // A range wider than the sequence never reaches its top; a huge one does not overflow.
  SeedRandom(7);
  // The sequence stops at 32767, so the remainder by 100001 changes nothing. In the call after the
  // loop the span is 4000000001, more than a signed 32-bit integer holds.
  for (int i = 0; i < 200; ++i) ASSERT_LE(RandomInt(0, 100000), 32767);
  EXPECT_GE(RandomInt(-2000000000, 2000000000), -2000000000);
}

TEST_F(ExitPathTest, RandomIntWithEmptyRangeEndsWithAssertion) {
  // The upper end must lie above the lower one: 1 to 2 is accepted, 5 to 5 ends the program. The
  // line number in the message is left out of the comparison.
  EXPECT_EQ(harness::RunUntilExit([] { RandomInt(5, 5); }), 1);
  ASSERT_FALSE(backend.boxes.empty());
  EXPECT_EQ(backend.boxes[0].text.rfind("Assert statement failed in module Base\\OLDASM, line ", 0), 0u);
  EXPECT_EQ(backend.boxes[0].caption, "Assert Failure");
}

TEST_F(ExitPathTest, WaitsPumpOnlyUntilTheirTick) {
  backend.SetTicks(1000);
  // This step fails the test if it is ever run. A wait of zero and a target already past, 500
  // against 1000, must both return the present tick without pumping.
  backend.SetScript({ScriptStep::Run([] { FAIL() << "a zero wait pumped a message"; })});
  EXPECT_EQ(WaitMilliseconds(0), 1000u);
  EXPECT_EQ(WaitUntil(500), 1000u);
  EXPECT_EQ(backend.pumpCalls, 0);

  // A 1.5 s wait takes no real time and sees the 10 ms timer all along.
  int timers = 0;
  // The step is longer than the wait under test, so the script is not used up, and no quit message
  // is posted, while the wait is running.
  backend.SetScript({ScriptStep::Wait(5000)});
  backend.StartTimer(1, 10);
  backend.CreateMainWindow({}, [&](const platform::Message& m) {
    if (m.type == platform::Msg::Timer) ++timers;
    return true;
  });
  // The clock stands at 1000, so the wait ends at tick 2500. 1500 / 10 gives 150 timer messages,
  // with one either way allowed for the ticks at the edges.
  EXPECT_EQ(WaitMilliseconds(1500), 2500u);
  EXPECT_GE(timers, 149);
  EXPECT_LE(timers, 151);
}

}  // namespace
