// redmap play as people run it: the built tool runs the editor through a script in a temporary
// working folder, and the tests look at the maps and pictures it leaves and what it prints.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "../map/map_fixture.h"
#include "core/text.h"
#include "editor/map_io.h"

using namespace maptest;
namespace fs = std::filesystem;

namespace {

// Runs the redmap binary's play command through the shell and judges it from outside, by exit
// code, captured output and the files left behind. The fixture lays out a DATA folder with the
// archive and an empty MAPS folder; a test may save a start map there, Play() writes the script
// and runs it, and LoadSaved() reads the result back for cell checks. The helpers use relative
// paths, so the working folder is the state they share with the tool. Across the tests exit code
// 64 stands for a usage mistake, 2 for a bad script or input, 3 for a failed write and 4 for an
// editor error or a step that could not be carried out.
struct PlayRun {
  // Stays -1 when the command did not exit normally, a value no real exit code (0 to 255) can
  // equal.
  int exit = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, just like an empty file, so two equal reads
// prove nothing unless one of them is known to hold something.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlayTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // Relative paths work here because gtest constructs the fixture, and with it tmp, before it
    // calls SetUp.
    fs::create_directory("DATA");
    fs::create_symlink(fs::path(REDEDIT_TEST_ARCHIVE), "DATA/valdor.agg");
    fs::create_directory("MAPS");
  }

  // Writes the script and runs `redmap play script.txt` with the extra arguments.
  PlayRun Play(const std::string& script, const std::string& extra = "") {
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before the tool opens it. Binary mode keeps the script's bytes as given.
    std::ofstream("script.txt", std::ios::binary) << script;
    // The shell splits extra into words, so it can carry several options, and an empty value
    // vanishes: "--seed " reaches the tool as --seed with nothing after it. Each run overwrites
    // out.txt and err.txt, so they are read back before the next one.
    const std::string cmd =
        std::string(REDEDIT_BUILD_DIR "/redmap play script.txt ") + extra + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    PlayRun r;
    // std::system returns a wait status, from which the exit code has to be unpacked.
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile("out.txt");
    r.err = ReadFile("err.txt");
    return r;
  }

  // A failed ASSERT_EQ returns from this helper only; the calling test goes on without its start
  // map.
  static void SaveStart(const char* name) {
    BoxRecorder quiet;
    auto map = EmptyMap();
    ASSERT_EQ(SaveMapToPath(*map, fs::path("MAPS") / name), MapFileStatus::kOk);
  }

  // Uses EXPECT because ASSERT needs a function that returns void. After a failed load the caller
  // still gets the map object, and the failure is on record.
  static std::unique_ptr<MapModel> LoadSaved(const char* name) {
    BoxRecorder quiet;
    auto map = EmptyMap();
    EXPECT_EQ(LoadMapFromPath(*map, fs::path("MAPS") / name), MapFileStatus::kOk) << name;
    return map;
  }

  TempWorkingDir tmp;
};

