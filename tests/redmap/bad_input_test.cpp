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

#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

using harness::FileBytes;

struct BadInput {
  const char* args;
  int exit;
  const char* says;  // a part of the message on stderr
};

class RedmapBadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "redmap-bad-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    fs::current_path(dir_);
    // What the cases name: a map, a file too short for one, a folder, a FIFO, scripts.
    ASSERT_EQ(std::system(REDEDIT_BUILD_DIR "/redmap generate good.map --seed 3 >/dev/null 2>&1"), 0);
    std::ofstream("tiny.map") << "x";
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    std::ofstream("script.txt") << "key F3\n";
    std::ofstream("huge.txt") << std::string((1 << 20) + 1, '#');
    fs::create_directory("DATA");
    fs::create_symlink(fs::path(REDEDIT_TEST_ARCHIVE), "DATA/valdor.agg");
  }
  void TearDown() override {
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs redmap with a time limit, so that a command that would wait forever fails the case.
  void Expect(const BadInput& c) {
    SCOPED_TRACE(std::string("redmap ") + c.args);
    const std::string cmd = std::string("timeout 60 " REDEDIT_BUILD_DIR "/redmap ") + c.args + " </dev/null >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    const std::string err = FileBytes("err.txt");
    EXPECT_NE(code, 124) << "it did not end";
    EXPECT_EQ(code, c.exit) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }

 private:
  fs::path previous_, dir_;
};

TEST_F(RedmapBadInput, EveryCommandRefusesWhatItCannotUse) {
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
  };
  for (const BadInput& c : cases) Expect(c);
}

}  // namespace
