// The model linked alone, with nothing of the engine, the editor or a platform: a map is made,
// placed on, checked, saved, loaded and generated, and runs with sequences of their own do not
// disturb each other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/random.h"
#include "model/catalogue/catalogue.h"
#include "model/map_file.h"
#include "model/map_model.h"
#include "model/placement.h"
#include "model/randmap/generator.h"

namespace fs = std::filesystem;

namespace {

struct TempFolder {
  fs::path path = fs::temp_directory_path() / ("model-alone-" + std::to_string(getpid()));
  TempFolder() { fs::create_directories(path); }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::unique_ptr<MapModel> Generated(uint32_t seed, int* attempts = nullptr) {
  auto map = std::make_unique<MapModel>();
  const randmap::RandomMapParams params;
  Random random(seed);
  randmap::Generator g{*map, params, random};
  const int made = randmap::GenerateMap(g);
  if (attempts) *attempts = made;
  return map;
}

TEST(ModelAlone, PlacesChecksSavesAndLoadsAMap) {
  TempFolder tmp;
  Random random(3);
  auto map = std::make_unique<MapModel>();
  ClearRegion(*map, random, 0, 0, kMapWidth, kMapHeight);
  for (Cell& c : map->grid.cells) c.ground = TERRAIN_GRASS * 20;
  const ObjectRecord* gate = FindObjectRecord("xtgate");
  ASSERT_NE(gate, nullptr);
  ASSERT_EQ(PlaceObject(*map, *gate, 10, 10), PlaceResult::kPlaced);
  EXPECT_EQ(PlaceObject(*map, *gate, 10, 10), PlaceResult::kUnsuitable);

  MapProblems problems;
  const fs::path file = tmp.path / "alone.map";
  ASSERT_EQ(SaveMapFile(*map, file, problems), MapFileStatus::kOk);
  // A lone gate and too few castles: advice only, the file is written all the same.
  EXPECT_EQ(problems.Texts().size(), 2u);

  auto loaded = std::make_unique<MapModel>();
  const MapLoad load = LoadMapFile(*loaded, file);
  ASSERT_EQ(load.status, MapFileStatus::kOk);
  EXPECT_FALSE(load.oldFormat);
  EXPECT_TRUE(loaded->grid == map->grid);
  EXPECT_EQ(LoadMapFile(*loaded, tmp.path / "missing.map").status, MapFileStatus::kFileError);
}

TEST(ModelAlone, GeneratorsWithTheirOwnSequencesRunSideBySide) {
  int attempts = 0;
  const auto first = Generated(20, &attempts);
  EXPECT_GT(attempts, 0) << "the default settings give four castles from this seed";
  EXPECT_GE(randmap::CountCastles(*first), 4);
  // The program's own sequence is neither used nor moved by a run that has its own.
  const uint32_t before = ProcessRandom().state;

  std::unique_ptr<MapModel> a, b;
  std::thread left([&] { a = Generated(20); });
  std::thread right([&] { b = Generated(21); });
  left.join();
  right.join();
  EXPECT_TRUE(a->grid == first->grid);
  EXPECT_FALSE(b->grid == first->grid);
  EXPECT_TRUE(Generated(21)->grid == b->grid);
  EXPECT_EQ(ProcessRandom().state, before);
}

}  // namespace