TEST_F(PlayTool, DecorationsChangeNothingOnAllWaterAndEveryBoxIsPrinted) {
  struct Case {
    int ground;  // of every cell
    bool changes;
  };
  // The same script runs on both grounds, so the second case shows that F3 does place things and
  // the first that water takes none of them.
  for (const Case c : {Case{0, false}, Case{20, true}}) {
    SCOPED_TRACE(c.ground);
    {
      BoxRecorder quiet;
      auto map = EmptyMap();
      for (Cell& cell : map->grid.cells) cell.ground = static_cast<uint16_t>(c.ground);
      ASSERT_EQ(SaveMapToPath(*map, "MAPS/START.MAP"), MapFileStatus::kOk);
    }
    // The answer has to stand before the command that raises its question: here "no" goes to the
    // castle question that save brings up. The radar box from rpress is already over by then.
    PlayRun r = Play(
        "# scatter, then save under a new name\n"
        "load START\n"
        "key F3\n"
        "rpress 39\n"
        "answer no\n"
        "save OUT.MAP\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Line breaks inside a box are printed as a backslash and an n, so one box is one line of
    // output. The saved map was never given a name, hence the empty quotes.
    EXPECT_EQ(r.out,
              "box: Радарная карта\\n\\nУправляет положением камеры.\n"
              "box: На карте меньше 4 замков!\\n\\n\\nПоказать следующую ошибку?\n"
              "box: '' сохранена успешно\n");
    auto start = LoadSaved("START.MAP");
    auto out = LoadSaved("OUT.MAP");
    // The lengths come from sizeof on the members themselves, so the comparison spans the grids
    // only while their elements are stored inside the members. With a vector it would cover just
    // the vector's own header.
    const bool same = std::memcmp(start->grid.cells.data(), out->grid.cells.data(), sizeof start->grid.cells) == 0 &&
                      std::memcmp(start->grid.serials.data(), out->grid.serials.data(), sizeof start->grid.serials) == 0;
    EXPECT_EQ(same, !c.changes);
    EXPECT_EQ(out->placementCounter == start->placementCounter, !c.changes);
  }
}

// --lang en shows the editor in English, its boxes printed so; without it the run is Russian
// whatever the locale says.
TEST_F(PlayTool, LangRunsTheEditorInEnglishAndTheDefaultStaysRussian) {
  const std::string script = "rpress 39\nanswer no\nsave OUT.MAP\n";
  PlayRun english = Play(script, "--lang en");
  ASSERT_EQ(english.exit, 0) << english.err;
  EXPECT_EQ(english.out,
            "box: Radar map\\n\\nMoves the view over the map.\n"
            "box: The map has fewer than 4 castles!\\n\\n\\nShow the next problem?\n"
            "box: 'No name 1' saved\n");
  // The child process inherits this variable, so the runs below would show it if the tool took its
  // language from the environment.
  setenv("LANGUAGE", "en", 1);
  for (const char* extra : {"", "--lang ru"}) {
    SCOPED_TRACE(extra);
    PlayRun russian = Play(script, extra);
    ASSERT_EQ(russian.exit, 0) << russian.err;
    // Only the first line is compared, which is the whole radar box.
    EXPECT_EQ(russian.out.substr(0, russian.out.find('\n')), "box: Радарная карта\\n\\nУправляет положением камеры.");
  }
  unsetenv("LANGUAGE");
  // A missing value, an unsupported language and the wrong letter case: EN is not taken for en.
  for (const char* bad : {"--lang", "--lang de", "--lang EN"}) {
    SCOPED_TRACE(bad);
    PlayRun r = Play(script, bad);
    EXPECT_EQ(r.exit, 64);  // a usage mistake
    EXPECT_NE(r.err.find("--lang needs ru or en"), std::string::npos) << r.err;
  }
}

TEST_F(PlayTool, TheSeedDecidesTheRandomNumbersAndRunsRepeat) {
  {
    BoxRecorder quiet;
    auto map = EmptyMap();
    for (Cell& cell : map->grid.cells) cell.ground = 20;
    ASSERT_EQ(SaveMapToPath(*map, "MAPS/GRASS.MAP"), MapFileStatus::kOk);
  }
  // The old result is removed first, so a run that saves nothing returns an empty string instead
  // of the bytes of the run before.
  auto scatter = [&](const std::string& seed) {
    fs::remove("MAPS/OUT.MAP");
    PlayRun r = Play("load GRASS\nkey F3\nsave OUT\n", "--seed " + seed);
    EXPECT_EQ(r.exit, 0) << r.err;
    return ReadFile("MAPS/OUT.MAP");
  };
  const std::string first = scatter("7");
  // Without this check two runs that both failed to save would count as a repeat.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(scatter("7"), first);
  EXPECT_NE(scatter("8"), first);
  // No value, a negative one, no number at all, one past a thousand million, and digits with a
  // letter behind them. Each is refused although the script itself is empty.
  for (const char* bad : {"", "-1", "x", "1000000001", "5x"})
    EXPECT_EQ(Play("", std::string("--seed ") + bad).exit, 64) << bad;
}

TEST_F(PlayTool, TabCyclesTheToolsAndOnlyTheTerrainToolPaints) {
  struct Case {
    int tabs;
    int exit;  // 4: the terrain palette (widget 52) is not there to press
  };
  // The tools form a ring of four: one or three Tabs leave the terrain tool, the fourth comes back
  // to it.
  for (const Case c : {Case{0, 0}, Case{1, 4}, Case{3, 4}, Case{4, 0}}) {
    SCOPED_TRACE(c.tabs);
    // Clears the map of the case before, or the check that a failed run saved nothing would find
    // the old file.
    fs::remove("MAPS/GRASS.MAP");
    std::string script;
    for (int i = 0; i < c.tabs; ++i) script += "key Tab\n";
    script += "press 52\ndrag 40 40 100 100\nsave GRASS\n";
    PlayRun r = Play(script);
    ASSERT_EQ(r.exit, c.exit) << r.err;
    if (c.exit) {
      EXPECT_NE(r.err.find("line " + std::to_string(c.tabs + 1) + ": "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("no widget 52"), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists("MAPS/GRASS.MAP"));
      continue;
    }
    auto map = LoadSaved("GRASS.MAP");
    // The stroke from (40, 40) to (100, 100) covers view cells 0..2; cell 1, 1 lies inside it.
    EXPECT_EQ(TerrainOf(map->CellAt(1, 1).ground), 1);
    EXPECT_EQ(TerrainOf(map->CellAt(40, 40).ground), 0);
  }
}

TEST_F(PlayTool, TypedTextGoesThroughTheKeyboardLayoutIntoTheMapDetails) {
  // The Backspaces have to empty the name field before the typing starts, because the saved name
  // is compared as a whole.
  std::string script = "press 110\npress 800\nkey Backspace 14\n";
  script += "type \"Isle Ёж-2\"\nkey Enter\npress 30722\nsave NAMED\n";
  PlayRun r = Play(script);
  ASSERT_EQ(r.exit, 0) << r.err;
  // The script is UTF-8 while the map keeps its name in its own code page, so the expected text is
  // converted too.
  EXPECT_EQ(MapName(LoadSaved("NAMED.MAP")->info), "Isle Ёж-2"_cp);
}

TEST_F(PlayTool, MistakesInTheScriptStopItBeforeAnythingRuns) {
  struct Case {
    const char* script;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"save FIRST\nfrobnicate\n", 2, "unknown command 'frobnicate'"},
      {"save FIRST\n\n# fine\nclick 640 10\n", 4, "0..639"},
      {"save FIRST\nkey shift+Nope\n", 2, "unknown key 'Nope'"},
      {"save FIRST\nkey hyper+A\n", 2, "unknown modifier"},
      {"save FIRST\ntype \"open\n", 2, "not closed"},
      {"save FIRST\ntype \"€\"\n", 2, "no key types '€'"},
      {"save FIRST\nwait -5\n", 2, "a wait is"},
      {"save FIRST\nanswer maybe\n", 2, "yes, no, ok or cancel"},
      {"save FIRST\nload ../secret\n", 2, "no folders"},
      {"save FIRST\nsave A_NAME_TOO_LONG\n", 2, "at most 15"},
      {"save FIRST\ndrag 1 2 3\n", 2, "X1 Y1 X2 Y2"},
      {"save FIRST\nkey Tab 0\n", 2, "1 to 1000 times"},
      {"save FIRST\r\nkey \xff\r\n", 2, "not UTF-8"},
      {"save FIRST\nkey\x1bTab\n", 2, "control character"},
  };
  std::string longWaits = "save FIRST\n";
  for (int i = 0; i < 25; ++i) longWaits += "wait 3600000\n";
  // The case only points into longWaits, which therefore must stay alive and unchanged until the
  // loop is done.
  const Case waits{longWaits.c_str(), 26, "at most 24 hours"};
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back(waits);
  for (const Case& c : all) {
    SCOPED_TRACE(c.script);
    PlayRun r = Play(c.script);
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("script.txt line " + std::to_string(c.line) + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists("MAPS/FIRST.MAP"));
  }
}

TEST_F(PlayTool, ShotWritesTheWholeScreenAsAPalettePicture) {
  PlayRun r = Play("key Tab\nshot screen.png\n");
  ASSERT_EQ(r.exit, 0) << r.err;
  const std::string png = ReadFile("screen.png");
  // The 8-byte signature and the header chunk (4 length, 4 type, 13 data, 4 checksum) make 33
  // bytes, so the fixed offsets below are in range.
  ASSERT_GE(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG numbers are big-endian: 640 is stored as 00 00 02 80. The casts to uint8_t matter because
  // a signed char would turn 0x80 into a negative number and spoil the upper bits.
  auto word = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
                                 static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]));
  };
  EXPECT_EQ(word(16), 640u);
  EXPECT_EQ(word(20), 480u);
  // Byte 24 is the bit depth and byte 25 the colour type, where 3 means indexed colours.
  EXPECT_EQ(png[25], 3) << "a palette picture";
}

