// Undo across the commands that replace the whole map: what comes back must still be a map that
// can be saved and read again.
#include <gtest/gtest.h>

#include "model/catalogue/catalogue.h"
#include "editor/map_io.h"
#include "model/map_folder.h"
#include "model/placement.h"
#include "editor_fixture.h"

namespace {

using namespace edittest;

// Cells that name a town or hero record the map no longer has.
int CellsWithoutTheirRecord(const MapModel& m) {
  int n = 0;
  for (const Cell& c : m.grid.cells)
    if (c.recordIndex != 0 && (c.primaryType == 0xA8 || c.primaryType == 0xC0 || c.primaryType == 0xC1 ||
                               c.primaryType == 0xC7) &&
        !m.RecordOf(c))
      ++n;
  return n;
}

// A new map forgets the old map's town and hero records, so undo must not bring back the old cells
// that refer to them: the map saved after it would be refused as damaged when loaded.
TEST_F(EditorTest, UndoAfterANewMapBringsBackNoTownWithoutItsRecord) {
  answers = {ID_YES};
  std::string name;
  platform::Script s;
  Check(s, [&] {
    MapModel& m = Editor().map;
    for (Cell& c : m.grid.cells) c.ground = 20;  // plain grass
    const ObjectRecord* castle = FindObjectRecord("xcast   ");
    ASSERT_NE(castle, nullptr);
    ASSERT_EQ(PlaceObject(m, *castle, 10, 10), PlaceResult::kPlaced);
    TakeSnapshot(m);  // a later edit: the castle is in the snapshot
  });
  Click(s, kNew[0], kNew[1]);
  Click(s, kUndo[0], kUndo[1]);
  Check(s, [&] {
    EXPECT_EQ(CellsWithoutTheirRecord(Editor().map), 0);
    name = Editor().map.fileName;
  });
  Click(s, kSave[0], kSave[1]);
  Run(s);
  MapModel reread;
  EXPECT_EQ(LoadMapFromPath(reread, MapFilePath(name)), MapFileStatus::kOk);
}

}  // namespace
