#include "support/headless_harness.h"

#include <cstdlib>

#include "base/system.h"
#include "core/language.h"
#include "base/wait.h"
#include "editor/main_window.h"
#include "editor/recovery.h"
#include "editor/startup.h"

namespace harness {

std::optional<int> RunUntilExit(const std::function<void()>& body) {
  try {
    body();
  } catch (const platform::ProcessExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

std::optional<int> RunEditorWith(platform::HeadlessPlatform& backend, platform::Script script,
                                 const char* commandLine, Recovery recovery) {
  // A run that ended with unsaved changes left a recovery copy, which this run would offer.
  if (recovery == Recovery::kFresh && std::getenv("XDG_STATE_HOME")) recovery::RemoveAll();
  backend.SetScript(std::move(script));
  int result = 0;
  std::optional<int> code = RunUntilExit([&] { result = RunEditor(commandLine); });
  if (!code && result != 0) ADD_FAILURE() << "start-up returned " << result;
  return code;
}

void ResetProcessState() {
  sys::Reset();
  // Only in the suite's own state folder: the test main points XDG_STATE_HOME there.
  if (std::getenv("XDG_STATE_HOME")) recovery::RemoveAll();
  GetMainWindowHooks() = MainWindowHooks{};
  SetTimerDues({});
}

void HeadlessTest::SetUp() {
  ResetProcessState();
  platform::Install(&backend);
}

void HeadlessTest::TearDown() {
  ResetProcessState();
  // A test that switched the interface to English leaves the next one in Russian.
  lang::Set(lang::Language::kRussian);
  platform::Install(nullptr);
}

ScopedHeadless::ScopedHeadless() {
  ResetProcessState();
  platform::Install(&backend_);
}

ScopedHeadless::~ScopedHeadless() {
  ResetProcessState();
  platform::Install(nullptr);
}

}  // namespace harness
