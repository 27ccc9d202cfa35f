// The object palette: eleven pages of catalogue records (seven terrains, then towns, monsters,
// artifacts and treasure), the page shown and the object chosen. The state lives for the whole run
// of the editor, so the object tool finds its page and choice again when the user comes back to it.
#pragma once

#include <cstdint>
#include <vector>

#include "model/catalogue/object_record.h"

namespace overlay {

constexpr int kPageCount = 11;
constexpr int kMaxEntries = 128;

struct PaletteState {
  int currentPage = 0;  // page shown, 0..10
  int builtPage = 0;    // page the entry list was last built for
  int selection = -1;   // index into the entry list, -1 for nothing chosen
  // The cell of the last successful click placement, (-1, -1) while the tool has placed nothing
  // since it was opened, and the flag the editor keeps beside it.
  int lastPlacedX = -1, lastPlacedY = -1;
  int lastPlacedFlag = 0;
};

// The one palette state of the program.
PaletteState& Palette();

// The page title (code page 1251), "1 - Вода" .. "11 - Сокровища".
const char* PageTitle(int page);
// Whether the record is offered on the page: the page's class and terrain, and never the plain
// mines or the marker pieces (the palette's own mines stand in for them).
bool OnPage(const ObjectRecord& record, int page);
// The records of a page in catalogue order (at most kMaxEntries).
std::vector<ObjectRecord> BuildPage(int page);

// The page after / before, going round.
inline int NextPage(int page) { return (page + 12) % kPageCount; }
inline int PreviousPage(int page) { return (page + 10) % kPageCount; }

}  // namespace overlay
