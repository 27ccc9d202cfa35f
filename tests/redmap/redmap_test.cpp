// The redmap tool as people run it: the built binary, its output and its exit codes.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../map/map_fixture.h"
#include "core/text.h"
#include "editor/map_io.h"

using namespace maptest;
namespace fs = std::filesystem;

namespace {

// Starts the redmap binary once per call and checks its exit code, its two output streams and the
// files it leaves. The fixture saves SampleMap() as sample.map before each test, and the tests
// pass that file, or broken and altered versions of it, to the commands through Redmap(). Tests
// that need a time or size limit build their own command line but use the same out.txt and
// err.txt. Results follow one scheme: 0 for success, 1 when check finds problems, 2 for input that
// cannot be read, 3 for a failed write and 64 for wrong usage.
struct ToolRun {
  int exit = -1;
  std::string out, err;
};

// Returns an empty string for a missing file too, so emptiness alone does not tell whether the
// file exists.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// args goes through the shell unquoted, so spaces separate arguments. Both output files are
// overwritten by each call; the returned strings are copies that stay valid.
ToolRun Redmap(const std::string& args) {
  std::string cmd = std::string(REDEDIT_BUILD_DIR "/redmap ") + args + " >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  ToolRun r;
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Slurp("out.txt");
  r.err = Slurp("err.txt");
  return r;
}

// Two castles, a town, a mine, a sawmill, a monster, a hero, an artifact, an obelisk, two gates.
std::unique_ptr<MapModel> SampleMap() {
  auto map = EmptyMap();
  for (int x = 0; x < 72; ++x)
    for (int y = 0; y < 72; ++y) map->CellAt(x, y).ground = 20;
  SetMapName(map->info, "Остров"_cp);
  // Holds quotes and a real backslash followed by a letter, the characters that plain output must
  // leave alone and JSON output must escape.
  SetMapDescription(map->info, "Скажи \"да\"\\нет"_cp);
  map->info.difficulty = 3;
  map->info.sizeClass = 2;
  PutTown(*map, 10, 10, 46, 0xA8, true);
  PutTown(*map, 20, 10, 118, 0xC1, false);
  PutTown(*map, 30, 10, 10, 0xA8, false);
  // These three lines make two mines in the output of info, not three, because the last one is
  // only a further part of the sawmill.
  Put(*map, 5, 30, 11, 17, 0x99);
  Put(*map, 8, 30, 11, 7, 0xA0);
  Put(*map, 9, 31, 11, 8, 0x20);  // the sawmill's other cell is no entrance
  Put(*map, 12, 30, 12, 5, 0x9A).recordIndex = 20;
  PutHero(*map, 14, 30, 3);
  Put(*map, 16, 30, 13, 9, 0xB0);
  Put(*map, 18, 30, 1, 15, 0x9B);
  Put(*map, 20, 30, 2, 7, 0xA9);
  Put(*map, 22, 30, 5, 7, 0xA9);
  return map;
}

class RedmapTool : public ::testing::Test {
 protected:
  void SetUp() override {
    BoxRecorder quiet;
    auto map = SampleMap();
    ASSERT_EQ(SaveMapToPath(*map, "sample.map"), MapFileStatus::kOk);
  }
  TempWorkingDir tmp;
};

}  // namespace

TEST_F(RedmapTool, HelpDescribesEveryCommand) {
  ToolRun r = Redmap("--help");
  EXPECT_EQ(r.exit, 0);
  for (const char* usage : {"redmap info [--json] [--balance] FILE", "redmap check FILE", "redmap resave IN OUT"})
    EXPECT_NE(r.out.find(usage), std::string::npos) << usage;
  EXPECT_EQ(Redmap("").exit, 64);
  EXPECT_EQ(Redmap("frobnicate x").exit, 64);
  EXPECT_EQ(Redmap("info").exit, 64);
  EXPECT_EQ(Redmap("info --bogus sample.map").exit, 64);
  EXPECT_EQ(Redmap("resave sample.map").exit, 64);
  // Each command tells its own usage, wherever --help stands on its line.
  for (const char* command : {"cells", "check", "diff", "export", "generate", "info", "play", "render", "resave"})
    for (const std::string& line : {std::string(command) + " --help", std::string(command) + " sample.map --help"}) {
      // --help wins over missing arguments: resave with one file is a usage mistake above, yet
      // with --help added it exits with 0.
      const ToolRun h = Redmap(line);
      EXPECT_EQ(h.exit, 0) << line << "\n" << h.err;
      EXPECT_EQ(h.out.rfind(std::string("usage: redmap ") + command + " ", 0), 0u) << line << "\n" << h.out;
      EXPECT_GT(h.out.find("Exit"), h.out.find('\n')) << line;
    }
}

