// Durable writes and careful opens: what a failing disk, a size limit, a FIFO or a killed writer
// leave behind.
#include "core/durable_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DurableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/durable-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Everything in the folder but the named files: what a write left behind.
  std::vector<std::string> Leftovers(std::initializer_list<std::string> keep) {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (std::find(keep.begin(), keep.end(), name) == keep.end()) left.push_back(name);
    }
    return left;
  }
  // A pid that ran and ended: its temporary files are stale.
  static pid_t DeadPid() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status;
    ::waitpid(pid, &status, 0);
    return pid;
  }
  fs::path dir;
};

TEST_F(DurableFile, ReplacesTheFileAndKeepsItsPermissions) {
  fs::path target = dir / "a.map";
  ASSERT_TRUE(WriteFileDurably(target, std::string_view("old"), nullptr));
  ::chmod(target.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(WriteFileDurably(target, std::string_view("new bytes"), &error)) << error;
  EXPECT_EQ(Read(target), "new bytes");
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(Leftovers({"a.map"}).empty());
}

TEST_F(DurableFile, AFailedWriteKeepsTheOldFileAndLeavesNothing) {
  fs::path target = dir / "a.map";
  ASSERT_TRUE(WriteFileDurably(target, std::string_view("old"), nullptr));
  // A folder in the way, and a folder that does not exist.
  fs::create_directory(dir / "sub.map");
  std::string error;
  EXPECT_FALSE(WriteFileDurably(dir / "sub.map", std::string_view("x"), &error));
  EXPECT_NE(error.find("sub.map"), std::string::npos) << error;
  EXPECT_FALSE(WriteFileDurably(dir / "none" / "b.map", std::string_view("x"), &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_EQ(Read(target), "old");
  EXPECT_TRUE(Leftovers({"a.map", "sub.map"}).empty());
}

// Under a file-size limit the write fails with EFBIG instead of the process dying by SIGXFSZ; the
// old file is intact and the partial temporary file is gone.
TEST_F(DurableFile, ASizeLimitFailsTheWriteInsteadOfKillingTheWriter) {
  fs::path target = dir / "big.map";
  ASSERT_TRUE(WriteFileDurably(target, std::string_view("old"), nullptr));
  ::signal(SIGXFSZ, SIG_DFL);  // as a program starts: the writer must ignore it itself
  pid_t pid = ::fork();
  if (pid == 0) {
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<uint8_t> bytes(100000, 7);
    std::string error;
    bool ok = WriteFileDurably(target, bytes, &error);
    ::_exit(!ok && error.find("File too large") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(target), "old");
  EXPECT_TRUE(Leftovers({"big.map"}).empty());
}

TEST_F(DurableFile, ASuccessfulWriteRemovesOnlyTheStaleTemporariesOfItsTarget) {
  fs::path target = dir / "A.MAP";
  const std::string dead = ".A.MAP.tmp-" + std::to_string(DeadPid()) + "-abcdef";
  const std::string live = ".A.MAP.tmp-1-ghijkl";                    // pid 1 always runs
  const std::string other = ".B.MAP.tmp-" + std::to_string(DeadPid()) + "-mnopqr";  // another target
  for (const std::string& name : {dead, live, other}) std::ofstream(dir / name) << "partial";
  ASSERT_TRUE(WriteFileDurably(target, std::string_view("map"), nullptr));
  EXPECT_FALSE(fs::exists(dir / dead));
  EXPECT_TRUE(fs::exists(dir / live));
  EXPECT_TRUE(fs::exists(dir / other));
}

TEST(UnfinishedWriteName, RecognisesOnlyTheWritersOwnPattern) {
  struct Case {
    const char* name;
    bool unfinished;
  } cases[] = {
      {".A.MAP.tmp-123-abcdef", true},  {".a b.map.tmp-9-XyZ012", true},
      {"A.MAP", false},                 {".A.MAP", false},
      {".A.MAP.tmp--abcdef", false},    {".A.MAP.tmp-12x-abcdef", false},
      {".A.MAP.tmp-123-abc", false},    {"A.MAP.tmp-123-abcdef", false},
      {".tmp-123-abcdef", false},       {".A.MAP.XXXXXX", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUnfinishedWriteName(c.name), c.unfinished) << c.name;
}

TEST_F(DurableFile, OpeningForReadingRefusesWhatIsNotARegularFile) {
  fs::path fifo = dir / "pipe.map";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  // Returns at once: no writer is waited for.
  EXPECT_EQ(OpenRegularFileForReading(fifo, &error), -1);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_EQ(OpenRegularFileStream(dir, &error), nullptr);
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
  EXPECT_EQ(OpenRegularFileForReading(dir / "missing", &error), -1);

  ASSERT_TRUE(WriteFileDurably(dir / "plain.map", std::string_view("abc"), nullptr));
  int fd = OpenRegularFileForReading(dir / "plain.map", &error);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // reads block again as usual
  char buffer[4] = {};
  EXPECT_EQ(::read(fd, buffer, sizeof buffer), 3);
  ::close(fd);
}

// A device, a FIFO or a socket at the target is refused before anything is written: it stays what
// it was, and nothing is left beside it. A link to one is refused the same way.
TEST_F(DurableFile, RefusesADeviceAFifoOrASocketAndLeavesItAsItWas) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir / "socket").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A device node of our own where that is allowed (root); a link to the system's null device always.
  const bool ownDevice = ::mknod((dir / "device").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
  fs::create_symlink("/dev/null", dir / "to-null");
  struct Case {
    const char* name;
    const char* says;
    bool (*stillThere)(const fs::file_status&);
  } cases[] = {
      {"fifo", "FIFO", [](const fs::file_status& s) { return fs::is_fifo(s); }},
      {"socket", "socket", [](const fs::file_status& s) { return fs::is_socket(s); }},
      {"device", "device", [](const fs::file_status& s) { return fs::is_character_file(s); }},
      {"to-null", "device", [](const fs::file_status& s) { return fs::is_symlink(s); }},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "device" && !ownDevice) continue;
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(WriteFileDurably(dir / c.name, std::string_view("bytes"), &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_TRUE(c.stillThere(fs::symlink_status(dir / c.name)));
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  ::close(sock);
  EXPECT_TRUE(Leftovers({"fifo", "socket", "device", "to-null"}).empty());
}

// A link stays a link: the file it finally names is written durably (relative links read from
// their own folder, chains followed, a dangling link creates its file), and a loop is refused.
TEST_F(DurableFile, WritesThroughASymbolicLinkAndKeepsTheLink) {
  fs::create_directory(dir / "real");
  ASSERT_TRUE(WriteFileDurably(dir / "real" / "a.map", std::string_view("old"), nullptr));
  ::chmod((dir / "real" / "a.map").c_str(), 0640);
  fs::create_symlink("a.map", dir / "real" / "near");       // relative, in the target's folder
  fs::create_symlink("real/near", dir / "far");              // a chain from another folder
  fs::create_symlink(dir / "real" / "b.map", dir / "dangling");
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  std::string error;
  ASSERT_TRUE(WriteFileDurably(dir / "far", std::string_view("new"), &error)) << error;
  EXPECT_EQ(Read(dir / "real" / "a.map"), "new");
  EXPECT_TRUE(fs::is_symlink(dir / "far"));
  EXPECT_TRUE(fs::is_symlink(dir / "real" / "near"));
  struct stat st;
  ASSERT_EQ(::stat((dir / "real" / "a.map").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_TRUE(WriteFileDurably(dir / "dangling", std::string_view("made"), &error)) << error;
  EXPECT_EQ(Read(dir / "real" / "b.map"), "made");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_FALSE(WriteFileDurably(dir / "loop1", std::string_view("x"), &error));
  EXPECT_NE(error.find("loop1"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "loop1"));
  EXPECT_TRUE(Leftovers({"real", "far", "dangling", "loop1", "loop2"}).empty());
  std::vector<std::string> inReal;
  for (const auto& e : fs::directory_iterator(dir / "real")) inReal.push_back(e.path().filename().string());
  std::sort(inReal.begin(), inReal.end());
  EXPECT_EQ(inReal, (std::vector<std::string>{"a.map", "b.map", "near"}));
}

}  // namespace
