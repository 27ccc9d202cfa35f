// The script language of `redmap play`: one step a line, read whole before anything runs, so a
// mistake anywhere stops the run before the editor starts.
//
//     # comment                      blank lines and lines starting with # are skipped
//     key Tab | key shift+F12        one key (names below), with shift+, ctrl+, alt+ held
//     key Backspace 10               the same key pressed ten times
//     type "Остров 1"                UTF-8 text typed as keys through the editor's layout tables
//     move X Y                       pointer to a frame-buffer position (0..639, 0..479)
//     click X Y | rclick X Y         left or right button pressed and released there
//     drag X1 Y1 X2 Y2               left button held from one position to the other
//     click ctrl+ X Y                the same with keys held around it (move, click, rclick, drag)
//     hold shift | release [shift]   keys held down over the following steps, and let go
//     press ID | rpress ID           left or right click at the centre of widget ID of the top window
//     wait MS                        let virtual time pass
//     answer yes|no|ok|cancel        the button for the next message box
//     shot FILE.png                  the frame buffer as a PNG through the working palette
//     load NAME | save [NAME]        a map of the map folder, loaded or saved
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace play {

// A key with the modifiers held around it. `scan` is a set-1 scan code (extended keys 0xE0xx).
struct KeyStroke {
  int scan = 0;
  bool shift = false, ctrl = false, alt = false;
};

// Modifier keys held around a pointer step, or held and let go by `hold` and `release`.
struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
  bool Any() const { return shift || ctrl || alt; }
};

struct Action {
  enum Kind : uint8_t {
    Key,         // strokes: one key, as often as it is pressed
    Type,        // strokes: one per character
    Move,        // x1, y1
    Click,       // x1, y1
    RightClick,  // x1, y1
    Drag,        // x1, y1 to x2, y2
    Press,       // id
    RightPress,  // id
    Wait,        // ms
    Answer,      // id: the button
    Shot,        // file
    Load,        // file: a map file name with its extension
    Save,        // file: as Load, or empty for the map's own name
    Hold,        // modifiers: pressed and kept down
    Release,     // modifiers: the held ones let go (all of them when none is named)
  } kind = Key;
  int line = 0;
  std::vector<KeyStroke> strokes;
  Modifiers modifiers;  // held around a pointer step; what Hold and Release name
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int id = 0;
  uint32_t ms = 0;
  std::string file;
};

struct Script {
  std::vector<Action> actions;
  uint64_t totalWaitMs = 0;  // the sum of the wait steps
};

constexpr uint32_t kLongestWaitMs = 3600u * 1000u;
// Together the waits stay far from the end of the 32-bit virtual clock.
constexpr uint64_t kLongestScriptMs = 24ull * 3600u * 1000u;
constexpr size_t kLargestScript = 1 << 20;
constexpr size_t kMostActions = 100000;
constexpr long kMostRepeats = 1000;

// Reads a whole script. False with `line` (1-based) and a UTF-8 `reason` at the first mistake.
[[nodiscard]] bool ParseScript(std::string_view text, Script& script, int& line, std::string& reason);

// The keys that type a code page 1251 character in the editor's text entry (Shift, then Ctrl for
// Latin letters, as the input manager's layout tables read them). False when no key gives it.
[[nodiscard]] bool StrokeForCharacter(unsigned char ch, KeyStroke& stroke);

}  // namespace play
