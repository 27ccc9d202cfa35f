/*
 * Passes a failed condition to the installed handler first, then prints and aborts should that
 * handler return or none be set.
 */
#include "core/check.h"

#include <cstdio>
#include <cstdlib>

namespace {
AssertionHandler gHandler = nullptr;
}

void SetAssertionHandler(AssertionHandler handler) { gHandler = handler; }

void Assert(bool condition, const char* module, int line) {
  if (condition) return;
  if (gHandler) gHandler(module ? module : "", line);
  std::fprintf(stderr, "Assert statement failed in module %s, line %d.\n", module ? module : "", line);
  std::abort();
}
