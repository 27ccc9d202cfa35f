// redmap diff: what differs between two maps, grouped: the information block, the cells, the
// records by the cell that holds them, and a one-line summary.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/text.h"
#include "command.h"
#include "map_input.h"
#include "map_text.h"

namespace {

// Loads two maps and turns their information block, cells and records into lists of named text
// values, which Compare pairs up into changes. RunDiff walks the grid once to gather differing
// cells and the records they lead to, then AddUnreferencedRecords appends records that only their
// slot can identify. The three resulting groups decide the summary, the exit code and the output,
// which is either text through ChangesText or one JSON object through ChangesJson.
int RunDiff(const std::vector<std::string>& args);

const RedmapCommand kDiff{
    "diff", "diff A.MAP B.MAP [--json]",
    "Tells what differs between two maps: the information fields (layout, name, description,\n"
    "difficulty, size, reserved areas, counters), the changed cells with what changed in each\n"
    "(terrain, tiles, objects, types, serials), the records of towns, castles and heroes field by\n"
    "field under the cell that holds them, records that no cell refers to by their slot, and a\n"
    "one-line summary. --json prints one JSON object.\n"
    "Exit 0 when the maps are the same, 1 when they differ, 2 when one cannot be read.",
    RunDiff};
// Must stay below kDiff: objects at namespace scope in one file are initialised in the order they
// are defined, and this one is built from kDiff.
const CommandRegistrar kRegisterDiff(kDiff);

// One differing field. The side that lacks the field holds "-", which ChangesText relies on to
// recognise a whole record added or removed.
struct Change {
  std::string what, a, b;
};

struct Place {
  int x = 0, y = 0;
  std::string kind;  // of the record: town, castle, hero
  std::vector<Change> changes;
  int slot = 0;  // a record no cell refers to: its slot in the table (x and y unused)
};

std::vector<Change> Compare(const NamedValues& a, const NamedValues& b) {
  std::vector<Change> out;
  // Both lists name the same fields in the same order, except records of different kinds or
  // sizes; fields only one side has are shown against "-".
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i].first == b[j].first) {
      if (a[i].second != b[j].second) out.push_back({a[i].first, a[i].second, b[j].second});
      ++i, ++j;
      continue;
    }
    // Decides which side holds the extra field. With a = [x, z] and b = [x, y, z], z meets y after
    // x has paired; z is found later in b, so y is told as "-" against its value and only j moves,
    // after which z pairs with z. A field of a that b does not have further on is told as missing
    // from b instead. Once a is used up, the rest of b goes through the else branch.
    bool laterInB = false;
    for (size_t k = j; i < a.size() && k < b.size() && !laterInB; ++k) laterInB = b[k].first == a[i].first;
    if (i < a.size() && !laterInB) {
      out.push_back({a[i].first, a[i].second, "-"});
      ++i;
    } else {
      out.push_back({b[j].first, "-", b[j].second});
      ++j;
    }
  }
  return out;
}

std::string Quoted(const std::string& field, const std::string& value) {
  return field == "name" || field == "description" ? JsonString(value) : value;
}

// A record that only one map has is told as added or removed, with its fields.
std::string ChangesText(const std::vector<Change>& changes) {
  bool added = true, removed = true;
  // A single change with a real value on side a clears added, and likewise side b for removed, so
  // a mix of changed and missing fields falls through to the "a -> b" form.
  for (const Change& c : changes) added = added && c.a == "-", removed = removed && c.b == "-";
  if (added || removed) {
    std::string out = added ? "added:" : "removed:";
    for (const Change& c : changes) out += (&c == &changes[0] ? " " : "; ") + c.what + " " + (added ? c.b : c.a);
    return out;
  }
  std::string out;
  for (const Change& c : changes) {
    if (!out.empty()) out += "; ";
    out += c.what + " " + Quoted(c.what, c.a) + " -> " + Quoted(c.what, c.b);
  }
  return out;
}

std::string ChangesJson(const std::vector<Change>& changes) {
  std::string out = "[";
  for (const Change& c : changes) {
    // A size above 1 means something already follows the opening bracket.
    if (out.size() > 1) out += ",";
    out += "{\"field\":" + JsonString(c.what) + ",\"a\":" + JsonString(c.a) + ",\"b\":" + JsonString(c.b) + "}";
  }
  return out + "]";
}

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Records in slots that no cell of either map refers to are compared slot by slot, so that a
// change the cells do not lead to is still told.
void AddUnreferencedRecords(const MapModel& a, const MapModel& b, std::vector<Place>& records) {
  // Slots used by a cell in either map are left to the grid walk in RunDiff; listing them here too
  // would tell the same record twice.
  std::vector<bool> referenced(kRecordSlots, false);
  for (const MapModel* m : {&a, &b})
    for (const Cell& c : m->grid.cells)
      if (!RecordKind(c).empty()) referenced[c.recordIndex] = true;
  // The larger count takes in slots that only one map has, and the cap keeps i inside referenced.
  // Counts of 5 and 8 give slots 1 to 7, if kRecordSlots is at least 8.
  const uint32_t slots = std::min<uint32_t>(std::max(a.recordCount, b.recordCount), kRecordSlots);
  const std::vector<uint8_t> none;
  // Starts at 1 because a Place with slot 0 is printed by its x and y, as a record found through a
  // cell.
  for (uint32_t i = 1; i < slots; ++i) {
    if (referenced[i]) continue;
    const std::vector<uint8_t>& ra = i < a.recordCount ? a.records[i] : none;
    const std::vector<uint8_t>& rb = i < b.recordCount ? b.records[i] : none;
    if (ra == rb) continue;
    Place p;
    p.slot = static_cast<int>(i);
    // No cell tells the kind of these records, so it is passed as "". An empty record becomes an
    // empty list, which sets every field of the other side against "-".
    p.changes = Compare(ra.empty() ? NamedValues{} : RecordFields("", ra), rb.empty() ? NamedValues{} : RecordFields("", rb));
    records.push_back(std::move(p));
  }
}

