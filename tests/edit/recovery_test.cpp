// Recovery copies: written after a minute of unsaved editing and on the ways out that ask nothing
// (a fatal error, a termination signal), offered at the next start and restored or deleted,
// removed by a clean save, refused when damaged.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/fatal.h"
#include "platform/termination.h"
#include "editor/edit/edit_texts.h"
#include "editor/map_io.h"
#include "model/map_folder.h"
#include "editor/recovery.h"
#include "editor_fixture.h"

namespace {

using namespace edittest;
namespace fs = std::filesystem;

// Plays whole editor sessions from scripts and checks the recovery folder during and after them. A
// copy to offer comes either from LeaveACopy, which ends a first session with an unsaved map, or
// from junk written by hand; a session started with kOffered then meets it, with the fixture's
// answers and boxes standing in for the user. Editor state is read inside Check steps, while the
// session runs, and kept in locals when it is needed after the run. The last two tests need no
// session and work directly on the process's signal handlers and environment.
class RecoveryTest : public EditorTest {
 protected:
  // The cell is written directly, not with a tool, so a click in the map view and a short wait
  // follow to take the main loop through real input after the change.
  static void Paint(platform::Script& s) {
    Check(s, [] { Editor().map.CellAt(1, 1).ground = 30; });
    Click(s, 100, 100);
    s.push_back(ScriptStep::Wait(20));
  }
  // The copies in the state folder.
  static std::vector<fs::path> Copies() {
    std::vector<fs::path> found;
    std::error_code ec;
    // With the error code a folder that does not exist gives an empty list instead of an
    // exception, so tests can ask for the copies before one was ever written.
    for (fs::directory_iterator it(recovery::Folder(), ec), end; !ec && it != end; it.increment(ec))
      found.push_back(it->path());
    return found;
  }
  // Runs a first session that ends with its unsaved map in a recovery copy (the end of a script is
  // the quit message, as a termination signal gives it). The copy's map file name is kept.
  void LeaveACopy() {
    platform::Script s;
    Check(s, [this] { fileName = Editor().map.fileName; });
    Paint(s);
    EXPECT_EQ(harness::RunEditorWith(backend, std::move(s)), 0);
    ASSERT_EQ(Copies().size(), 1u);
    // Callers count the boxes of their own session, so those of this one are dropped.
    boxes.clear();
  }
  std::string fileName;
};

TEST_F(RecoveryTest, WrittenAMinuteAfterTheFirstUnsavedChange) {
  platform::Script s;
  Check(s, [this] { fileName = Editor().map.fileName; });
  Paint(s);
  // With the 20 ms in Paint this stands at about 59.02 s after the change, just short of the
  // minute; the 2000 ms that follow bring it to about 61.02 s, just past it.
  s.push_back(ScriptStep::Wait(59000));
  Check(s, [] { EXPECT_TRUE(Copies().empty()); });
  s.push_back(ScriptStep::Wait(2000));
  Check(s, [this] {
    const std::vector<fs::path> copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].filename(), fileName);
    MapModel read;
    ASSERT_EQ(LoadMapFromPath(read, copies[0]), MapFileStatus::kOk);
    EXPECT_EQ(read.CellAt(1, 1).ground, 30);
  });
  // A clean save removes it.
  Click(s, kSave[0], kSave[1]);
  Check(s, [] { EXPECT_TRUE(Copies().empty()); });
  Run(s);
}

TEST_F(RecoveryTest, WrittenOnAFatalErrorAndOnATerminationSignalWithoutAQuestion) {
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way ? "signal" : "fatal error");
    boxes.clear();
    platform::Script s;
    Paint(s);
    // Way 0 takes the fatal error, way 1 notes the signal directly without raising it, so no
    // handler has to be installed here.
    Check(s, [way] {
      if (way) termination::Note(SIGTERM);
      else FatalExit("Out of Memory");
    });
    // Keeps the script going long enough for the message pump to take up the noted signal before
    // the script's own end would quit the session.
    s.push_back(ScriptStep::Wait(100));
    EXPECT_EQ(harness::RunEditorWith(backend, std::move(s)), 0);
    const std::vector<fs::path> copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    MapModel read;
    ASSERT_EQ(LoadMapFromPath(read, copies[0]), MapFileStatus::kOk);
    EXPECT_EQ(read.CellAt(1, 1).ground, 30);
    // Other boxes may appear on these ways out, so only the question about unsaved changes is
    // ruled out.
    for (const Box& b : boxes) EXPECT_NE(b.text, edit::UnsavedQuestion());
  }
}

TEST_F(RecoveryTest, NoCopyWithoutUnsavedChanges) {
  platform::Script s;
  // The same click as in Paint but with no cell written: input alone must not count as a change.
  Click(s, 100, 100);
  Check(s, [] { termination::Note(SIGHUP); });
  s.push_back(ScriptStep::Wait(100));
  EXPECT_EQ(harness::RunEditorWith(backend, std::move(s)), 0);
  EXPECT_TRUE(Copies().empty());
}

