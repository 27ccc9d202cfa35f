// `redmap diff` and `redmap cells` as people run them: on pairs of maps that differ in one thing
// each, and under git as the textconv of a map pack.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/text.h"
#include "model/map_file.h"
#include "../map/map_fixture.h"
#include "tool_run.h"

using namespace maptest;
using namespace toolrun;
namespace fs = std::filesystem;

namespace {

// Grass, a castle with its record, a monster, and two cells of one placed object.
std::unique_ptr<MapModel> Base() {
  auto map = EmptyMap();
  for (Cell& c : map->grid.cells) c.ground = 20;
  // The quotation marks inside the description give the JSON test something to escape.
  SetMapName(map->info, "Остров"_cp);
  SetMapDescription(map->info, "Два \"слова\""_cp);
  PutTown(*map, 10, 10, 46, 0xA8, true);
  // A monster's record index holds a number of its own here and refers to no record, so 20 adds
  // nothing to the record list.
  Put(*map, 12, 30, 12, 5, 0x9A).recordIndex = 20;
  Put(*map, 20, 20, 9, 61, 0x38, 7);
  Put(*map, 21, 20, 9, 62, 0x38, 7);
  // Matches the serial of the object placed above, and differs from the 1 that the old layout case
  // reads back.
  map->placementCounter = 7;
  // The castle's record takes slot 1, so this one lands in slot 2, the number the diff prints for
  // it.
  AddRecord(*map, std::vector<uint8_t>(kTownRecordSize, 0));  // a town record no cell refers to
  return map;
}

// Writes into the current directory, so each test needs its TempWorkingDir before the first call.
void Save(const MapModel& map, const char* path) { WriteBytes(path, EncodeMapFile(map, DerivedTables{})); }

TEST(RedmapDiff, PairsOfMapsTellWhatDiffers) {
  TempWorkingDir tmp;
  struct Case {
    const char* what;
    std::function<void(MapModel&)> change;
    // 0 when the maps are equal, 1 when they differ.
    int exit;
    std::string text;  // the whole output
  };
  // Counts in the summary are of cells and records, not of changed fields: the "one cell" case
  // changes three values and still counts 1. Cells are listed row by row, so 21,20 comes before
  // 12,30. An unreferenced record is shown as hex, two digits a byte: 140 digits are 70 bytes, and
  // a change to byte 3 follows six zeros.
  const Case cases[] = {
      {"equal", [](MapModel&) {}, 0, "summary: the maps are the same\n"},
      {"one cell",
       [](MapModel& m) {
         m.CellAt(5, 6).ground = 41;
         m.CellAt(5, 6).flags = CELL_MIRROR_H;
       },
       1,
       "cells:\n  5,6: ground 20 -> 41; terrain grass -> snow; mirror 0 -> 2\n"
       "summary: 0 information fields, 1 cell and 0 records differ\n"},
      {"one record field", [](MapModel& m) { (*m.RecordOf(m.CellAt(10, 10)))[1] = 2; }, 1,
       "records:\n  10,10 castle: owner 0 -> 2\n"
       "summary: 0 information fields, 0 cells and 1 record differ\n"},
      {"name only", [](MapModel& m) { SetMapName(m.info, "Остров 2"_cp); }, 1,
       "information:\n  name: \"Остров\" -> \"Остров 2\"\n"
       "summary: 1 information field, 0 cells and 0 records differ\n"},
      {"a monster count and an object removed",
       [](MapModel& m) {
         // A changed count shows up as a cell difference; no record is touched.
         m.CellAt(12, 30).recordIndex = 3;
         // Ground 20 is kept, so the diff reports the removed object and no terrain change.
         m.CellAt(21, 20) = Cell{.ground = 20};
         // Serials are stored apart from the cell, so resetting the cell leaves the 7 behind
         // unless it is cleared too.
         m.SerialsAt(21, 20).lowerSerial = 0;
       },
       1,
       "cells:\n  21,20: lower 9:62 -> none; type 0x38 -> 0x00; lower serial 7 -> 0\n"
       "  12,30: record index 20 -> 3\n"
       "summary: 0 information fields, 2 cells and 0 records differ\n"},
      {"a record no cell refers to", [](MapModel& m) { m.records[m.recordCount - 1][3] = 0xAB; }, 1,
       "records:\n  slot 2 (no cell refers to it): bytes " + std::string(140, '0') + " -> 000000ab" +
           std::string(132, '0') + "\nsummary: 0 information fields, 0 cells and 1 record differ\n"},
      // The old layout keeps no serials and no counter.
      {"old layout against current", [](MapModel& m) { m.formatFlag = 0; }, 1,
       "information:\n  layout: current -> old\n  version: 1000 -> 999\n  placement counter: 7 -> 1\n"
       "cells:\n  20,20: lower serial 7 -> 0\n  21,20: lower serial 7 -> 0\n"
       "summary: 3 information fields, 2 cells and 0 records differ\n"},
  };
  Save(*Base(), "A.MAP");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh map for each case, so that changes do not add up from one case to the next.
    auto b = Base();
    c.change(*b);
    Save(*b, "B.MAP");
    const ToolRun text = Redmap("diff A.MAP B.MAP");
    EXPECT_EQ(text.exit, c.exit) << text.err;
    EXPECT_EQ(text.out, c.text);
    const ToolRun json = Redmap("diff --json A.MAP B.MAP");
    EXPECT_EQ(json.exit, c.exit);
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // output begins.
    EXPECT_EQ(json.out.rfind(c.exit ? "{\"equal\":false," : "{\"equal\":true,", 0), 0u) << json.out;
    // 9 is the length of "summary: ". What remains still ends in a newline, which the next check
    // cuts off before looking for the same words at the end of the JSON.
    const std::string summary = text.out.substr(text.out.rfind("summary: ") + 9);
    EXPECT_NE(json.out.find(",\"summary\":\"" + summary.substr(0, summary.size() - 1) + "\"}\n"), std::string::npos)
        << json.out;
  }
}

