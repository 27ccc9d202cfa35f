// The monkey: the whole editor on the headless backend, fed random events (keys with and without
// modifiers, typed text, clicks, right clicks, drags, waits, presses of the widgets the top window
// really has, which also answer the message boxes, menu commands, loads and saves of a few maps)
// and checked after every event.
//
// A run is a list of steps in the language of `redmap play` plus two of its own: `menu N` (command
// N of the main window's menu bar) and `closeall` (close every window over the editing screen, with
// Cancel, No, OK or Yes, Escape, a click or Enter, and fail when that does not get back to it). A
// step that cannot be carried out (a widget the top window does not have, a load while a dialog is
// open) is skipped, so any part of a run is a run too: that is what lets a failing run shrink. When
// the editor quits, it is started again for the rest (every second start with /D1, the switch of
// the raw cell window).
//
// After every step:
//   records   1 <= record count <= 255, each record in use 70 or 75 bytes; every town, castle and
//             hero cell of the map, and of the undo snapshot while undo can be used (the editing
//             screen is on top), that names a record (index not 0) names one in use of its size
//   save      the map, as a save would adjust it, encodes, decodes and installs to the same model
//   windows   the stack's links, levels and focus agree, its bottom is the base window, and no
//             more than a handful of windows are on it
//   close     (closeall) every window over the editing screen can be closed
//   frame     the screen manager's frame buffer is the program's, 640 x 480, and what the display
//             was last given is what the frame buffer holds
//   responds  the editor came back for the next step within its time
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace monkey {

struct Stats {
  size_t steps = 0;       // steps run
  size_t skipped = 0;     // steps that could not be carried out
  size_t sessions = 0;    // editor starts
  size_t boxes = 0;       // steps taken while a message box was on top
  size_t saves = 0, loads = 0, closes = 0;
  size_t roundTrips = 0;  // save checks made (the map had changed)
  size_t deepestStack = 0;
  std::vector<std::string> windowsSeen;  // names of the top windows met
};

struct Result {
  bool failed = false;
  std::string invariant;  // which check failed ("records", "save", ...), empty when none
  std::string what;       // its message
  size_t failedStep = 0;  // index of the step after which it failed
  std::vector<std::string> script;  // the steps run (random runs: as generated)
  Stats stats;
};

// Runs `events` random steps chosen from `seed`, in a process of its own (so each run starts from
// the same state whatever ran before it). `trace`, when given, receives every step as it is chosen
// (so a run whose process dies leaves its script behind).
Result RunRandom(uint64_t seed, size_t events, const std::string& trace = "");
// Runs the given steps, in a process of its own; those that cannot be carried out are skipped.
Result Replay(const std::vector<std::string>& script);

// Runs the steps in a child process: "" when they pass, else the invariant that failed, "hang"
// when a step took over five minutes, or "crash" when the child died (a signal, a sanitizer's
// report).
std::string ReplayInChild(const std::vector<std::string>& script);

// The shortest script found that still fails the same way (`invariant` as above): cut after the
// failing step, then leave out halves, quarters, ... down to single steps while it keeps failing.
// `budget` bounds the number of replays.
std::vector<std::string> Shrink(std::vector<std::string> script, const std::string& invariant,
                                size_t failedStep, size_t budget = 4000);

// The script as a file's text: a comment header, one step a line.
std::string FormatScript(const std::vector<std::string>& script, const std::string& header);
// Lines of a script file, comments and blank lines left out.
std::vector<std::string> ReadScript(const std::string& text);

// A step that takes longer than this many seconds ends the process by SIGALRM (0, the default:
// no limit); for runs in a child process, where the parent reports it as "hang".
void SetStepWatchdog(unsigned seconds);

// For the tests of the shrinker: an extra check after every step ("" passes, else its message),
// reported as the invariant "test".
void SetExtraCheck(std::string (*check)(const std::vector<std::string>& stepsSoFar));

}  // namespace monkey