TEST_F(RecoveryTest, OfferedAtTheNextStartAndRestoredAsAChangedMapUnderItsName) {
  LeaveACopy();
  answers = {ID_YES};
  std::string restoredName, mapName;
  // Starts at the opposite of the expected value, so the test fails if the script step never runs.
  bool restoredChanged = false;
  uint8_t ground = 0;
  platform::Script s;
  Check(s, [&] {
    restoredName = Editor().map.fileName;
    mapName = MapName(Editor().map.info);
    restoredChanged = Editor().map.changed;
    ground = Editor().map.CellAt(1, 1).ground;
  });
  EXPECT_EQ(harness::RunEditorWith(backend, std::move(s), "", harness::Recovery::kOffered), 0);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, recovery::OfferQuestion(mapName));
  EXPECT_EQ(boxes[0].type, MSG_QUESTION);
  EXPECT_EQ(restoredName, fileName);
  EXPECT_TRUE(restoredChanged);
  EXPECT_EQ(ground, 30);
  EXPECT_EQ(Copies().size(), 1u);  // still unsaved: the copy stays
}

TEST_F(RecoveryTest, AnsweredNoTheCopyIsDeleted) {
  LeaveACopy();
  answers = {ID_NO};
  bool changed = true;
  platform::Script s;
  Check(s, [&] {
    changed = Editor().map.changed;
    // Checked while the session is still running: the copy goes when the question is answered, not
    // at exit.
    EXPECT_TRUE(Copies().empty());
  });
  EXPECT_EQ(harness::RunEditorWith(backend, std::move(s), "", harness::Recovery::kOffered), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(changed);
}

TEST_F(RecoveryTest, NotOfferedWhenTheMapFileIsNewer) {
  LeaveACopy();
  const fs::path copy = Copies()[0];
  fs::copy_file(copy, dir / "MAPS" / fileName);
  // The time is set explicitly, five seconds past the copy's, so the order of the two files does
  // not depend on the clock or on how fast the test runs.
  fs::last_write_time(dir / "MAPS" / fileName, fs::last_write_time(copy) + std::chrono::seconds(5));
  platform::Script s;
  Check(s, [] {});
  EXPECT_EQ(harness::RunEditorWith(backend, std::move(s), "", harness::Recovery::kOffered), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RecoveryTest, ADamagedCopyIsRefusedWithTheLoadsMessageAndDeleted) {
  const char* const contents[] = {"", "not a map at all", "\xE8\x03\x01\x01"};
  for (const char* junk : contents) {
    boxes.clear();
    // No earlier session has to have made the folder, and an ofstream does not create directories.
    // The braces around the stream close it, so the junk is on disk before the session starts.
    fs::create_directories(recovery::Folder());
    { std::ofstream(recovery::Folder() / "BROKEN.MAP", std::ios::binary) << junk; }
    bool running = false;
    platform::Script s;
    Check(s, [&] { running = Editor().OnTop(); });
    EXPECT_EQ(harness::RunEditorWith(backend, std::move(s), "", harness::Recovery::kOffered), 0);
    EXPECT_TRUE(running);
    ASSERT_EQ(boxes.size(), 1u);
    // A prefix test: rfind from position 0 can match only at the start. Only the first ten
    // characters are compared, so the rest of the message may differ from one kind of damage to
    // the next.
    EXPECT_EQ(boxes[0].text.rfind(DamagedMapText("BROKEN.MAP", "").substr(0, 10), 0), 0u) << boxes[0].text;
    EXPECT_TRUE(Copies().empty());
  }
}

}  // namespace

namespace {

// The handlers only note the signal; the message pump takes the note once.
TEST(TerminationSignals, EachSignalIsNotedOnceAndTheHandlersGoBackAfterwards) {
  termination::InstallHandlers();
  for (int s : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(s);
    // raise returns only after the handler has run, so the note is already there for the first
    // TakePending; the second gets 0 because the first cleared it.
    ASSERT_EQ(raise(s), 0);
    EXPECT_EQ(termination::TakePending(), s);
    EXPECT_EQ(termination::TakePending(), 0);
  }
  // Puts the default actions back, so these signals end the test process again instead of just
  // being noted.
  for (int s : {SIGTERM, SIGHUP, SIGINT}) signal(s, SIG_DFL);
}

// Where the copies go: XDG_STATE_HOME when it is an absolute path, else below HOME.
TEST(RecoveryFolder, FollowsTheBaseDirectoryRules) {
  // Copied into strings because the setenv calls below may invalidate what getenv returned; a null
  // result is replaced first, since a string cannot be built from it.
  const std::string state = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  // A null pointer stands for a variable that is not set. In the third case "relative" is passed
  // over for not being absolute, and "/h" gives "/h/.local/state/rededit"; with neither variable
  // set the folder is an empty path.
  const struct {
    const char* state;
    const char* home;
    const char* folder;
  } cases[] = {{"/s", "/h", "/s/rededit"},
               {nullptr, "/h", "/h/.local/state/rededit"},
               {"relative", "/h", "/h/.local/state/rededit"},
               {"", "/h", "/h/.local/state/rededit"},
               {nullptr, nullptr, ""}};
  for (const auto& c : cases) {
    if (c.state) setenv("XDG_STATE_HOME", c.state, 1);
    else unsetenv("XDG_STATE_HOME");
    if (c.home) setenv("HOME", c.home, 1);
    else unsetenv("HOME");
    // A null state is printed as "(unset)", since a null pointer must not be streamed as text.
    EXPECT_EQ(recovery::Folder(), fs::path(c.folder)) << (c.state ? c.state : "(unset)");
  }
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  if (home.empty()) unsetenv("HOME");
  else setenv("HOME", home.c_str(), 1);
}

}  // namespace