TEST(RedmapDiff, JsonNamesEveryChangeAndEscapesTexts) {
  TempWorkingDir tmp;
  auto a = Base();
  auto b = Base();
  SetMapDescription(b->info, "Строка\n\"2\""_cp);
  (*b->RecordOf(b->CellAt(10, 10)))[10] = 5;
  Save(*a, "A.MAP");
  Save(*b, "B.MAP");
  // The option stands after the file names here and before them in the test above; both orders
  // have to work.
  const ToolRun r = Redmap("diff A.MAP B.MAP --json");
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out,
            "{\"equal\":false,\"info\":[{\"field\":\"description\",\"a\":\"Два \\\"слова\\\"\",\"b\":\"Строка\\n\\\"2\\\"\"}],"
            "\"cells\":[],\"records\":[{\"x\":10,\"y\":10,\"kind\":\"castle\",\"changes\":[{\"field\":\"troop 1 count\",\"a\":\"0\",\"b\":\"5\"}]}],"
            "\"summary\":\"1 information field, 0 cells and 1 record differ\"}\n");
}

TEST(RedmapDiff, UnreadableMapsAndWrongCommandLines) {
  TempWorkingDir tmp;
  Save(*Base(), "A.MAP");
  // Exists and can be opened, but holds no map; it must give the same exit code as a missing file.
  std::ofstream("BAD.MAP") << std::string(300, 'A');
  struct Case {
    const char* arguments;
    int exit;
  };
  // 2 stands for a map that cannot be read, 64 for a wrong command line: too few or too many
  // files, or an option diff does not take.
  const Case cases[] = {
      {"diff A.MAP MISSING.MAP", 2}, {"diff MISSING.MAP A.MAP", 2}, {"diff A.MAP BAD.MAP", 2},
      {"diff A.MAP", 64},            {"diff A.MAP A.MAP A.MAP", 64}, {"diff --cells A.MAP A.MAP", 64},
      {"cells MISSING.MAP", 2},      {"cells", 64},                  {"cells A.MAP A.MAP", 64},
  };
  for (const Case& c : cases) {
    const ToolRun r = Redmap(c.arguments);
    EXPECT_EQ(r.exit, c.exit) << c.arguments;
    EXPECT_NE(r.err, "") << c.arguments;
  }
}

