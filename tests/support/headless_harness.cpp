#include "support/headless_harness.h"

#include "base/system.h"
#include "editor/main_window.h"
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
                                 const char* commandLine) {
  backend.SetScript(std::move(script));
  int result = 0;
  std::optional<int> code = RunUntilExit([&] { result = RunEditor(commandLine); });
  if (!code && result != 0) ADD_FAILURE() << "start-up returned " << result;
  return code;
}

void ResetProcessState() {
  sys::Reset();
  GetMainWindowHooks() = MainWindowHooks{};
}

void HeadlessTest::SetUp() {
  ResetProcessState();
  platform::Install(&backend);
}

void HeadlessTest::TearDown() {
  ResetProcessState();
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