// The run's own settings and recovery copies go away with it: only the user's files wait for the
// disk, the picture and its folder here.
TEST_F(PlayTool, OnlyTheUsersFilesWaitForTheDisk) {
  // Traces a trivial command first, so a machine without strace, or one that forbids tracing,
  // skips the test instead of failing it.
  if (std::system("strace -f -e trace=fsync -o /dev/null true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace cannot trace here (make deps installs it)";
  std::ofstream("script.txt", std::ios::binary) << "key Tab\nshot screen.png\n";
  // The leak checker of a sanitizer build cannot run under a tracer.
  ASSERT_EQ(std::system("ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=fsync,rename -o trace.txt " REDEDIT_BUILD_DIR
                        "/redmap play script.txt >out.txt 2>err.txt"),
            0)
      << ReadFile("err.txt");
  std::istringstream trace(ReadFile("trace.txt"));
  std::vector<std::string> calls;
  // Reduces the trace to the calls in order. A line ending in rename("tmp", "screen.png") = 0 is
  // cut after the last comma, space and quote, which leaves screen.png") = 0: the target name
  // together with the result.
  for (std::string line; std::getline(trace, line);) {
    if (line.find("fsync(") != std::string::npos) calls.push_back("fsync");
    else if (line.find("rename(") != std::string::npos) calls.push_back("rename " + line.substr(line.rfind(", \"") + 3));
  }
  ASSERT_FALSE(calls.empty());
  // The data is flushed before the rename and the folder after it, so the final name never points
  // at unwritten content and the rename itself lasts. std::search wants the three calls next to
  // each other, and the count rules out any further fsync.
  const std::vector<std::string> shot = {"fsync", "rename screen.png\") = 0", "fsync"};
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "fsync"), 2) << ReadFile("trace.txt");
  EXPECT_NE(std::search(calls.begin(), calls.end(), shot.begin(), shot.end()), calls.end()) << ReadFile("trace.txt");
}