TEST(RedmapCells, OneLinePerCellWithItsRecord) {
  TempWorkingDir tmp;
  Save(*Base(), "A.MAP");
  const ToolRun r = Redmap("cells A.MAP");
  ASSERT_EQ(r.exit, 0) << r.err;
  std::vector<std::string> lines;
  std::stringstream s(r.out);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  // One extra line for the castle's record. The record in slot 2 gets none, since the listing goes
  // by cells. This must hold before the lines are indexed below.
  ASSERT_EQ(lines.size(), static_cast<size_t>(kCellCount + 1));
  EXPECT_EQ(lines[0], "0,0: ground 20; terrain grass");
  const size_t castle = 10 * 72 + 10;
  EXPECT_EQ(lines[castle], "10,10: ground 20; terrain grass; lower 10:46; type 0xa8; record index 1");
  EXPECT_EQ(lines[castle + 1],
            "10,10 castle: customised 1; owner 0; buildings 0; guild level 1; troop 1 kind 0; troop 2 kind 0; "
            "troop 3 kind 0; troop 4 kind 0; troop 5 kind 0; troop 1 count 0; troop 2 count 0; troop 3 count 0; "
            "troop 4 count 0; troop 5 count 0; bytes 20..69 all 0");
  EXPECT_EQ(lines[20 * 72 + 21 + 1], "21,20: ground 20; terrain grass; lower 9:62; type 0x38; lower serial 7");
}

// The textconv the README gives: git diff of a changed map shows its changed lines.
TEST(RedmapCells, GitDiffThroughTheTextconvShowsTheChangedCell) {
  if (!Installed("git")) GTEST_SKIP() << "no git";
  TempWorkingDir tmp;
  Save(*Base(), "A.MAP");
  const std::string tool = REDEDIT_BUILD_DIR "/redmap";
  std::ofstream(".gitattributes") << "*.MAP diff=redmap\n*.map diff=redmap\n";
  // Git appends the file's path to the textconv command, and sh -c receives it as $0. The
  // backslash before $0 keeps the shell that runs this setup from expanding it first. The identity
  // is set in this repository so that the commit works on a machine without one. Running info
  // before cells puts the name and the cells into one text.
  const std::string setup =
      "git init -q . && git config user.email t@example.com && git config user.name t && "
      "git config diff.redmap.textconv \"sh -c '\\\"" + tool + "\\\" info \\\"\\$0\\\" && \\\"" + tool +
      "\\\" cells \\\"\\$0\\\"'\" && git add -A && git commit -qm map";
  ASSERT_EQ(Shell(setup), 0);
  auto b = Base();
  b->CellAt(3, 4).ground = 61;
  SetMapName(b->info, "Мыс"_cp);
  // Overwrites the committed file, so git compares the two versions of one path.
  Save(*b, "A.MAP");
  // Plain git diff exits with 0 even when it finds differences, so a failure here means that git
  // or the shell failed.
  ASSERT_EQ(Shell("git diff --no-color > diff.txt"), 0);
  const std::string diff = Slurp("diff.txt");
  // The removed and added lines must be adjacent; the name comes from info, the cell below from
  // cells.
  EXPECT_NE(diff.find("\n-name: Остров\n+name: Мыс\n"), std::string::npos) << diff;
  EXPECT_NE(diff.find("\n-3,4: ground 20; terrain grass\n+3,4: ground 61; terrain swamp\n"), std::string::npos) << diff;
}

}  // namespace