TEST_F(RedmapTool, InfoPrintsKeyValueLinesInUtf8) {
  ToolRun r = Redmap("info sample.map");
  EXPECT_EQ(r.exit, 0) << r.err;
  // Compared as a whole, so the order of the lines is part of what is promised. The quotes and the
  // backslash of the description come out unescaped.
  EXPECT_EQ(r.out,
            "layout: current\n"
            "name: Остров\n"
            "description: Скажи \"да\"\\нет\n"
            "difficulty: 3\n"
            "size: 2\n"
            "records: 4\n"
            "castles: 2\n"
            "towns: 1\n"
            "mines: 2\n"
            "monsters: 1\n"
            "heroes: 1\n"
            "artifacts: 1\n"
            "obelisks: 1\n"
            "gates: 2\n");
  EXPECT_TRUE(r.err.empty());
}

TEST_F(RedmapTool, InfoJsonIsOneEscapedObject) {
  ToolRun r = Redmap("info --json sample.map");
  EXPECT_EQ(r.exit, 0) << r.err;
  // In the JSON itself the description reads \"да\"\\нет; the C++ literal doubles the escapes once
  // more.
  EXPECT_EQ(r.out,
            "{\"layout\":\"current\",\"name\":\"Остров\",\"description\":\"Скажи \\\"да\\\"\\\\нет\","
            "\"difficulty\":3,\"size\":2,\"records\":4,\"castles\":2,\"towns\":1,\"mines\":2,"
            "\"monsters\":1,\"heroes\":1,\"artifacts\":1,\"obelisks\":1,\"gates\":2}\n");
}

TEST_F(RedmapTool, InfoOfAnOldMapAndOfUnreadableFiles) {
  std::string bytes = Slurp("sample.map");
  // Builds an old-layout file by cutting the current one at both ends. The second argument of
  // substr is a length, so the skipped head has to be subtracted along with the tail.
  std::ofstream("old.map", std::ios::binary)
      << bytes.substr(kOffsetRecordMarker, bytes.size() - kOffsetRecordMarker - (kCellCount * 4 + 2));
  ToolRun r = Redmap("info old.map");
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out.rfind("layout: old\n", 0), 0u) << r.out;

  // Only the first 5000 bytes, so the map breaks off early. Like a missing file it must give 2, an
  // error naming the file, and nothing on stdout.
  std::ofstream("short.map", std::ios::binary) << bytes.substr(0, 5000);
  for (const char* file : {"missing.map", "short.map"}) {
    ToolRun bad = Redmap(std::string("info ") + file);
    EXPECT_EQ(bad.exit, 2) << file;
    EXPECT_TRUE(bad.out.empty()) << file;
    EXPECT_NE(bad.err.find(file), std::string::npos) << bad.err;
  }
}

TEST_F(RedmapTool, CheckPrintsProblemsInSaveOrderAndLeavesTheFileAlone) {
  std::string before = Slurp("sample.map");
  ToolRun r = Redmap("check sample.map");
  EXPECT_EQ(r.exit, 1) << r.err;
  EXPECT_EQ(r.out, "На карте меньше 4 замков!\n");
  EXPECT_EQ(Slurp("sample.map"), before);

  // One map in memory serves both halves: it is saved with problems first, then repaired in place
  // and saved again.
  auto map = SampleMap();
  Put(*map, 40, 40, 2, 7, 0xA9);  // a third gate: no gate problem either way
  Cell& tree = map->CellAt(50, 50);
  tree.upperGroup = 9;
  tree.upperSprite = 22;
  // With the two castles of the sample this makes five, so the message about fewer than 4 castles
  // goes away and the other problems are left.
  for (int i = 0; i < 3; ++i) PutTown(*map, 40 + 5 * i, 60, 22, 0xA8, true);
  {
    BoxRecorder quiet;
    // Problems do not stop a save, so the status is still kOk.
    ASSERT_EQ(SaveMapToPath(*map, "corrupt.map"), MapFileStatus::kOk);
  }
  r = Redmap("check corrupt.map");
  EXPECT_EQ(r.exit, 1);
  // The damaged cell at (50, 50) is reported before the castles without properties.
  EXPECT_EQ(r.out,
            "Data corrupt at    X:50   Y:50.  Try clearing the affected area and relaying anything "
            "you have there.\n"
            "Для некоторых замков не заданы свойства. Все эти замки будут превращены в города!\n");

  // tree still refers to the cell inside the map, so this undoes the damage set above.
  tree.upperGroup = 0;
  map->CellAt(20, 10).recordIndex = 0;  // the random castle without properties
  map->CellAt(30, 10).primaryType = 0xC1;
  for (auto& [x, y] : {std::pair{20, 10}, std::pair{30, 10}}) {
    // Both places get a record of their own. Its content is just ones, which check accepts.
    std::vector<uint8_t> record(kTownRecordSize, 1);
    // The cell keeps the index in one byte, hence the cast; it holds only while the map has few
    // records.
    map->CellAt(x, y).recordIndex = static_cast<uint8_t>(AddRecord(*map, record));
  }
  {
    BoxRecorder quiet;
    ASSERT_EQ(SaveMapToPath(*map, "clean.map"), MapFileStatus::kOk);
  }
  r = Redmap("check clean.map");
  EXPECT_EQ(r.exit, 0) << r.out;
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(Redmap("check missing.map").exit, 2);
}

