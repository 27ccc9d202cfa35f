#include "base/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/input/input_manager.h"
#include "base/res/palette.h"
#include "base/system.h"
#include "core/language.h"
#include "core/text.h"
#include "platform/platform.h"

[[noreturn]] void FatalExit(const char* message) {
  sys::Objects& s = sys::Get();
  platform::Platform& host = platform::Get();
  // A failure inside the shutdown below (an assertion in some Close) must not start it again.
  // A message says the program failed: its exit code says so too. Only the normal end (no
  // message, also when the shutdown comes back here without one) exits 0.
  static int exitCode = 0;
  if (!s.inFatalExit || message) exitCode = message ? 1 : 0;
  if (s.inFatalExit) {
    s.inFatalExit = false;
    host.EndProcess(exitCode);
    std::abort();
  }
  s.inFatalExit = true;

  if (message) {
    sys::KeepUnsavedWork();
    std::string shown(lang::Tr(message));
    if (shown.size() > 299) shown.resize(299);
    if (s.hooks.leaveFullScreen) s.hooks.leaveFullScreen();
    host.ShowMessageBox(shown, lang::Tr("Неожиданное прерывание программы"_cp), platform::BoxIcon::Error);
  }
  s.shuttingDown = true;
  if (s.list) ShutdownSystem(*s.list);
  if (s.instanceMarkerHeld) {
    host.ReleaseInstanceMarker();
    s.instanceMarkerHeld = false;
  }
  // The edit manager is no longer listed, so it goes without a Close.
  s.edit.reset();
  DestroyWorkingPalette();
  s.resource.reset();
  s.screen.reset();
  s.mouse.reset();
  s.input.reset();
  s.list.reset();
  if (s.hooks.releaseDisplay) s.hooks.releaseDisplay();
  if (s.hooks.releaseMenu) s.hooks.releaseMenu();
  s.inFatalExit = false;
  host.EndProcess(exitCode);
  std::abort();  // a backend whose EndProcess came back
}

[[noreturn]] void OutOfMemory() { FatalExit("Out of Memory"); }

[[noreturn]] void FileOpenFailed(const char* fileName) {
  FatalExit(lang::Format(200, "Ошибка открытия файла %s!"_cp, fileName ? fileName : "").c_str());
}

namespace {
// Every program that can end through FatalExit reports its assertions the same way.
[[maybe_unused]] const bool gAssertionsReported = (SetAssertionHandler(&ReportFailedAssertion), true);
}  // namespace

void ReportFailedAssertion(const char* module, int line) {
  char buffer[300];
  std::snprintf(buffer, sizeof buffer, "Assert statement failed in module %s, line %d.",
                module ? module : "", line);
  // Kept before the box too: a termination signal ends the program while the box is up.
  sys::KeepUnsavedWork();
  platform::Get().ShowMessageBox(buffer, "Assert Failure", platform::BoxIcon::Error);
  FatalExit(buffer);
}
