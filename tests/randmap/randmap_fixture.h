// Shared set-up of the generator suites: a bare map, the settings record, refusals collected.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "model/catalogue/catalogue.h"
#include "editor/dialogs/random_map_params.h"
#include "model/placement.h"
#include "model/randmap/generator.h"

// Gives each generator test a newly built map and a random source seeded with 1234, so every test
// starts from the same state. A test paints terrain, takes a Generator from Gen, runs one stage on
// it and then counts cells or reads the recorded messages. The Generator works on the fixture's
// current map, so a test that replaces the map has to call Gen again before the next stage.
class RandmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map = std::make_unique<MapModel>();
    SeedRandom(1234);
  }

  randmap::Generator Gen() {
    randmap::Generator g{*map, params, ProcessRandom()};
    // A null text becomes <refresh>, because a std::string cannot be built from a null pointer.
    g.progress = [this](const char* text) { progress.push_back(text ? text : "<refresh>"); };
    g.complain = [this](const char* text) { complaints.emplace_back(text); };
    g.refused = [this](PlaceResult result) { refusals.push_back(PlaceResultText(result)); };
    return g;
  }
  void Fill(int terrain) {
    // Each terrain class owns twenty consecutive tile numbers; terrain * 20 is the first of its
    // class.
    for (Cell& c : map->grid.cells) c.ground = static_cast<uint8_t>(terrain * 20);
  }
  void Rect(int x0, int y0, int w, int h, int terrain) {
    for (int x = x0; x < x0 + w; ++x)
      for (int y = y0; y < y0 + h; ++y) map->CellAt(x, y).ground = static_cast<uint8_t>(terrain * 20);
  }
  int CountClass(int terrain) const {
    int n = 0;
    for (const Cell& c : map->grid.cells) n += TerrainOf(c.ground) == terrain;
    return n;
  }
  int CountType(uint8_t type) const {
    int n = 0;
    for (const Cell& c : map->grid.cells) n += c.primaryType == type;
    return n;
  }
  // Entrance cells of the random castles.
  std::vector<std::pair<int, int>> Castles() const {
    std::vector<std::pair<int, int>> found;
    for (int x = 0; x < kMapWidth; ++x)
      for (int y = 0; y < kMapHeight; ++y)
        if (map->CellAt(x, y).primaryType == 0xC1) found.emplace_back(x, y);
    return found;
  }

  std::unique_ptr<MapModel> map;
  dialogs::RandomMapParams params;
  std::vector<std::string> refusals;
  std::vector<std::string> progress;
  std::vector<std::string> complaints;
};