TEST_F(PlayTool, FilesThatCannotBeReadOrWrittenStopTheRun) {
  SaveStart("START.MAP");
  std::ofstream("MAPS/BROKEN.MAP", std::ios::binary) << "not a map";
  struct Case {
    const char* script;
    int exit;
    const char* message;
  };
  // The save after the failing line is the probe: AFTER.MAP must not appear. Files that cannot be
  // read end with 2, a picture that cannot be written with 3.
  const Case cases[] = {
      {"key Tab\nload MISSING\nsave AFTER\n", 2, "line 2: cannot open MAPS/MISSING.MAP"},
      {"load BROKEN\nsave AFTER\n", 2, "line 1: MAPS/BROKEN.MAP cannot be read"},
      {"wait 10\nshot no-such-folder/x.png\nsave AFTER\n", 3, "line 2: cannot write no-such-folder/x.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    PlayRun r = Play(c.script);
    EXPECT_EQ(r.exit, c.exit);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("MAPS/AFTER.MAP"));
  }
  // A map folder that is a file: the save button cannot write.
  fs::remove_all("MAPS");
  std::ofstream("MAPS") << "in the way";
  PlayRun r = Play("save OUT\n");
  EXPECT_EQ(r.exit, 3);
  EXPECT_NE(r.err.find("line 1: the map could not be saved as MAPS/OUT.MAP"), std::string::npos) << r.err;
}

