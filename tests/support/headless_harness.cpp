#include "support/headless_harness.h"

#include "base/system.h"
#include "editor/main_window.h"

namespace harness {

std::optional<int> RunUntilExit(const std::function<void()>& body) {
  try {
    body();
  } catch (const platform::ProcessExit& exit) {
    return exit.code;
  }
  return std::nullopt;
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
