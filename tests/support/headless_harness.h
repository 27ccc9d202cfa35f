// The headless harness: installs the scripted backend, and catches the end of the process so that
// every way out, FatalExit included, can be tested.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/headless/headless.h"

namespace harness {

// Runs `body`; returns the exit code when it ended the process, nothing when it returned.
std::optional<int> RunUntilExit(const std::function<void()>& body);

// Runs the whole editor (start-up with the real services, from the build folder's DATA/) on the
// installed headless backend with `script`; returns its exit code, or nothing when start-up
// returned (another copy, no window). The script's checks run inside the main loop.
// Recovery copies an earlier run left are removed first (kFresh, in the suite's own state folder),
// or kept for this run to offer (kOffered).
enum class Recovery { kFresh, kOffered };
std::optional<int> RunEditorWith(platform::HeadlessPlatform& backend, platform::Script script,
                                 const char* commandLine = "", Recovery recovery = Recovery::kFresh);

// A fixture with the headless backend installed and the process-wide objects reset before and
// after each test.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::HeadlessPlatform backend;
};

// Installs a fresh headless backend for the lifetime of the object (for code outside a fixture).
class ScopedHeadless {
 public:
  ScopedHeadless();
  ~ScopedHeadless();
  platform::HeadlessPlatform& backend() { return backend_; }

 private:
  platform::HeadlessPlatform backend_;
};

// Resets the process-wide objects and hooks between tests.
void ResetProcessState();

}  // namespace harness
