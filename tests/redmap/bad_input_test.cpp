// Wrong arguments, unreadable files and absurd values for every redmap command: each is refused
// with its message and exit code, quickly, and never with a crash or a hang.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "redmap/tool_run.h"

namespace {

namespace fs = std::filesystem;

using toolrun::Slurp;

// Runs the built redmap program once per table row and compares its exit code and error text with
// what the row expects. The fixture makes a temporary folder the working directory and fills it
// with the files the rows name, which is why the arguments can be short relative names. Expect
// writes a step script if the row has one, starts the command through the shell under a time limit
// and reads back its captured stderr. All rows share one folder and run in order, so a row must
// not spoil the files that later rows use.
struct BadInput {
  const char* args;
  int exit;
  const char* says;  // a part of the message on stderr
  const char* script = nullptr;  // written to step.txt first, for the cases of play's steps
};

// Owns the temporary folder for the length of a test. The process's working directory is changed
// meanwhile, so relative paths in the test and in the commands it starts both resolve there.
class RedmapBadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before anything changes, so that TearDown can return to it.
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "redmap-bad-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
    // string literal.
    dir_ = mkdtemp(pattern.data());
    fs::current_path(dir_);
    // What the cases name: a map, a file too short for one, a folder, a FIFO, scripts.
    ASSERT_EQ(std::system(REDEDIT_BUILD_DIR "/redmap generate good.map --seed 3 >/dev/null 2>&1"), 0);
    std::ofstream("tiny.map") << "x";
    fs::create_directory("folder");
    // Opening a FIFO for reading normally blocks until a writer appears, and here none does. A
    // command that opens it without checking the file type would hang, which the time limit in
    // Expect turns into a failure.
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    std::ofstream("script.txt") << "key F3\n";
    // One byte more than 1 MiB, 1048577 in all.
    std::ofstream("huge.txt") << std::string((1 << 20) + 1, '#');
    fs::create_directory("DATA");
    // A link avoids copying the archive, and remove_all later deletes the link without following
    // it to the target.
    fs::create_symlink(fs::path(REDEDIT_TEST_ARCHIVE), "DATA/valdor.agg");
  }
  void TearDown() override {
    // Leaves the folder before deleting it, so the process is not left in a directory that no
    // longer exists. The error_code form of remove_all keeps a failed clean-up from throwing.
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs redmap with a time limit, so that a command that would wait forever fails the case.
  void Expect(const BadInput& c) {
    SCOPED_TRACE(std::string("redmap ") + c.args + (c.script ? std::string(" with ") + c.script : ""));
    // Opening the file truncates it, so no step of an earlier case remains. The temporary stream
    // closes at the end of the statement, so the text is on disk before redmap starts.
    if (c.script) std::ofstream("step.txt") << c.script << "\n";
    // The arguments go to the shell unquoted, so spaces separate them and an empty string runs
    // redmap with none. Input comes from /dev/null, so a command that reads stdin gets end of file
    // at once instead of waiting for a terminal.
    const std::string cmd = std::string("timeout 60 " REDEDIT_BUILD_DIR "/redmap ") + c.args + " </dev/null >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning only after a normal exit. A failed assertion here returns from
    // Expect alone, so the remaining cases still run.
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    const std::string err = Slurp("err.txt");
    // timeout exits with 124 when the limit runs out, which tells a hang from a wrong exit code.
    EXPECT_NE(code, 124) << "it did not end";
    EXPECT_EQ(code, c.exit) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }

 private:
  fs::path previous_, dir_;
};

