// Every path that writes a file, made to fail: a file-size limit that stops the write part way, a
// folder that may not be written (as a user without the right, so that it holds for root too), a
// directory where the file should go. Each time the old file is left as it was, no temporary file
// stays behind, and the failure is said. And a save killed at random moments leaves the old file
// or the new one, never a torn one.
#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/durable_file.h"
#include "editor/recovery.h"
#include "editor/settings.h"
#include "model/map_model.h"
#include "redmap/tool_run.h"

namespace {

namespace fs = std::filesystem;

using toolrun::Slurp;

void Spit(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

enum class Fault { kSizeLimit, kNoPermission, kDirectoryInTheWay, kFullDisk };
constexpr Fault kFaults[] = {Fault::kSizeLimit, Fault::kNoPermission, Fault::kDirectoryInTheWay, Fault::kFullDisk};

const char* Name(Fault f) {
  switch (f) {
    case Fault::kSizeLimit: return "a file-size limit part way through";
    case Fault::kNoPermission: return "a folder that may not be written";
    case Fault::kDirectoryInTheWay: return "a directory in the way";
    default: return "a full disk";
  }
}

// A full disk needs a small file system of its own, mounted in a mount namespace of the child's:
// where that is not allowed (no CAP_SYS_ADMIN) the case is left out.
constexpr int kNoFullDisk = 77;

struct Outcome {
  int exit = -1;
  std::string err;
  // kFullDisk: the target and its folder are checked inside the child, where the disk is.
  bool intact = false;
  std::vector<std::string> leftOver;
};

std::vector<std::string> LeftOver(const fs::path& folder, const std::vector<std::string>& expected);

// A folder of its own that a user without rights can read too.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "rededit-faults-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    fs::permissions(dir, fs::perms(0755));
  }
  ~Folder() {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
      if (e.is_directory(ec)) fs::permissions(e.path(), fs::perms(0755), ec);
    fs::permissions(dir, fs::perms(0755), ec);
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

// Runs `body` in a child process under the fault on `target` (whose folder is made read-only, or
// which becomes a directory); `sizeLimit` is the file-size limit for kSizeLimit, and the room left
// on the full disk of kFullDisk. For kFullDisk the
// child sees `root` (which holds the target) on a full file system with a copy of its files, and
// checks there that the target still holds `old` and what its folder gained. The child's stderr is
// kept; the folder is writable again afterwards.
Outcome UnderFault(Fault fault, const fs::path& target, long sizeLimit, const std::function<int()>& body,
                   const fs::path& root = {}, const std::string& old = {}) {
  const fs::path folder = target.parent_path();
  const std::string tag = std::to_string(getpid());
  const fs::path errFile = fs::temp_directory_path() / ("rededit-faults-err-" + tag);
  const fs::path resultFile = fs::temp_directory_path() / ("rededit-faults-result-" + tag);
  const fs::path disk = fs::temp_directory_path() / ("rededit-faults-disk-" + tag);
  if (fault == Fault::kNoPermission) fs::permissions(folder, fs::perms(0755 & ~0222));
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    FILE* err = std::fopen(errFile.c_str(), "w");
    if (err) dup2(fileno(err), 2);
    if (fault == Fault::kSizeLimit) {
      rlimit limit{static_cast<rlim_t>(sizeLimit), static_cast<rlim_t>(sizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Root writes into any folder: the write is made as a user without that right.
    if (fault == Fault::kNoPermission && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    if (fault != Fault::kFullDisk) _exit(body());
    std::error_code ec;
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        !fs::create_directory(disk, ec) || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m") != 0)
      _exit(kNoFullDisk);
    fs::copy(root, disk, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    // Filled up, then `sizeLimit` bytes given back: the new file begins, and the disk runs out.
    const int filler = open((disk / ".filler").c_str(), O_WRONLY | O_CREAT, 0600);
    static char block[4096];
    off_t size = 0;
    for (ssize_t n; (n = write(filler, block, sizeof block)) > 0;) size += n;
    if (ftruncate(filler, std::max<off_t>(size - sizeLimit, 0)) != 0) _exit(kNoFullDisk);
    close(filler);
    if (mount(disk.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) != 0) _exit(kNoFullDisk);
    const std::vector<std::string> before = LeftOver(folder, {".filler"});
    std::fflush(nullptr);
    const pid_t run = fork();
    if (run == 0) _exit(body());
    int status = 0;
    waitpid(run, &status, 0);
    std::ofstream result(resultFile);
    result << (Slurp(target) == old ? "intact" : "changed") << "\n";
    std::vector<std::string> expected = before;
    expected.push_back(".filler");
    for (const std::string& name : LeftOver(folder, expected)) result << name << "\n";
    result.close();
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (fault == Fault::kNoPermission) fs::permissions(folder, fs::perms(0755));
  Outcome o;
  o.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.err = Slurp(errFile);
  std::istringstream result(Slurp(resultFile));
  std::string line;
  if (std::getline(result, line)) o.intact = line == "intact";
  while (std::getline(result, line)) o.leftOver.push_back(line);
  std::error_code ec;
  fs::remove(errFile, ec);
  fs::remove(resultFile, ec);
  fs::remove(disk, ec);
  return o;
}

// Runs a built tool with arguments in `cwd` (inside the child: exec never returns on success).
int Exec(const fs::path& cwd, const std::string& tool, const std::vector<std::string>& args) {
  if (chdir(cwd.c_str()) != 0) return 98;
  std::vector<std::string> all = {std::string(REDEDIT_BUILD_DIR "/") + tool};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int devnull = open("/dev/null", O_WRONLY);
  if (devnull >= 0) dup2(devnull, 1);
  execv(argv[0], argv.data());
  return 97;
}

// What is left of a failed write beside the target: temporary files of any name.
std::vector<std::string> LeftOver(const fs::path& folder, const std::vector<std::string>& expected) {
  std::vector<std::string> extra;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) extra.push_back(name);
  }
  return extra;
}

// A map to write, made by the tool itself.
std::string MakeMap(const fs::path& at, int seed) {
  const std::string cmd = std::string(REDEDIT_BUILD_DIR "/redmap generate ") + at.string() + " --seed " +
                          std::to_string(seed) + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return Slurp(at);
}

// One writing path: the command that writes `target` (a file name in the work folder), the exit code
// and the words of its failure, and a file-size limit below the size of what it writes.
struct WritingPath {
  const char* what;
  const char* target;
  long sizeLimit;
  int failExit;
  const char* says;
  std::function<int(const fs::path& work)> run;
  // An export writes its tile sets beside the map, whole, before the map itself: those may stay
  // when the map cannot be written, temporary files may not.
  bool writesCompanions = false;
  // Whether the failure says why (the editor's own message for a failed save names only the file).
  bool saysWhy = true;
};

// The files a failed write left beside its target that it should not have.
std::vector<std::string> Unwanted(std::vector<std::string> names, bool companionsMayStay) {
  if (companionsMayStay) std::erase_if(names, [](const std::string& n) { return !IsUnfinishedWriteName(n); });
  return names;
}

class WriteFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The work folder: a map to read, the archive, a map folder, the play scripts.
    fs::create_directory(work.dir / "DATA");
    fs::create_symlink(fs::path(REDEDIT_TEST_ARCHIVE), work.dir / "DATA" / "valdor.agg");
    fs::create_directory(work.dir / "MAPS");
    MakeMap(work.dir / "in.map", 5);
    Spit(work.dir / "save.txt", "save OLD\n");
    Spit(work.dir / "shot.txt", "shot old.png\n");
    Spit(work.dir / "screenshot.txt", "key shift+F12\n");
    fs::create_directory(work.dir / "batch");
    for (const char* n : {"MAPS", "DATA", "batch"}) fs::permissions(work.dir / n, fs::perms(0755));
  }
  Folder work;
};

// Every command that writes a file, each in the form the table of faults runs.
std::vector<WritingPath> WritingPaths() {
  const auto redmap = [](std::vector<std::string> args) {
    return [args](const fs::path& w) { return Exec(w, "redmap", args); };
  };
  return {
      {"redmap resave", "old.map", 20000, 3, "old.map", redmap({"resave", "in.map", "old.map"})},
      {"redmap generate", "old.map", 20000, 3, "old.map", redmap({"generate", "old.map", "--seed", "9"})},
      {"redmap render", "old.png", 1000, 3, "old.png", redmap({"render", "in.map", "-o", "old.png"})},
      {"redmap export", "old.tmx", 1000, 3, "cannot write", redmap({"export", "in.map", "-o", "old.tmx"}), true},
      {"redmap generate --count (a batch)", "batch/seed-0000000009.MAP", 20000, 3, "seed-0000000009.MAP",
       redmap({"generate", "batch", "--count", "1", "--seed", "9", "--jobs", "1"})},
      {"the editor's save button (redmap play save)", "MAPS/OLD.MAP", 20000, 3, "could not be saved",
       redmap({"play", "save.txt"}), false, false},
      {"a picture of the screen (redmap play shot)", "old.png", 1000, 3, "old.png", redmap({"play", "shot.txt"})},
      // The editor goes on after a screenshot it could not write.
      {"a screenshot (Shift+F12)", "shot0000.raw", 100000, 0, "screenshot", redmap({"play", "screenshot.txt"})},
  };
}

TEST_F(WriteFaults, EveryWritingPathKeepsTheOldFileAndSaysWhatHappened) {
  for (const WritingPath& p : WritingPaths())
    for (Fault fault : kFaults) {
      SCOPED_TRACE(std::string(p.what) + " with " + Name(fault));
      const fs::path target = work.dir / p.target;
      const std::string old = "the old file, which must stay as it is";
      if (fault == Fault::kDirectoryInTheWay) {
        fs::create_directory(target);
        Spit(target / "inside", old);
      } else {
        Spit(target, old);
        fs::permissions(target, fs::perms(0644));
      }
      const std::vector<std::string> before = LeftOver(target.parent_path(), {});
      const Outcome o = UnderFault(fault, target, p.sizeLimit, [&] { return p.run(work.dir); }, work.dir, old);
      fs::remove_all(target.parent_path() / ".filler");
      if (o.exit == kNoFullDisk) {
        std::printf("no full disk here (a mount namespace of its own is not allowed): %s left out\n", p.what);
        fs::remove_all(target);
        continue;
      }
      EXPECT_EQ(o.exit, p.failExit) << o.err;
      EXPECT_NE(o.err.find(p.says), std::string::npos) << o.err;
      if (fault == Fault::kFullDisk) {
        EXPECT_TRUE(o.intact) << "the old file was changed";
        EXPECT_EQ(Unwanted(o.leftOver, p.writesCompanions), std::vector<std::string>{}) << "a temporary file stayed";
      } else if (fault == Fault::kDirectoryInTheWay) {
        EXPECT_TRUE(fs::is_directory(target));
        EXPECT_EQ(Slurp(target / "inside"), old);
      } else {
        EXPECT_TRUE(Slurp(target) == old) << "the old file was changed";
      }
      const std::vector<std::string> left = LeftOver(target.parent_path(), before);
      EXPECT_EQ(Unwanted(left, p.writesCompanions), std::vector<std::string>{}) << "a temporary file stayed";
      for (const std::string& name : left) fs::remove(target.parent_path() / name);
      fs::remove_all(target);
    }
}

// A FIFO, a device or a socket at the target is refused before anything is written, with the
// reason, and stays what it was; a symbolic link stays a link while the file it names is written.
TEST_F(WriteFaults, EveryWritingPathRefusesWhatIsNotAFileAndWritesThroughALink) {
  const std::string old = "the old file, which must stay as it is";
  fs::create_directory(work.dir / "real");
  fs::permissions(work.dir / "real", fs::perms(0755));
  for (const WritingPath& p : WritingPaths()) {
    const fs::path target = work.dir / p.target;
    const std::vector<std::string> before = LeftOver(target.parent_path(), {});
    const auto run = [&] {
      std::fflush(nullptr);
      const std::string errFile = (work.dir / "err.txt").string();
      const pid_t pid = fork();
      if (pid == 0) {
        const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        _exit(p.run(work.dir));
      }
      int status = 0;
      waitpid(pid, &status, 0);
      return std::pair(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), Slurp(errFile));
    };
    const auto check = [&](const char* kind, const char* says, bool (*still)(const fs::path&)) {
      SCOPED_TRACE(std::string(p.what) + " over " + kind);
      const auto [exit, err] = run();
      EXPECT_EQ(exit, p.failExit) << err;
      EXPECT_NE(err.find(p.says), std::string::npos) << err;
      if (p.saysWhy) {
        EXPECT_NE(err.find(says), std::string::npos) << err;
      }
      EXPECT_TRUE(still(target));
      std::vector<std::string> left = LeftOver(target.parent_path(), before);
      std::erase(left, target.filename().string());
      std::erase(left, "err.txt");
      EXPECT_EQ(Unwanted(left, p.writesCompanions), std::vector<std::string>{}) << "a temporary file stayed";
      for (const std::string& name : left) fs::remove_all(target.parent_path() / name);
      fs::remove(target);
    };
    ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
    check("a FIFO", "FIFO", [](const fs::path& t) { return fs::is_fifo(fs::symlink_status(t)); });
    // A device node of the folder's own where that is allowed (as root), else a link to the null device.
    if (mknod(target.c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0) fs::create_symlink("/dev/null", target);
    check("a device", "device", [](const fs::path& t) { return fs::is_character_file(t); });
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    SCOPED_TRACE(std::string(p.what) + " through a link");
    const fs::path real = work.dir / "real" / target.filename();
    Spit(real, old);
    fs::create_symlink(fs::relative(real, target.parent_path()), target);
    const auto [exit, err] = run();
    EXPECT_EQ(exit, 0) << err;
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_regular_file(real));
    EXPECT_NE(Slurp(real), old);
    std::vector<std::string> left = LeftOver(target.parent_path(), before);
    std::erase(left, target.filename().string());
    for (const char* written : {"err.txt", "index.json", "index.csv"}) std::erase(left, written);
    EXPECT_EQ(Unwanted(left, p.writesCompanions), std::vector<std::string>{});
    EXPECT_EQ(LeftOver(real.parent_path(), {real.filename().string()}), std::vector<std::string>{});
    for (const std::string& name : left) fs::remove_all(target.parent_path() / name);
    fs::remove(target);
    fs::remove(real);
  }
}

// Writers inside the editor: the settings file (written at start-up when missing and whenever a
// setting changes) and the recovery copy of unsaved work.
struct InProcessWriter {
  const char* what;
  const char* variable;  // the folder it writes below comes from this environment variable
  long sizeLimit;
  const char* says;
  std::function<fs::path()> writeFirst;  // writes the old file and names it
  std::function<void()> writeAgain;      // writes it with other contents
};

MapModel* RecoveredMap(uint8_t ground) {
  static MapModel map;
  std::strncpy(map.fileName, "OLD.MAP", sizeof map.fileName - 1);
  map.changed = true;
  map.CellAt(3, 4).ground = ground;
  return &map;
}

TEST_F(WriteFaults, WritersInsideTheEditorKeepTheOldFileAndSayWhatHappened) {
  const InProcessWriter writers[] = {
      {"the settings file", "XDG_CONFIG_HOME", 200, "the settings were not saved",
       [] {
         LoadSettings();  // writes the defaults
         return fs::path(SettingsFilePath());
       },
       [] {
         GetSettings().musicVolume = GetSettings().musicVolume == 5 ? 6 : 5;
         SaveSettings();
       }},
      {"the recovery copy", "XDG_STATE_HOME", 20000, "cannot write the recovery copy",
       [] {
         recovery::SetOwner(getpid());  // the children that write again are this editor
         EXPECT_TRUE(recovery::Write(*RecoveredMap(20)));
         return recovery::CopyPath("OLD.MAP");
       },
       [] { recovery::Write(*RecoveredMap(40)); }},
  };
  for (const InProcessWriter& w : writers) {
    const char* previous = std::getenv(w.variable);
    const std::string kept = previous ? previous : "";
    setenv(w.variable, work.dir.c_str(), 1);
    const fs::path file = w.writeFirst();
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    for (const auto& e : fs::recursive_directory_iterator(work.dir))
      if (e.is_directory()) fs::permissions(e.path(), fs::perms(0755));
    for (Fault fault : kFaults) {
      SCOPED_TRACE(std::string(w.what) + " with " + Name(fault));
      const std::string old = Slurp(file);
      if (fault == Fault::kDirectoryInTheWay) fs::rename(file, work.dir / "kept"), fs::create_directory(file);
      const Outcome o = UnderFault(
          fault, file, w.sizeLimit,
          [&] {
            w.writeAgain();
            return 0;
          },
          work.dir, old);
      if (o.exit == kNoFullDisk) continue;
      if (fault == Fault::kFullDisk) {
        EXPECT_TRUE(o.intact) << "the old file was changed";
        EXPECT_EQ(o.leftOver, std::vector<std::string>{});
      }
      EXPECT_EQ(o.exit, 0);
      EXPECT_NE(o.err.find(w.says), std::string::npos) << o.err;
      if (fault == Fault::kDirectoryInTheWay) {
        EXPECT_TRUE(fs::is_directory(file));
        fs::remove(file);
        fs::rename(work.dir / "kept", file);
      }
      EXPECT_TRUE(Slurp(file) == old) << "the old file was changed";
      EXPECT_EQ(LeftOver(file.parent_path(), {file.filename().string()}), std::vector<std::string>{});
    }
    if (previous) setenv(w.variable, kept.c_str(), 1);
    else unsetenv(w.variable);
  }
  recovery::SetOwner(0);
}

// `redmap resave` killed with SIGKILL at random moments, again and again: the target is each time
// the old map or the new one, byte for byte. REDEDIT_KILL_LOOPS sets the number of kills (default
// 60); the last successful save clears what the killed ones left.
TEST_F(WriteFaults, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  const fs::path target = work.dir / "target.map";
  const std::string oldMap = MakeMap(target, 1), newMap = MakeMap(work.dir / "new.map", 2);
  ASSERT_NE(oldMap, newMap);
  Spit(target, oldMap);
  const char* loopsText = std::getenv("REDEDIT_KILL_LOOPS");
  const int loops = loopsText ? std::atoi(loopsText) : 60;
  // How long a whole save takes, so the kills fall from its start to its end.
  auto resave = [&](const fs::path& from) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(Exec(work.dir, "redmap", {"resave", from.filename().string(), "target.map"}));
    return pid;
  };
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(resave("new.map"), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_EQ(Slurp(target), newMap);

  Spit(work.dir / "in-old.map", oldMap);
  std::mt19937 rng(19);
  int oldSeen = 0, newSeen = 0, torn = 0;
  for (int i = 0; i < loops; ++i) {
    // Each round saves the other map over the target, so old and new swap.
    const bool targetIsNew = Slurp(target) == newMap;
    const pid_t pid = resave(targetIsNew ? work.dir / "in-old.map" : work.dir / "new.map");
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % (whole.count() + 1)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    const std::string now = Slurp(target);
    if (now == oldMap) ++oldSeen;
    else if (now == newMap) ++newSeen;
    else ++torn;
  }
  EXPECT_EQ(torn, 0) << "of " << loops << " kills";
  std::printf("%d kills: %d left the old map, %d the new one, %d a torn file\n", loops, oldSeen, newSeen, torn);
  waitpid(resave("new.map"), &status, 0);
  EXPECT_EQ(Slurp(target), newMap);
  EXPECT_EQ(LeftOver(work.dir, {"DATA", "MAPS", "batch", "in.map", "new.map", "in-old.map", "target.map", "save.txt",
                                "shot.txt", "screenshot.txt"}),
            std::vector<std::string>{});
}

}  // namespace
