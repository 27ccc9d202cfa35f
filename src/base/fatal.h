// The single exit path and the assertion report. Every way out of the program ends in FatalExit.
#pragma once

#include "core/check.h"

// Never returns. With a message, shows it first (caption "Неожиданное прерывание программы") and
// exits 1; without one (the normal end) exits 0.
[[noreturn]] void FatalExit(const char* message = nullptr);
[[noreturn]] void OutOfMemory();
[[noreturn]] void FileOpenFailed(const char* fileName);
// Assert (core/check.h) reports a failed assertion here: "Assert statement failed in module %s,
// line %d." in a message box, then FatalExit with the same text.
void ReportFailedAssertion(const char* module, int line);