int RunDiff(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--json") json = true;
    else if (!a.empty() && a[0] == '-' && a != "-") return UsageError(kDiff, "unknown option " + a);
    else files.push_back(a);
  }
  if (files.size() != 2) return UsageError(kDiff, "two map files are compared");

  std::unique_ptr<MapModel> a = LoadMapForCommand(kDiff.name, files[0]);
  // The second map is not loaded when the first one failed.
  std::unique_ptr<MapModel> b = a ? LoadMapForCommand(kDiff.name, files[1]) : nullptr;
  if (!a || !b) return EXIT_UNREADABLE;

  const std::vector<Change> info = Compare(InfoFields(*a), InfoFields(*b));
  std::vector<Place> cells, records;
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) {
      const Cell& ca = a->CellAt(x, y);
      const Cell& cb = b->CellAt(x, y);
      // Serials are compared apart from the cell, so a cell that is otherwise equal is still
      // listed when only its serials differ.
      if (!(ca == cb) || !(a->SerialsAt(x, y) == b->SerialsAt(x, y)))
        cells.push_back({x, y, "", Compare(CellFields(*a, x, y, false), CellFields(*b, x, y, false))});
      const std::vector<uint8_t>* ra = a->RecordOf(ca);
      const std::vector<uint8_t>* rb = b->RecordOf(cb);
      if (!ra && !rb) continue;
      // Equal bytes are not enough: RecordFields depends on the kind, so the same bytes under a
      // town and under a hero still go to Compare.
      if (ra && rb && *ra == *rb && RecordKind(ca) == RecordKind(cb)) continue;
      // The kind is that of B's record when there is one, so a town replaced by a hero is listed
      // as a hero; a removed record keeps A's kind.
      Place p{x, y, RecordKind(rb ? cb : ca), {}};
      const NamedValues none;
      p.changes = Compare(ra ? RecordFields(RecordKind(ca), *ra) : none, rb ? RecordFields(RecordKind(cb), *rb) : none);
      if (!p.changes.empty()) records.push_back(std::move(p));
    }

  // Runs before equal is worked out, so a difference in an unreferenced slot alone still makes the
  // maps differ.
  AddUnreferencedRecords(*a, *b, records);

  const bool equal = info.empty() && cells.empty() && records.empty();
  const std::string summary =
      equal ? "the maps are the same"
            : Count(info.size(), "information field", "information fields") + ", " + Count(cells.size(), "cell", "cells") +
                  " and " + Count(records.size(), "record", "records") + " differ";
  auto where = [](const Place& p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
  if (json) {
    std::string out = "{\"equal\":" + std::string(equal ? "true" : "false") + ",\"info\":" + ChangesJson(info);
    for (const auto* group : {&cells, &records}) {
      out += group == &cells ? ",\"cells\":[" : ",\"records\":[";
      for (const Place& p : *group) {
        // Each finished place ends in "}", so "[" as the last character marks the first place of
        // the group, which takes no comma.
        if (out.back() != '[') out += ",";
        out += p.slot ? "{\"slot\":" + std::to_string(p.slot)
                      : "{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y);
        if (group == &records) out += ",\"kind\":" + JsonString(p.kind);
        out += ",\"changes\":" + ChangesJson(p.changes) + "}";
      }
      out += "]";
    }
    out += ",\"summary\":" + JsonString(summary) + "}";
    std::printf("%s\n", out.c_str());
  } else {
    if (!info.empty()) {
      std::printf("information:\n");
      for (const Change& c : info) std::printf("  %s: %s -> %s\n", c.what.c_str(), Quoted(c.what, c.a).c_str(), Quoted(c.what, c.b).c_str());
    }
    if (!cells.empty()) {
      std::printf("cells:\n");
      for (const Place& p : cells) std::printf("  %s: %s\n", where(p).c_str(), ChangesText(p.changes).c_str());
    }
    if (!records.empty()) {
      std::printf("records:\n");
      for (const Place& p : records) {
        if (p.slot)
          std::printf("  slot %d (no cell refers to it): %s\n", p.slot, ChangesText(p.changes).c_str());
        else
          std::printf("  %s %s: %s\n", where(p).c_str(), p.kind.empty() ? "record" : p.kind.c_str(), ChangesText(p.changes).c_str());
      }
    }
    std::printf("summary: %s\n", summary.c_str());
  }
  return equal ? EXIT_DONE : EXIT_PROBLEMS;
}

}  // namespace
