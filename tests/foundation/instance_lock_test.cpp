// The lock file that keeps a second copy from starting.
#include <gtest/gtest.h>

#include <unistd.h>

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

}  // namespace
