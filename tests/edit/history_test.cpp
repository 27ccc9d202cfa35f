// The editing history: steps back and forward restore the whole map (cells, serials, counters,
// records, information), the oldest steps go beyond the limits, and a map brought back by it can
// be saved and read again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "core/random.h"
#include "model/catalogue/catalogue.h"
#include "editor/history.h"
#include "editor/map_io.h"
#include "model/placement.h"

namespace {

std::vector<uint8_t> Bytes(const MapModel& m) { return EncodeMapFile(m, DerivedTables{}); }
// What the history keeps of a map (the file's bytes leave out record slots past the count).
std::vector<uint8_t> State(const MapModel& m) {
  std::vector<uint8_t> s(history::kStateBytes);
  history::Flatten(m, s.data());
  return s;
}

MapModel GrassMap() {
  MapModel m;
  ClearRegion(m, ProcessRandom(), 0, 0, kMapWidth, kMapHeight);
  for (Cell& c : m.grid.cells) c.ground = TERRAIN_GRASS * 20;
  m.placementCounter = 1;
  return m;
}

// Change number i of a run of edits of every kind the editor makes: a castle with its record
// first, then terrain strokes, objects with serials, record contents and map details.
void Edit(MapModel& m, int i) {
  switch (i % 4) {
    case 0: {
      const ObjectRecord* castle = FindObjectRecord("xcast   ");
      ASSERT_NE(castle, nullptr);
      ASSERT_EQ(PlaceObject(m, *castle, 4 + (i / 4) % 16 * 4, 10 + (i / 64) * 8), PlaceResult::kPlaced) << i;
      break;
    }
    case 1:
      for (int x = 0; x < kMapWidth; ++x)
        m.CellAt(x, 40 + i % 20).ground = static_cast<uint8_t>(TERRAIN_DIRT * 20 + (i / 20) % 4);
      break;
    case 2: {
      Cell& c = m.CellAt(i % 72, 60);
      c.upperGroup = 3;
      c.upperSprite = static_cast<uint8_t>(i);
      m.SerialsAt(i % 72, 60).upperSerial = ++m.placementCounter;
      break;
    }
    default:
      SetMapName(m.info, "Map " + std::to_string(i));
      if (m.recordCount > 1) m.records[1][3] = static_cast<uint8_t>(i);
      break;
  }
}

TEST(History, HundredStepsBackAndForwardRestoreEveryStateByteForByte) {
  SeedRandom(7);
  MapModel m = GrassMap();
  history::History h;
  h.Reset(m);
  std::vector<std::vector<uint8_t>> states{Bytes(m)};
  for (int i = 0; i < 100; ++i) {
    Edit(m, i);
    ASSERT_TRUE(h.Record(m)) << i;
    states.push_back(Bytes(m));
  }
  EXPECT_FALSE(h.Record(m));  // nothing new
  EXPECT_EQ(h.UndoSteps(), 100u);
  EXPECT_LT(h.MemoryBytes(), 8u << 20);

  for (int k = 99; k >= 0; --k) {
    ASSERT_TRUE(h.Undo(m));
    ASSERT_EQ(Bytes(m), states[k]) << "back to " << k;
  }
  EXPECT_FALSE(h.Undo(m));
  EXPECT_EQ(m.recordCount, 1u);  // the castles are gone with their records
  for (int k = 1; k <= 100; ++k) {
    ASSERT_TRUE(h.Redo(m));
    ASSERT_EQ(Bytes(m), states[k]) << "forward to " << k;
  }
  EXPECT_FALSE(h.Redo(m));
}

// A castle placed and undone, or undone and redone, leaves a map that saves and loads: no cell
// refers to a record the map does not have.
TEST(History, MapsBroughtBackSaveAndLoad) {
  SeedRandom(3);
  MapModel m = GrassMap();
  history::History h;
  h.Reset(m);
  Edit(m, 0);  // a castle
  ASSERT_TRUE(h.Record(m));
  Edit(m, 3);  // its record changed
  ASSERT_TRUE(h.Record(m));
  char pattern[] = "/tmp/rededit-history-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path file = std::filesystem::path(pattern) / "H.MAP";
  for (int back : {1, 2, 0}) {
    SCOPED_TRACE(back);
    if (back) {
      for (int i = 0; i < back; ++i) ASSERT_TRUE(h.Undo(m));
    } else {
      while (h.Redo(m)) {
      }
    }
    MapModel saved = m;
    ASSERT_EQ(SaveMapToPath(saved, file), MapFileStatus::kOk);
    MapModel reread;
    ASSERT_EQ(LoadMapFromPath(reread, file), MapFileStatus::kOk);
    EXPECT_EQ(State(reread), State(saved));
    EXPECT_EQ(reread.recordCount, back == 2 ? 1u : 2u);
    if (back) {
      while (h.Redo(m)) {
      }
    }
  }
  std::filesystem::remove_all(pattern);
}

TEST(History, ANewChangeDropsTheStepsUndoneAndTheOldestGoBeyondAHundred) {
  MapModel m = GrassMap();
  history::History h;
  h.Reset(m);
  for (int i = 0; i < 5; ++i) {
    m.CellAt(i, 0).ground = 100;
    ASSERT_TRUE(h.Record(m));
  }
  ASSERT_TRUE(h.Undo(m));
  ASSERT_TRUE(h.Undo(m));
  EXPECT_EQ(h.RedoSteps(), 2u);
  m.CellAt(9, 9).ground = 101;
  ASSERT_TRUE(h.Record(m));
  EXPECT_EQ(h.RedoSteps(), 0u);
  EXPECT_EQ(h.UndoSteps(), 4u);
  EXPECT_FALSE(h.Redo(m));

  for (int i = 0; i < 120; ++i) {
    m.CellAt(i % 72, 5 + i / 72).ground = static_cast<uint8_t>(i % 140);
    h.Record(m);
  }
  EXPECT_EQ(h.UndoSteps(), history::History::kMaxSteps);
}

// Steps that each change every byte of the grid would need far more than the history may hold:
// it keeps what fits under its limit, and the steps it keeps still restore exactly.
TEST(History, WholeMapChangesStayUnderTheMemoryLimit) {
  MapModel m = GrassMap();
  history::History h;
  h.Reset(m);
  std::vector<uint8_t> last;
  uint32_t seed = 1;
  for (int i = 0; i < 100; ++i) {
    for (Cell& c : m.grid.cells) {
      auto* bytes = reinterpret_cast<uint8_t*>(&c);
      for (int b = 0; b < kCellBytes; ++b) {
        seed = seed * 1103515245u + 12345u;
        bytes[b] = static_cast<uint8_t>(seed >> 24);
      }
    }
    for (CellSerials& s : m.grid.serials) s.lowerSerial = static_cast<uint16_t>(seed + i);
    if (i == 98) last = State(m);
    h.Record(m);
  }
  EXPECT_LE(h.MemoryBytes(), history::History::kMaxBytes);
  EXPECT_LT(history::History::kMaxBytes, 8u << 20);
  EXPECT_GE(h.UndoSteps(), 50u);
  EXPECT_LT(h.UndoSteps(), 100u);
  ASSERT_TRUE(h.Undo(m));
  EXPECT_EQ(State(m), last);
}

}  // namespace
