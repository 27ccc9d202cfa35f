// What the hero and the town editors share: a dialog over a working copy of the record stored for
// a map cell, written back unless the dialog ends with Cancel, and the five troops both records
// carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class Window;

namespace dialogs {

// Where a record keeps its five troops: five kind bytes from `kinds`, then five two-byte counts
// (low byte first) from `counts`.
struct TroopBytes {
  int kinds;
  int counts;
};

// The troops' kind fields (512..516), names (517..521) and count fields (522..526).
void ShowTroops(Window& window, const uint8_t* record, TroopBytes at);
// A troop field the user pressed Enter in goes into the record: a kind outside the monster table
// is refused with a message and becomes 0, a count is held to 0..999. False when `id` is not a
// troop field.
[[nodiscard]] bool TakeTroopField(Window& window, uint8_t* record, TroopBytes at, int16_t id);

struct RecordDialog {
  const char* layout;   // the window layout, e.g. "heroedit.bin"
  int labels;           // its window id in the label table
  size_t recordSize;    // a shorter stored record (or none) cannot be edited
  const char* tooOld;   // the message then, in code page 1251
  // Brings the controls in line with the working copy.
  void (*show)(Window& window, const uint8_t* record);
  // Takes a pressed control into the working copy; false when the control is none of the dialog's.
  std::function<bool(Window& window, uint8_t* record, int16_t id)> take;
};

// Edits the record of the object at map cell (x, y). Escape and OK keep the changes, Cancel drops
// them; the map view is redrawn afterwards either way.
void EditCellRecord(int x, int y, const RecordDialog& dialog);

}  // namespace dialogs
