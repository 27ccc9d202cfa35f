/*
 * Keeps the one set of process-wide objects, built on first use, and can put it back to its
 * defaults.
 */
#include "base/system.h"

#include "base/input/input_manager.h"
#include "base/res/palette.h"

namespace sys {
namespace {
Objects& Storage() {
  static Objects objects;
  return objects;
}
}  // namespace

Objects& Get() { return Storage(); }

void Reset() {
  Objects& o = Storage();
  DestroyWorkingPalette();
  o.edit.reset();
  o.resource.reset();
  o.screen.reset();
  o.mouse.reset();
  o.input.reset();
  o.list.reset();
  // Cleared after the managers, whose destructors therefore still find the hooks set.
  o.hooks = Hooks{};
  o.clientWidth = 640;
  o.clientHeight = 480;
  o.shuttingDown = false;
  o.instanceMarkerHeld = false;
  o.inFatalExit = false;
  o.archivePath.clear();
  o.cursorColour = 1;
  o.cellInfoLevel = 0;
  o.startMap.clear();
}

void KeepUnsavedWork() {
  std::function<void()> keep = std::move(Get().hooks.keepUnsavedWork);
  // A moved-from std::function has an unspecified value, hence the explicit null; set before the
  // call, it makes a nested call from inside the hook return at once.
  Get().hooks.keepUnsavedWork = nullptr;
  if (!keep) return;
  try {
    keep();
  } catch (...) {
  }
}

}  // namespace sys
