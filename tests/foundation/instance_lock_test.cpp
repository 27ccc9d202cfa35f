// The lock file that keeps a second copy from starting.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include <cstdlib>
#include <string>

#include "core/text.h"
#include "platform/instance_lock.h"

namespace {

// Exercises the lock through two holders in one process, then its file naming and its failure
// path. Acquire reports two things: the return value says whether the lock file could be used, and
// existed says whether somebody else holds it.
TEST(InstanceLock, SecondHolderSeesTheFirstUntilItLetsGo) {
  const std::string name = "Редактор Rededezid test "_cp + std::to_string(::getpid());
  platform::InstanceLock first, second;
  // Starts as the opposite of the expected value, so the check proves that Acquire wrote it.
  bool existed = true;
  ASSERT_TRUE(first.Acquire(name, existed));
  EXPECT_FALSE(existed);
  EXPECT_TRUE(first.Held());

  ASSERT_TRUE(second.Acquire(name, existed));
  EXPECT_TRUE(existed);
  EXPECT_FALSE(second.Held());

  first.Release();
  ASSERT_TRUE(second.Acquire(name, existed));
  EXPECT_FALSE(existed);
  second.Release();
  ::unlink(platform::InstanceLock::PathFor(name).c_str());
}

TEST(InstanceLock, NameCannotLeaveTheDirectory) {
  const std::string path = platform::InstanceLock::PathFor("../../etc/x");
  EXPECT_EQ(path.find("/../"), std::string::npos);
  // Replacing separators must not make two different names share a lock.
  EXPECT_NE(platform::InstanceLock::PathFor("a/b"), platform::InstanceLock::PathFor("a_b"));
}

TEST(InstanceLock, UnwritableDirectoryFails) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied because setenv may invalidate the pointer from getenv.
  const std::string saved = old ? old : "";
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent-dir-for-lock-test", 1);
  platform::InstanceLock lock;
  bool existed = true;
  EXPECT_FALSE(lock.Acquire("x", existed));
  EXPECT_FALSE(existed);
  if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
}

// Without XDG_RUNTIME_DIR the lock is in the user's own state folder, not in a folder every user
// shares: another user who holds (or squats) the name in the shared temporary folder stops
// nothing. The other user is `nobody`, run through setpriv.
TEST(InstanceLock, AnotherUserInTheSharedFolderBlocksNothing) {
  if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs root and setpriv to act as a second user";
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/rededit-sticky-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path sticky = pattern;
  fs::permissions(sticky, fs::perms(01777));
  const fs::path home = sticky / "home";
  fs::create_directory(home);
  fs::permissions(home, fs::perms(0700));
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  } saved[] = {{"XDG_RUNTIME_DIR", {}}, {"XDG_STATE_HOME", {}}, {"TMPDIR", {}}, {"HOME", {}}};
  for (Saved& v : saved)
    if (const char* now = std::getenv(v.name)) v.value = now;
  ::unsetenv("XDG_RUNTIME_DIR");
  ::unsetenv("XDG_STATE_HOME");
  ::setenv("TMPDIR", sticky.c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);

  const std::string name = "Редактор Rededezid test "_cp + std::to_string(::getpid());
  // The other user holds a lock file of the name in the shared folder, as the editor once made it.
  std::string shared = platform::InstanceLock::PathFor(name);
  shared = (sticky / fs::path(shared).filename()).string();
  const fs::path ready = sticky / "held";
  const std::string hold = "setsid setpriv --reuid=nobody --regid=nogroup --clear-groups sh -c 'umask 077; exec flock -n " +
                           shared + " sh -c \"touch " + ready.string() + "; exec sleep 30\"' </dev/null >/dev/null 2>&1 & echo $!";
  FILE* started = ::popen(hold.c_str(), "r");
  ASSERT_NE(started, nullptr);
  int holder = 0;
  EXPECT_EQ(std::fscanf(started, "%d", &holder), 1);
  ::pclose(started);
  for (int i = 0; i < 400 && !fs::exists(ready); ++i) ::usleep(5000);
  ASSERT_TRUE(fs::exists(ready)) << "the other user could not take the lock file";

  platform::InstanceLock lock;
  bool existed = true;
  EXPECT_TRUE(lock.Acquire(name, existed));
  EXPECT_FALSE(existed);
  EXPECT_TRUE(lock.Held());
  const fs::path own = platform::InstanceLock::PathFor(name);
  EXPECT_EQ(own.parent_path(), home / ".local" / "state" / "rededit");
  EXPECT_EQ(fs::status(own.parent_path()).permissions(), fs::perms::owner_all);
  lock.Release();

  if (holder > 0) ::kill(-holder, SIGKILL);  // its whole session: flock and the command under it
  for (const Saved& v : saved)
    if (v.value) ::setenv(v.name, v.value->c_str(), 1);
    else ::unsetenv(v.name);
  ::usleep(20000);
  fs::remove_all(sticky);
}

}  // namespace