TEST_F(RedmapTool, ResaveWritesWhatTheEditorWritesAndReportsFailures) {
  ToolRun r = Redmap("resave sample.map copy.map");
  EXPECT_EQ(r.exit, 0) << r.err;
  // sample.map was itself written by SaveMapToPath, so loading and saving it again has to give the
  // same bytes.
  EXPECT_EQ(Slurp("copy.map"), Slurp("sample.map"));
  EXPECT_EQ(Redmap("resave missing.map x.map").exit, 2);
  EXPECT_FALSE(fs::exists("x.map"));
  r = Redmap("resave sample.map no-such-folder/x.map");
  EXPECT_EQ(r.exit, 3);
  EXPECT_FALSE(r.err.empty());
}

// Hostile surroundings: a file-size limit, FIFOs named like maps, and temporary files left by a
// save that was killed. The old file stays byte for byte and no temporary file is left.
TEST_F(RedmapTool, ASizeLimitFailsTheSaveWithAMessageAndKeepsTheOldFile) {
  const std::string old = Slurp("sample.map");
  // The limit below is 8 blocks of 1024 bytes, 8192 in all. A smaller map would fit, and the save
  // would succeed without testing anything.
  ASSERT_GT(old.size(), 8192u);
  ASSERT_EQ(std::system("cp sample.map target.map"), 0);
  // `ulimit -f` in 1024-byte blocks, under bash whatever /bin/sh is.
  std::string cmd = std::string("bash -c 'ulimit -f 8; exec " REDEDIT_BUILD_DIR
                                "/redmap resave sample.map target.map' >out.txt 2>err.txt");
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  // This text belongs to the error a write returns at the limit, so the tool has to outlive the
  // signal that comes with it.
  EXPECT_NE(Slurp("err.txt").find("File too large"), std::string::npos) << Slurp("err.txt");
  EXPECT_EQ(Slurp("target.map"), old);
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().find(".target.map"), std::string::npos) << e.path();
}

TEST_F(RedmapTool, AFifoNamedLikeAMapIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo("pipe.map", 0600), 0);
  // `timeout` turns a hang into a failure instead of a stuck suite.
  for (const char* command : {"info", "check", "resave", "render"}) {
    // resave and render need an output name as well; without it they would stop with 64 before
    // looking at the FIFO.
    std::string args = std::string(command) + " pipe.map" +
                       (std::string(command) == "resave" ? " out.map" : "") +
                       (std::string(command) == "render" ? " -o out.png" : "");
    std::string cmd = "timeout 20 " REDEDIT_BUILD_DIR "/redmap " + args + " >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 2) << command;
    EXPECT_NE(Slurp("err.txt").find("not a regular file"), std::string::npos) << command << ": " << Slurp("err.txt");
  }
  EXPECT_FALSE(fs::exists("out.map"));
  // The archive too.
  ASSERT_EQ(mkfifo("pipe.agg", 0600), 0);
  // Here the map is fine and only the archive is a FIFO, so the refusal must come from opening the
  // archive.
  ToolRun r = Redmap("render sample.map -o out.png --data pipe.agg");
  EXPECT_EQ(r.exit, 2);
  EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
}

TEST_F(RedmapTool, ASaveRemovesTheTemporaryFilesOfKilledSavesAndNeverReadsThem) {
  // The child exits at once and is reaped below, which yields the number of a process that no
  // longer runs.
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  int status;
  waitpid(pid, &status, 0);
  // Temporary files are named after their target and the process writing them, so this one looks
  // like a save of out.map whose writer is gone.
  const std::string stale = ".out.map.tmp-" + std::to_string(pid) + "-abcdef";
  // The content is a complete, valid map, so the refusal by info can only come from the name.
  ASSERT_EQ(std::system(("cp sample.map " + stale).c_str()), 0);
  ToolRun info = Redmap("info " + stale);
  EXPECT_EQ(info.exit, 2);
  EXPECT_NE(info.err.find("unfinished save"), std::string::npos) << info.err;
  // Saving to out.map clears away leftovers of the same target.
  EXPECT_EQ(Redmap("resave sample.map out.map").exit, 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(Slurp("out.map").size(), Slurp("sample.map").size());
}
