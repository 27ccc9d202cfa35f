// redmap generate as people run it: the built tool, its files and its exit codes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "editor/map_io.h"
#include "randmap_fixture.h"

namespace fs = std::filesystem;

namespace {

// These tests start the built redmap through the shell and judge it by its exit code, its printed
// text and the files it leaves. The fixture gives each test a scratch folder, and Run puts
// standard output into out.txt and standard error into err.txt there. The next run overwrites
// both, so a test has to read them first. The batch tests below build on the same fixture and
// compare whole folders, the index files and single maps made from the same seeds.
class GenerateCommand : public RandmapTest {
 protected:
  void SetUp() override {
    RandmapTest::SetUp();
    tool = fs::path(REDEDIT_BUILD_DIR) / "redmap";
    if (!fs::exists(tool)) GTEST_SKIP() << "redmap is not built";
    // The process number keeps test programs running side by side out of each other's folders.
    folder = fs::temp_directory_path() / ("randmap-tool-" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    // TearDown also runs after a skipped SetUp, when folder is still empty. The error code
    // overload keeps a failed removal from throwing.
    if (!folder.empty()) fs::remove_all(folder, ignored);
    RandmapTest::TearDown();
  }
  // The arguments go to the shell unquoted, so it splits them at spaces. The result is the tool's
  // exit code, or -1 if the command did not exit normally.
  int Run(const std::string& args) {
    const std::string cmd = tool.string() + " generate " + args + " >" + (folder / "out.txt").string() +
                            " 2>" + (folder / "err.txt").string();
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const fs::path& p) {
    // Binary mode keeps the bytes as they are for comparing maps. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path tool, folder;
};

TEST_F(GenerateCommand, WritesTheSameMapForTheSameSeedWithFourCastles) {
  const fs::path a = folder / "A.MAP", b = folder / "B.MAP", c = folder / "C.MAP";
  ASSERT_EQ(Run(a.string() + " --seed 7"), 0);
  EXPECT_EQ(Read(folder / "out.txt").rfind("seed 7:", 0), 0u);
  // The option stands before the file name here and after it above; equal files show that the
  // order makes no difference.
  ASSERT_EQ(Run("--seed 7 " + b.string()), 0);
  ASSERT_EQ(Run(c.string() + " --seed 7 --grass 100 --trees 100"), 0);
  EXPECT_EQ(Read(a), Read(b));
  EXPECT_NE(Read(a), Read(c));
  ASSERT_EQ(LoadMapFromPath(*map, a), MapFileStatus::kOk);
  EXPECT_EQ(randmap::CountCastles(*map), 4);
  ASSERT_EQ(LoadMapFromPath(*map, c), MapFileStatus::kOk);
  EXPECT_EQ(CountClass(TERRAIN_WATER), 0);
}

TEST_F(GenerateCommand, RefusesWrongCommandLinesAndUnwritableFiles) {
  const std::string out = (folder / "X.MAP").string();
  struct Case {
    std::string args;
    int exit;
  } cases[] = {
      {"", 64},
      {out + " --seed", 64},
      {out + " --seed 12x", 64},
      {out + " --mines 101", 64},
      {out + " --grass -5", 64},
      {out + " --size 3", 64},
      {out + " " + out, 64},
      {(folder / "no-such-folder" / "X.MAP").string() + " --seed 1", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.exit) << c.args;
    // Checked after each case, so a refused command line must not leave even an empty map file
    // behind.
    EXPECT_FALSE(fs::exists(out)) << c.args;
  }
}

}  // namespace

namespace {

class BatchCommand : public GenerateCommand {
 protected:
  // The folder's files by name, bytes and all.
  std::map<std::string, std::string> Files(const fs::path& dir) {
    // A directory is listed in no fixed order; the map sorts by name, so two folders compare equal
    // exactly when their names and bytes do.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = Read(e.path());
    return files;
  }
  // A line end at the very end of the text adds no empty line, so six printed lines give a size of
  // 6.
  std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
  }
  // Like Run but with the subcommand left to the caller. It writes the same out.txt and err.txt,
  // so diff or info replaces what generate printed.
  int Tool(const std::string& args) {
    const std::string cmd = tool.string() + " " + args + " >" + (folder / "out.txt").string() + " 2>" +
                            (folder / "err.txt").string();
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(BatchCommand, AnyNumberOfJobsGivesTheSameFilesAndEachMapAsItsSeedAlone) {
  std::map<std::string, std::string> first;
  std::string firstOut;
  // One job, fewer jobs than the six maps, and more jobs than maps.
  for (int jobs : {1, 3, 16}) {
    SCOPED_TRACE(jobs);
    const fs::path dir = folder / ("jobs" + std::to_string(jobs));
    ASSERT_EQ(Run(dir.string() + " --count 6 --seed 40 --mines 80 --jobs " + std::to_string(jobs)), 0)
        << Read(folder / "err.txt");
    const auto files = Files(dir);
    // The last line names the folder.
    std::string out = Read(folder / "out.txt");
    // Cut off because the folder differs from round to round; the lines before it must be the same
    // for any number of jobs.
    out = out.substr(0, out.rfind("6 maps in "));
    if (first.empty()) {
      // The round with one job is the reference for the others, and its folder jobs1 is used again
      // below.
      first = files;
      firstOut = out;
      continue;
    }
    EXPECT_TRUE(files == first);
    EXPECT_EQ(out, firstOut);
  }
  ASSERT_EQ(first.size(), 8u);  // six maps, index.json, index.csv: nothing left over
  ASSERT_EQ(Lines(firstOut).size(), 6u);
  // Lines come in seed order, not in the order the jobs finish: the second one belongs to seed 40
  // + 1 = 41, padded to ten digits in the file name.
  EXPECT_EQ(Lines(firstOut)[1].rfind("seed-0000000041.MAP: seed 41, 1 attempt, fairness 0.", 0), 0u)
      << firstOut;
  // Each map is its seed's map alone, named after the seed and describing how it was made.
  for (int seed : {40, 45}) {
    const fs::path alone = folder / "alone.MAP";
    ASSERT_EQ(Run(alone.string() + " --mines 80 --seed " + std::to_string(seed)), 0);
    const std::string name = "seed-00000000" + std::to_string(seed) + ".MAP";
    // diff exits with 1 because the name and the description differ. The summary checked below
    // then has to show that these two fields are the whole difference.
    EXPECT_EQ(Tool("diff " + alone.string() + " " + (folder / "jobs1" / name).string()), 1);
    const std::string said = Read(folder / "out.txt");
    EXPECT_NE(said.find("-> \"Seed " + std::to_string(seed) + "\""), std::string::npos) << said;
    // The third density is the 80 given with --mines, so the description must carry the settings
    // used and not just the defaults.
    EXPECT_NE(said.find("-> \"redmap seed " + std::to_string(seed) +
                        " shares 30/30/20/0/0/0/20 densities 50/50/80/50/50\""),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("summary: 2 information fields, 0 cells and 0 records differ"), std::string::npos)
        << seed;
  }
  // A playable batch: the same maps for any number of jobs, each the seed's playable map alone.
  for (int jobs : {1, 4}) {
    const fs::path dir = folder / ("playable" + std::to_string(jobs));
    ASSERT_EQ(Run(dir.string() + " --count 4 --seed 7 --playable --jobs " + std::to_string(jobs)), 0)
        << Read(folder / "err.txt");
  }
  EXPECT_TRUE(Files(folder / "playable1") == Files(folder / "playable4"));
  ASSERT_EQ(Run((folder / "symmetric").string() + " --count 2 --seed 7 --symmetric --jobs 2"), 0)
      << Read(folder / "err.txt");
  const fs::path alone = folder / "alone.MAP";
  for (const char* kind : {"playable", "symmetric"}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(Run(alone.string() + " --" + kind + " --seed 8"), 0);
    // The playable batches went into playable1 and playable4, the symmetric one into a folder
    // without a number.
    const std::string dir = std::string(kind) + (kind[0] == 'p' ? "1" : "");
    EXPECT_EQ(Tool("diff " + alone.string() + " " + (folder / dir / "seed-0000000008.MAP").string()), 1);
    EXPECT_NE(Read(folder / "out.txt").find("summary: 2 information fields, 0 cells and 0 records differ"),
              std::string::npos);
  }
  EXPECT_EQ(Tool("info " + (folder / "symmetric" / "seed-0000000008.MAP").string()), 0);
  EXPECT_NE(Read(folder / "out.txt").find("description: redmap seed 8 shares 30/30/20/0/0/0/20 densities "
                                          "50/50/50/50/50 symmetric\n"),
            std::string::npos);
}

// Many batches into one folder that is not there yet, all at once, again and again: one writes
// at a time and the others are refused with the reason, the folder holds the maps of the batches
// that ran and nothing else, and the index is that of one of them.
TEST_F(BatchCommand, ManyBatchesIntoOneFolderAtOnce) {
  constexpr int kRuns = 8;
  // The names have a fixed length of 5 + 10 + 4 = 19 characters, which the search through the
  // index below relies on.
  const auto seedFile = [](int seed) {
    char name[32];
    std::snprintf(name, sizeof name, "seed-%010d.MAP", seed);
    return std::string(name);
  };
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path dir = folder / ("shared" + std::to_string(round)) / "maps";
    const fs::path logs = folder / ("logs" + std::to_string(round));
    // The shell opens the log files before the tool starts, so their folder has to exist. The
    // shared folder is left for the batches to make, its parent included.
    fs::create_directories(logs);
    // Each batch runs in a background subshell with its own output, error and exit files. A plain
    // wait returns 0 whatever the batches did, so their results are taken from the exit files.
    const std::string script = "for i in $(seq 0 " + std::to_string(kRuns - 1) + "); do ( " + tool.string() +
                               " generate " + dir.string() + " --count 3 --jobs 2 --seed $i >" +
                               logs.string() + "/out$i 2>" + logs.string() + "/err$i; echo $? >" + logs.string() +
                               "/exit$i ) & done; wait";
    ASSERT_EQ(std::system(script.c_str()), 0);
    std::set<std::string> expected;
    std::vector<std::set<std::string>> ran;
    for (int i = 0; i < kRuns; ++i) {
      const int exit = std::atoi(Read(logs / ("exit" + std::to_string(i))).c_str());
      const std::string err = Read(logs / ("err" + std::to_string(i)));
      if (exit != 0) {
        EXPECT_EQ(exit, 3) << err;
        EXPECT_NE(err.find("another batch is writing into"), std::string::npos) << err;
        continue;
      }
      std::set<std::string> maps;
      for (int k = 0; k < 3; ++k) maps.insert(seedFile(i + k));
      // Batch i makes seeds i to i + 2, so neighbours overlap: if batches 0 and 1 both ran, the
      // set holds seeds 0 to 3, four files and not six.
      expected.insert(maps.begin(), maps.end());
      ran.push_back(maps);
    }
    // Refusing everyone would satisfy the checks above, so at least one batch must have got
    // through.
    ASSERT_FALSE(ran.empty());
    std::set<std::string> found, indexed;
    for (const auto& [name, bytes] : Files(dir))
      if (name != "index.json" && name != "index.csv") found.insert(name);
    EXPECT_EQ(found, expected);
    const std::string index = Read(dir / "index.json");
    // The searched text is 8 characters long, so at + 8 is where the file name begins, and going
    // on from there finds the next entry.
    for (size_t at = 0; (at = index.find("\"file\":\"", at)) != std::string::npos; at += 8)
      indexed.insert(index.substr(at + 8, seedFile(0).size()));
    // The files may come from several batches, but the index must match one batch exactly; a
    // mixture of two would equal none of the sets.
    EXPECT_NE(std::find(ran.begin(), ran.end(), indexed), ran.end()) << index;
  }
}

// A batch killed part way leaves staging files; the next batch into the folder removes them.
TEST_F(BatchCommand, ABatchKilledPartWayLeavesNothingTheNextOneKeeps) {
  const fs::path dir = folder / "killed";
  // Made beforehand because staged lists the folder at once, perhaps before the batch has started,
  // and listing a missing folder throws.
  fs::create_directories(dir);
  // Staging files are told apart by the dot their names begin with.
  const auto staged = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string()[0] == '.';
    return n;
  };
  for (int round = 0; round < 3; ++round) {
    std::fflush(nullptr);
    const pid_t batch = fork();
    if (batch == 0) {
      const std::string t = tool.string(), d = dir.string();
      // The count is far more than can be finished before the kill. The argument list has to end
      // with a null pointer of type char*, hence the cast.
      execl(t.c_str(), t.c_str(), "generate", d.c_str(), "--count", "100000", "--jobs", "4",
            static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit ends the forked copy without running the test
      // program's exit handlers.
      _exit(127);
    }
    // Killed while its workers have finished maps waiting in the folder.
    for (int wait = 0; wait < 2000 && staged() == 0; ++wait) usleep(5000);
    // The loop above waits at most 2000 times 5 ms, about ten seconds. SIGKILL cannot be caught,
    // so the batch gets no chance to tidy up after itself.
    kill(batch, SIGKILL);
    waitpid(batch, nullptr, 0);
    usleep(50000);  // its workers go with it
  }
  ASSERT_EQ(Run(dir.string() + " --count 1 --seed 3"), 0) << Read(folder / "err.txt");
  // Maps the killed batches had put in place may stay; none of their staging files does.
  std::set<std::string> left;
  // Keeps the names that matter: staging files, anything that is not a map, and the new map. Other
  // seed files are passed over, since finished maps of the killed batches may remain.
  for (const auto& [name, bytes] : Files(dir))
    if (name[0] == '.' || name.rfind("seed-", 0) != 0 || name == "seed-0000000003.MAP") left.insert(name);
  EXPECT_EQ(left, (std::set<std::string>{"index.csv", "index.json", "seed-0000000003.MAP"}));
}

TEST_F(BatchCommand, IndexHoldsWhatInfoSaysOfEveryMap) {
  const fs::path dir = folder / "maps";
  ASSERT_EQ(Run(dir.string() + " --count 4 --seed 1 --jobs 2"), 0) << Read(folder / "err.txt");
  const std::string index = Read(dir / "index.json");
  const std::vector<std::string> csv = Lines(Read(dir / "index.csv"));
  // A heading and four rows. As the seeds start at 1, the row of a seed has the seed itself as its
  // index.
  ASSERT_EQ(csv.size(), 5u);
  EXPECT_EQ(csv[0].rfind("file,seed,attempts,castles,towns,mines,sawmill,lab,mine2,", 0), 0u) << csv[0];
  EXPECT_EQ(index.rfind("{\"seed\":1,\"count\":4,\"settings\":{\"water\":30,", 0), 0u) << index;
  for (int seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    const std::string name = "seed-000000000" + std::to_string(seed) + ".MAP";
    ASSERT_EQ(Tool("info --json --balance " + (dir / name).string()), 0);
    std::string info = Read(folder / "out.txt");
    ASSERT_GE(info.size(), 3u);
    // Dropping 3 characters takes off the opening brace, the closing brace and the line end:
    // {"a":1} with its line end has 8, and the 5 from position 1 are "a":1.
    info = info.substr(1, info.size() - 3);  // without the braces and the line end
    EXPECT_NE(index.find("{\"file\":\"" + name + "\",\"seed\":" + std::to_string(seed) + ",\"attempts\":"),
              std::string::npos);
    // An index entry has the file, seed and attempts in front, so the text of info is looked for
    // inside it, without its braces.
    EXPECT_NE(index.find(info), std::string::npos) << info;
    // The CSV row ends with the same spread and fairness.
    const std::string spread = info.substr(info.find("\"spread\":") + 9, 5);
    const std::string fairness = info.substr(info.find("\"fairness\":") + 11, 5);
    const std::string& row = csv[static_cast<size_t>(seed)];
    EXPECT_EQ(row.rfind(name + "," + std::to_string(seed) + ",", 0), 0u) << row;
    // Two commas and two values of five characters make the 12 compared.
    EXPECT_EQ(row.substr(row.size() - 12), "," + spread + "," + fairness) << row;
    // Seed 1 is one of the maps that would be left with a lone gate.
    EXPECT_EQ(info.find("\"gates\":1,"), std::string::npos);
  }
}

TEST_F(BatchCommand, MinFairnessDiscardsMapsBelowItAndSaysHowMany) {
  const fs::path a = folder / "a", b = folder / "b";
  ASSERT_EQ(Run(a.string() + " --count 3 --seed 0 --min-fairness 0.7 --jobs 1"), 0);
  const std::vector<std::string> out = Lines(Read(folder / "out.txt"));
  ASSERT_EQ(Run(b.string() + " --count 3 --seed 0 --min-fairness 0.7 --jobs 5"), 0);
  EXPECT_TRUE(Files(a) == Files(b));
  std::vector<std::string> again = Lines(Read(folder / "out.txt"));
  ASSERT_EQ(again.size(), out.size());
  // The folders differ, so the last line is made equal before the outputs are compared. The
  // folders' files were already compared above, index files included.
  again.back() = out.back();  // it names the folder
  EXPECT_EQ(again, out);
  int kept = 0, discarded = 0;
  for (const std::string& line : out) {
    // The closing line also speaks of discarded maps, so the start is checked too: "seed " with a
    // space marks a discarded map, "seed-" a file that was kept.
    if (line.find("discarded") != std::string::npos && line.rfind("seed ", 0) == 0) {
      ++discarded;
      EXPECT_LT(std::stod(line.substr(line.find("fairness ") + 9, 5)), 0.7) << line;
    } else if (line.rfind("seed-", 0) == 0) {
      ++kept;
      // The fairness is the last word of a kept map's line, so the number after the last space is
      // read.
      EXPECT_GE(std::stod(line.substr(line.rfind(' ') + 1)), 0.7) << line;
    }
  }
  EXPECT_EQ(kept, 3);
  EXPECT_GT(discarded, 0);  // with the defaults most maps are less fair than that
  // Three maps and the two index files; discarded maps leave no file.
  EXPECT_EQ(Files(a).size(), 5u);
  const std::string index = Read(a / "index.json");
  // Each seed tried was either kept or discarded, so the two counts from the printed lines must
  // add up to the number in the index.
  EXPECT_NE(index.find("\"minFairness\":0.700,\"tried\":" + std::to_string(kept + discarded) +
                       ",\"discarded\":" + std::to_string(discarded) + ","),
            std::string::npos)
      << index.substr(0, 300);
  EXPECT_NE(out.back().find(std::to_string(discarded) + " discarded below fairness 0.700"), std::string::npos)
      << out.back();

  // No map is that fair: a hundred seeds a map are tried, the index says so, exit 5.
  const fs::path c = folder / "c";
  EXPECT_EQ(Run(c.string() + " --count 1 --seed 0 --min-fairness 1 --jobs 8"), 5);
  EXPECT_NE(Read(folder / "err.txt").find("only 0 of 1 maps reached fairness 1.000 in 100 seeds"),
            std::string::npos)
      << Read(folder / "err.txt");
  EXPECT_NE(Read(c / "index.json").find("\"tried\":100,\"discarded\":100,\"maps\":[\n]}"), std::string::npos);
  // The two index files are written even when no map was good enough.
  EXPECT_EQ(Files(c).size(), 2u);
}

TEST_F(BatchCommand, BadInputGetsAClearMessageAndExit64) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // tool looks at the file.
  std::ofstream(folder / "plain.txt") << "not a folder";
  const std::string dir = (folder / "maps").string();
  struct Case {
    std::string args;
    int exit;
    const char* says;
  } cases[] = {
      {(folder / "plain.txt").string() + " --count 2", 64, "is not a folder"},
      {dir + " --count 0", 64, "--count needs a whole number 1..1000000, not 0"},
      {dir + " --count 1000001", 64, "--count needs a whole number 1..1000000"},
      {dir + " --count 2 --jobs 0", 64, "--jobs needs a whole number 1..256, not 0"},
      {dir + " --count 2 --jobs 9999", 64, "--jobs needs a whole number 1..256"},
      {dir + " --count 2 --min-fairness 1.5", 64, "--min-fairness needs a number 0..1, not 1.5"},
      {dir + " --count 2 --min-fairness -0.1", 64, "--min-fairness needs a number 0..1"},
      {dir + " --count 2 --min-fairness 0.5.1", 64, "--min-fairness needs a number 0..1"},
      {dir + " --count 2 --mines 500", 64, "--mines needs a whole number 0..100, not 500"},
      {dir + " --count 2 --seed 4294967295", 64, "run past 4294967295"},
      {dir + " --jobs 2", 64, "--jobs and --min-fairness go with --count"},
      {dir + " --count", 64, "--count needs a number"},
      {(folder / "plain.txt" / "sub").string() + " --count 1", 3, "cannot make the folder"},
  };
  // Wrong values exit with 64, and a folder that cannot be made, here because its parent is a
  // plain file, with 3. The seed case fails on the sum: two maps from 4294967295 would need seed
  // 4294967296, past the 32-bit range.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), c.exit);
    EXPECT_NE(Read(folder / "err.txt").find(c.says), std::string::npos) << Read(folder / "err.txt");
    // Checked after each case: wrong input must be noticed before the output folder is made.
    EXPECT_FALSE(fs::exists(dir));
  }
  EXPECT_EQ(Read(folder / "plain.txt"), "not a folder");
}

}  // namespace

namespace {

class BatchOnATerminal : public GenerateCommand {};

TEST_F(BatchOnATerminal, ProgressIsOneBarRedrawnInPlace) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) for a terminal";
  const fs::path dir = folder / "maps";
  // script(1) runs the command on a pseudo-terminal and copies what it shows.
  const std::string command = "script -qec '" + tool.string() + " generate " + dir.string() +
                              " --count 3 --seed 2 --jobs 2' /dev/null >" + (folder / "tty.txt").string() +
                              " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string shown = Read(folder / "tty.txt");
  // The carriage return moves back to the start of the line, so a new bar covers the last one.
  // Forty signs are the full bar, reached at 3 of 3.
  EXPECT_NE(shown.find("\r[" + std::string(40, '#') + "] 3/3 maps"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("seed-0000000002.MAP: seed 2"), std::string::npos) << shown;  // no line per map
  EXPECT_NE(shown.find("3 maps in " + dir.string()), std::string::npos) << shown;
  // The last of the three maps: seeds 2, 3 and 4.
  EXPECT_TRUE(fs::exists(dir / "seed-0000000004.MAP"));
}

}  // namespace
