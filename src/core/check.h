// Assertion reports for code that knows nothing of the screen (the map model, the random sequence).
// The program installs how a failed assertion is reported; the engine's fatal-exit module installs
// its message box and exit, and without it the report goes to standard error and the process aborts.
#pragma once

using AssertionHandler = void (*)(const char* module, int line);

// Replaces the report of a failed assertion (null restores the one to standard error).
void SetAssertionHandler(AssertionHandler handler);
// Reports "Assert statement failed in module %s, line %d." through the handler; a handler that
// comes back ends the process all the same.
void Assert(bool condition, const char* module, int line);
