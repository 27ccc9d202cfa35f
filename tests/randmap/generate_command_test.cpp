// redmap generate as people run it: the built tool, its files and its exit codes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/map_io.h"
#include "randmap_fixture.h"

namespace fs = std::filesystem;

namespace {

class GenerateCommand : public RandmapTest {
 protected:
  void SetUp() override {
    RandmapTest::SetUp();
    tool = fs::path(REDEDIT_BUILD_DIR) / "redmap";
    if (!fs::exists(tool)) GTEST_SKIP() << "redmap is not built";
    folder = fs::temp_directory_path() / ("randmap-tool-" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
    RandmapTest::TearDown();
  }
  int Run(const std::string& args) {
    const std::string cmd = tool.string() + " generate " + args + " >" + (folder / "out.txt").string() +
                            " 2>" + (folder / "err.txt").string();
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const fs::path& p) {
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
    EXPECT_FALSE(fs::exists(out)) << c.args;
  }
}

}  // namespace
