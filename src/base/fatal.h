// The single exit path and the assertion report. Every way out of the program ends in FatalExit.
#pragma once

// Never returns. With a message, shows it first (caption "Неожиданное прерывание программы").
[[noreturn]] void FatalExit(const char* message = nullptr);
[[noreturn]] void OutOfMemory();
[[noreturn]] void FileOpenFailed(const char* fileName);
// Reports "Assert statement failed in module %s, line %d." and ends through FatalExit.
void Assert(bool condition, const char* module, int line);
