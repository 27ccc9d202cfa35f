/*
 * Keeps one process-wide backend pointer; Install must run before Get, which otherwise prints an
 * error and aborts the program.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
Platform* gBackend = nullptr;
}

Platform& Get() {
  if (!gBackend) {
    std::fputs("internal error: no platform backend installed\n", stderr);
    std::abort();
  }
  return *gBackend;
}

void Install(Platform* backend) { gBackend = backend; }
bool Installed() { return gBackend != nullptr; }

}  // namespace platform
