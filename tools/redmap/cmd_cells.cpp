// redmap cells: every cell of a map on a line of its own, with the record it holds, so that a line
// diff of two maps (git's textconv) shows the cells that changed.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "map_input.h"
#include "map_text.h"

namespace {

// Loads one map, walks it row by row and gathers the whole listing in a single string that is
// written out once at the end. Joined flattens the name and value pairs from CellFields into a
// cell's line, and those from RecordFields into a second line when the cell has a record. RunCells
// is declared ahead because kCells holds it as its handler, while its own error paths need kCells.
int RunCells(const std::vector<std::string>& args);

}  // namespace

const RedmapCommand kCells{
    "cells", "cells FILE",
    "Prints one line per cell, row by row: \"X,Y: ground T; terrain NAME\" and whatever else\n"
    "the cell holds (mirroring, objects as group:sprite, marker, flags, types, record index,\n"
    "serials); a cell with a town, castle or hero record is followed by a line with the record's\n"
    "fields. Exit 0, or 2 when FILE cannot be read.",
    RunCells};

namespace {

std::string Joined(const NamedValues& fields) {
  std::string out;
  for (const auto& [name, value] : fields) out += (out.empty() ? "" : "; ") + name + " " + value;
  return out;
}

int RunCells(const std::vector<std::string>& args) {
  std::string file;
  if (const int wrong = ArgReader(kCells).Operand(file, "FILE is missing", "more than one FILE").Read(args))
    return wrong;
  std::unique_ptr<MapModel> map = LoadMapForCommand(kCells.name, file);
  if (!map) return EXIT_UNREADABLE;
  std::string out;
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) {
      const std::string at = std::to_string(x) + "," + std::to_string(y);
      out += at + ": " + Joined(CellFields(*map, x, y, true)) + "\n";
      const Cell& c = map->CellAt(x, y);
      if (const std::vector<uint8_t>* record = map->RecordOf(c)) {
        const std::string kind = RecordKind(c);
        out += at + " " + (kind.empty() ? "record" : kind) + ": " + Joined(RecordFields(kind, *record)) + "\n";
      }
    }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return EXIT_DONE;
}

}  // namespace