TEST_F(PlayTool, AnswersDecideQuestionsAndMustFitTheBox) {
  // No keeps the editor running; without an answer Escape quits at once.
  PlayRun kept = Play("answer no\nkey Escape\nsave KEPT\n");
  EXPECT_EQ(kept.exit, 0) << kept.err;
  EXPECT_TRUE(fs::exists("MAPS/KEPT.MAP"));
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(kept.out.rfind("box: Вы действительно хотите выйти?\\n\n", 0), 0u) << kept.out;

  // Quitting early is no failure: the exit code stays 0, and stderr tells that lines were left
  // unrun.
  PlayRun quit = Play("key Escape\nsave GONE\n");
  EXPECT_EQ(quit.exit, 0) << quit.err;
  EXPECT_FALSE(fs::exists("MAPS/GONE.MAP"));
  EXPECT_NE(quit.err.find("quit at line 1"), std::string::npos) << quit.err;

  PlayRun last = Play("key Tab\nkey Escape\n");
  EXPECT_EQ(last.exit, 0);
  EXPECT_EQ(last.err, "") << "a quit on the last line leaves nothing unrun";

  // An answer nobody asked for is reported but does not fail the run.
  PlayRun unused = Play("key Tab\nanswer yes\nkey Tab\n");
  EXPECT_EQ(unused.exit, 0);
  EXPECT_NE(unused.err.find("line 2: no message box came to take the answer"), std::string::npos) << unused.err;

  PlayRun wrong = Play("answer cancel\nkey Escape\nsave WRONG\n");
  EXPECT_EQ(wrong.exit, 4);
  EXPECT_NE(wrong.err.find("line 1: answer cancel does not fit"), std::string::npos) << wrong.err;
  EXPECT_FALSE(fs::exists("MAPS/WRONG.MAP"));
}

// A changed map: Ctrl+Z and Ctrl+Y step through the history, and the question whether to save
// takes cancel, no and yes from the script (without an answer it is No, as scripts always quit).
TEST_F(PlayTool, HistoryKeysAndTheQuestionAboutUnsavedChanges) {
  SaveStart("START.MAP");
  const std::string paint = "load START\nclick 530 231\ndrag 100 100 140 140\n";
  // Each state is saved under its own name to make it visible. Cancel keeps the editor running, so
  // it has to come before No, which ends the run and leaves GONE unsaved.
  PlayRun r = Play(paint +
                   "key ctrl+Z\nsave UNDONE\n"
                   "key ctrl+Y\nanswer cancel\nkey Escape\nsave REDONE\n"
                   "key ctrl+Z\nanswer no\nkey Escape\nsave GONE\n");
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(TerrainOf(LoadSaved("UNDONE.MAP")->CellAt(6, 6).ground), TERRAIN_WATER);
  EXPECT_EQ(TerrainOf(LoadSaved("REDONE.MAP")->CellAt(6, 6).ground), TERRAIN_GRASS);
  EXPECT_FALSE(fs::exists("MAPS/GONE.MAP"));
  EXPECT_NE(r.out.find("box: Карта изменена. Сохранить изменения?\n"), std::string::npos) << r.out;

  PlayRun unanswered = Play(paint + "key Escape\nsave NEVER\n");
  EXPECT_EQ(unanswered.exit, 0) << unanswered.err;
  EXPECT_FALSE(fs::exists("MAPS/NEVER.MAP"));
  EXPECT_NE(unanswered.err.find("quit at line 4"), std::string::npos) << unanswered.err;
  EXPECT_EQ(TerrainOf(LoadSaved("START.MAP")->CellAt(6, 6).ground), TERRAIN_WATER);

  // Yes saves under the map's name before the editor goes on to quit.
  PlayRun yes = Play(paint + "answer yes\nkey Escape\nsave NEVER\n");
  EXPECT_EQ(yes.exit, 0) << yes.err;
  // This run overwrites START.MAP with grass, so it must stay behind the runs and checks that need
  // the water version.
  EXPECT_EQ(TerrainOf(LoadSaved("START.MAP")->CellAt(6, 6).ground), TERRAIN_GRASS);
  EXPECT_FALSE(fs::exists("MAPS/NEVER.MAP"));
}

// The user's recovery copies are neither offered to a script nor joined by the script's own.
TEST_F(PlayTool, NeverTouchesTheUsersRecoveryCopies) {
  SaveStart("START.MAP");
  // XDG_STATE_HOME must be set for the test run, since a path cannot be built from a null pointer.
  const fs::path copies = fs::path(std::getenv("XDG_STATE_HOME")) / "rededit";
  fs::create_directories(copies);
  // A copy of an editor that no longer runs, which the editor itself would offer.
  const pid_t gone = fork();
  // _exit leaves the forked copy of the test at once, without running exit handlers or flushing
  // buffers copied from the parent.
  if (gone == 0) _exit(0);
  // The child has to be reaped, because until then its process number still counts as existing.
  waitpid(gone, nullptr, 0);
  const std::string mine = "copy-" + std::to_string(gone) + "-MINE.MAP";
  fs::copy_file("MAPS/START.MAP", copies / mine, fs::copy_options::overwrite_existing);
  const std::string before = ReadFile(copies / mine);
  PlayRun r = Play("load START\nclick 530 231\ndrag 100 100 140 140\n");
  EXPECT_EQ(r.exit, 0) << r.err;
  // No box at all means the copy was not offered, although the script also leaves its map changed.
  EXPECT_EQ(r.out.find("box: "), std::string::npos) << r.out;
  std::vector<fs::path> left;
  for (const auto& e : fs::directory_iterator(copies)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<fs::path>{mine});
  EXPECT_EQ(ReadFile(copies / mine), before);
  fs::remove_all(copies);
}

