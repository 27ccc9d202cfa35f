// Start-up, run and the way into the single exit.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/manager.h"

class Palette;

// The object for each long-lived slot. DefaultServices() is the one place that chooses them; a
// service that is built replaces its stand-in there.
struct ServiceFactories {
  std::function<Manager*()> mouse;
  std::function<Manager*()> screen;
  std::function<Manager*()> resource;
  std::function<Palette*()> workingPalette;  // makes the working palette, which palette.h owns
  std::function<Manager*()> edit;
};
ServiceFactories DefaultServices();

// The first 60 characters of the command line.
std::string KeepCommandLine(const char* commandLine);
// Whether a command-line argument is switches ("/B0", "/d1", "/b0/D1": a slash, a letter and at
// most one character more, again and again) rather than the path of a map file.
bool IsSwitchArgument(const char* argument);
// Scans the kept command line for /B and /D and writes the two switches.
void ScanCommandLine(const std::string& kept, int& cursorColour, int& cellInfoLevel);

// Runs the editor. Returns 0 when start-up ends before the window exists (another copy runs, the
// window cannot be made); otherwise the program ends inside through FatalExit.
int RunEditor(const char* commandLine, const ServiceFactories& services = DefaultServices());
