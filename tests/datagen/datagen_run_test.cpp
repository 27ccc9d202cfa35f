// datagen as the build runs it: the same sources give the same archive, and anything the editor
// would ask for that is missing or malformed stops the build with a message naming it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  // Stays -1 when the tool could not be started or was killed by a signal, so it never matches the
  // 0 or 1 the tests expect.
  int code = -1;
  std::string output;
};

Result Datagen(const fs::path& source, const fs::path& out) {
  // Leak checking is off so that a sanitizer build's leak report cannot change the exit code; 2>&1
  // puts error messages into the output the tests search.
  const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + REDEDIT_BUILD_DIR +
                          "/tools/datagen/datagen' --source '" + source.string() + "' --icons '" +
                          REDEDIT_BUILD_DIR + "/icons/icons.json' --catalogue '" + REDEDIT_BUILD_DIR +
                          "/po/en.mo' -o '" + out.string() + "' 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  // The pipe has been read to its end by now, so the tool cannot block on a full pipe while pclose
  // waits for it.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DatagenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run in parallel out of each other's directories.
    dir = fs::temp_directory_path() / ("datagen_run_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each test works on a copy, so AddLayout never touches the source tree.
    fs::copy(fs::path(REDEDIT_SOURCE_DIR) / "data", dir / "data", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }
  void AddLayout(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the layout is on disk before
    // Datagen runs.
    std::ofstream(dir / "data" / "layouts" / name) << text;
  }
  fs::path dir;
};

TEST_F(DatagenRun, SameSourcesGiveTheSameBytes) {
  if (!fs::exists(REDEDIT_TEST_ARCHIVE)) GTEST_SKIP() << "no built archive";
  const Result r = Datagen(dir / "data", dir / "again.agg");
  ASSERT_EQ(r.code, 0) << r.output;
  // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary archives.
  EXPECT_TRUE(Slurp(dir / "again.agg") == Slurp(REDEDIT_TEST_ARCHIVE));
  EXPECT_FALSE(fs::exists(dir / "again.agg.part"));
}

TEST_F(DatagenRun, MalformedLayoutStopsTheBuildBeforeAnythingIsWritten) {
  // The button on the second line has no pressed field, hence broken.txt:2 in the message.
  AddLayout("broken.txt", "window 100 100\nbutton 0 0 20 20 set \"buttons.icn\" normal 1\n");
  const Result r = Datagen(dir / "data", dir / "out.agg");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("broken.txt:2: field 'pressed' is missing"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir / "out.agg"));
}

TEST_F(DatagenRun, ResourceALayoutNamesButTheArchiveLacksIsReportedByName) {
  AddLayout("lost.txt", "window 100 100\nsprite 0 0 20 20 set \"nothere.icn\" index 0\n");
  const Result r = Datagen(dir / "data", dir / "out.agg");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("missing entry nothere.icn (named by lost.bin)"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir / "out.agg"));
}

}  // namespace