TEST_F(PlayTool, AScriptThatEndsInADialogLeavesTheEditorTheUsualWay) {
  SaveStart("START.MAP");
  // The file list, the map details and the random map settings are each open when the quit comes.
  for (const char* script : {"press 107\n", "press 110\npress 800\n", "press 113\n"}) {
    SCOPED_TRACE(script);
    PlayRun r = Play(script);
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(PlayTool, FindsItsFoldersThroughTheOptions) {
  fs::create_directory("work");
  fs::create_directory("work/MAPS");
  fs::create_directory("art");
  fs::create_symlink(fs::path(REDEDIT_TEST_ARCHIVE), "art/VALDOR.AGG");

  // art lies beside work, not in it, so --data is resolved from the folder the tool was started
  // in. The upper-case VALDOR.AGG is found just like the fixture's lower-case name.
  PlayRun r = Play("save ELSEWHERE\n", "--workdir work --data art");
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_TRUE(fs::exists("work/MAPS/ELSEWHERE.MAP"));

  std::ofstream("art/junk.agg") << "not an archive";
  PlayRun junk = Play("save X\n", "--data art/junk.agg");
  EXPECT_EQ(junk.exit, 4);
  EXPECT_EQ(junk.out.rfind("box: ResMgr: the archive ", 0), 0u) << junk.out;
  EXPECT_NE(junk.err.find("the editor stopped with an error: ResMgr:"), std::string::npos) << junk.err;

  // The current folder does have a DATA, but with --workdir only the one below work counts.
  EXPECT_EQ(Play("save X\n", "--workdir work").exit, 2) << "no DATA below work";
  EXPECT_EQ(Play("save X\n", "--data art/none.agg").exit, 2);
  EXPECT_EQ(Play("save X\n", "--workdir missing").exit, 2);
  EXPECT_EQ(Play("", "--bogus").exit, 64);
  EXPECT_EQ(Play("", "second.txt").exit, 64);
  PlayRun none = Play("", "--workdir");
  EXPECT_EQ(none.exit, 64);
  EXPECT_FALSE(fs::exists("work/MAPS/X.MAP"));
}

}  // namespace

// A FIFO in the map folder cannot hold a script's load up, and a size limit fails a script's save
// with its exit code instead of killing the run; the old file stays as it was.
TEST_F(PlayTool, LoadOfAFifoAndSaveUnderASizeLimitFailWithTheirExitCodes) {
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here. If the
  // tool hung, timeout would end it with 124 instead of the expected 2.
  ASSERT_EQ(mkfifo("MAPS/PIPE.MAP", 0600), 0);
  std::ofstream("script.txt", std::ios::binary) << "load PIPE\n";
  int status = std::system("timeout 30 " REDEDIT_BUILD_DIR "/redmap play script.txt >out.txt 2>err.txt");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2) << ReadFile("err.txt");

  SaveStart("KEEP.MAP");
  const std::string old = ReadFile("MAPS/KEEP.MAP");
  std::ofstream("script.txt", std::ios::binary) << "load KEEP\npress 52\ndrag 40 40 300 300\nsave KEEP\n";
  // bash counts 1024-byte blocks, so files may grow to 8192 bytes. Going past that raises SIGXFSZ,
  // which kills a process by default; exit code 3 shows that the tool lived on to report the
  // failed write.
  status = std::system("bash -c 'ulimit -f 8; exec " REDEDIT_BUILD_DIR
                       "/redmap play script.txt' >out.txt 2>err.txt");
  ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 3) << ReadFile("err.txt");
  EXPECT_EQ(ReadFile("MAPS/KEEP.MAP"), old);
  for (const auto& e : fs::directory_iterator("MAPS"))
    EXPECT_EQ(e.path().filename().string().find(".KEEP.MAP"), std::string::npos) << e.path();
}