TEST_F(RedmapBadInput, EveryCommandRefusesWhatItCannotUse) {
  // The codes follow the kind of failure: 64 for a command line that cannot be used, 2 for input
  // that cannot be read or a script step that does not parse, 3 for an output that cannot be
  // written, 4 for a valid step that fails when it is played. Numeric options are tried just past
  // their limits and far beyond them: a size of 99999999999999999999 does not even fit in 64 bits,
  // and must get the same message as 0.
  const BadInput cases[] = {
      {"", 64, "usage: redmap COMMAND"},
      {"nosuch", 64, "unknown command 'nosuch'"},
      {"info", 64, "FILE is missing"},
      {"info --bogus good.map", 64, "unknown option --bogus"},
      {"info missing.map", 2, "No such file or directory"},
      {"info tiny.map", 2, "damaged map file"},
      {"info folder", 2, "it is a folder"},
      {"info fifo", 2, "not a regular file"},
      {"check", 64, "FILE is missing"},
      {"check fifo", 2, "not a regular file"},
      {"resave good.map", 64, "IN and OUT are needed"},
      {"resave tiny.map out.map", 2, "damaged map file"},
      {"resave good.map folder", 3, "folder"},
      {"render good.map", 64, "no output file"},
      {"render good.map -o", 64, "-o needs a file name"},
      {"render good.map -o x.png --scale 7", 64, "--scale is 32 or 16"},
      {"render good.map -o x.png --size 0", 64, "--size needs a number from 1 to 16384"},
      {"render good.map -o x.png --size 99999999999999999999", 64, "--size needs a number from 1 to 16384"},
      {"render fifo -o x.png", 2, "not a regular file"},
      {"render good.map -o x.png --data fifo", 2, "fifo"},
      {"generate", 64, "OUT is needed"},
      {"generate o.map --seed -1", 64, "--seed needs a whole number 0..4294967295"},
      {"generate o.map --seed 99999999999", 64, "--seed needs a whole number 0..4294967295"},
      {"generate o.map --water 101", 64, "--water needs a whole number 0..100"},
      {"generate o.map --water", 64, "--water needs a number"},
      {"generate folder", 3, "folder"},
      {"play", 64, "no script"},
      {"play missing.txt", 2, "cannot read the script"},
      {"play folder", 2, "cannot read the script"},
      {"play fifo", 2, "cannot read the script"},
      {"play huge.txt", 2, "huge.txt"},
      {"play script.txt --seed x", 64, "--seed needs a number from 0 to 1000000000"},
      {"play script.txt --seed 1000000001", 64, "--seed needs a number from 0 to 1000000000"},
      {"play script.txt --workdir", 64, "--workdir needs a path"},
      {"play script.txt --workdir missing", 2, "does not exist"},
      {"play script.txt --data missing.agg", 2, "cannot open the data archive"},
      {"play script.txt --data fifo", 2, "fifo"},
      {"export", 64, "no map file"},
      {"export good.map", 64, "no output file"},
      {"export good.map -o", 64, "-o needs a file name"},
      {"export good.map -o x.tmx --scale 7", 64, "--scale is 32 or 16"},
      {"export good.map -o x.tmx --scale", 64, "--scale is 32 or 16"},
      {"export good.map -o x.tmx --bogus", 64, "unknown option --bogus"},
      {"export good.map good.map -o x.tmx", 64, "more than one map file"},
      {"export tiny.map -o x.tmx", 2, "damaged map file"},
      {"export fifo -o x.tmx", 2, "not a regular file"},
      {"export folder -o x.tmx", 2, "it is a folder"},
      {"export good.map -o x.tmx --data missing.agg", 2, "cannot open the data archive"},
      {"export good.map -o x.tmx --data fifo", 2, "not a regular file"},
      {"export good.map -o folder", 3, "folder"},
      {"diff", 64, "two map files are compared"},
      {"diff good.map", 64, "two map files are compared"},
      {"diff good.map good.map good.map", 64, "two map files are compared"},
      {"diff good.map good.map --bogus", 64, "unknown option --bogus"},
      {"diff good.map tiny.map", 2, "damaged map file"},
      {"diff fifo good.map", 2, "not a regular file"},
      {"diff good.map folder", 2, "it is a folder"},
      {"diff good.map missing.map", 2, "No such file or directory"},
      {"generate batch --count", 64, "--count needs a number"},
      {"generate batch --count 0", 64, "--count needs a whole number 1..1000000, not 0"},
      {"generate batch --count -1", 64, "--count needs a whole number 1..1000000, not -1"},
      {"generate batch --count 99999999999", 64, "--count needs a whole number 1..1000000"},
      {"generate batch --count x", 64, "--count needs a whole number 1..1000000, not x"},
      {"generate batch --count 2 --jobs 0", 64, "--jobs needs a whole number 1..256, not 0"},
      {"generate batch --count 2 --jobs 99999", 64, "--jobs needs a whole number 1..256"},
      {"generate batch --count 2 --jobs", 64, "--jobs needs a number"},
      {"generate batch --count 2 --min-fairness 2", 64, "--min-fairness needs a number 0..1, not 2"},
      {"generate batch --count 2 --min-fairness x", 64, "--min-fairness needs a number 0..1, not x"},
      {"generate batch --jobs 2", 64, "--jobs and --min-fairness go with --count"},
      {"generate batch --min-fairness 0.5", 64, "--jobs and --min-fairness go with --count"},
      {"generate good.map --count 2", 64, "OUTDIR good.map is not a folder"},
      {"generate fifo --count 2", 64, "is not a folder"},
      {"info --balance", 64, "FILE is missing"},
      {"info --balance tiny.map", 2, "damaged map file"},
      {"info --balance fifo", 2, "not a regular file"},
      {"info --balance --json folder", 2, "it is a folder"},
      {"cells", 64, "FILE is missing"},
      {"cells good.map --bogus", 64, "unknown option --bogus"},
      {"cells tiny.map", 2, "damaged map file"},
      {"cells fifo", 2, "not a regular file"},
      // play's steps: held keys, keys around pointer steps, widget ids
      {"play step.txt", 2, "'hold' takes the keys to hold", "hold"},
      {"play step.txt", 2, "'bogus' is not a set of modifiers", "hold bogus"},
      {"play step.txt", 2, "'hold' takes the keys to hold", "hold shift shift"},
      {"play step.txt", 2, "'bogus' is not a set of modifiers", "release bogus"},
      {"play step.txt", 2, "'release' takes the keys to let go", "release shift extra"},
      {"play step.txt", 2, "'click' takes X Y", "click ctrl+ 1"},
      {"play step.txt", 2, "'bogus+' is not a set of modifiers", "click bogus+ 1 2"},
      {"play step.txt", 2, "a position is X 0..639 and Y 0..479", "click ctrl+ 700 2"},
      {"play step.txt", 2, "'drag' takes X1 Y1 X2 Y2", "drag shift+ 1 2 3"},
      {"play step.txt", 2, "a position is X 0..639 and Y 0..479", "move alt+ -1 5"},
      {"play step.txt", 2, "a widget id is a number from 0 to 32767", "press 99999"},
      {"play step.txt", 2, "a widget id is a number from 0 to 32767", "rpress -5"},
      {"play step.txt", 4, "has no widget 4000", "press 4000"},
  };
  // For the row with "click ctrl+ 700 2", Expect writes that line to step.txt and runs "play
  // step.txt"; 700 is past the last column, 639, so exit code 2 and the position message are
  // expected.
  for (const BadInput& c : cases) Expect(c);
}

}  // namespace
