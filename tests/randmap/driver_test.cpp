// The random map command: the settings dialog, progress texts in stage order, retries, and the
// save question of maps made to be saved unseen.
#include "core/text.h"
#include "model/randmap/playable.h"
#include "randmap_fixture.h"

namespace {

// These tests run the random map command with hooks that open no screen but write what they are
// asked into one log. The answers a user or the disk would give come from settingsAnswer,
// detailsAnswer and saveResult, set before Run. The tests then compare the log whole, where order
// matters, or count its entries. Run passes pendingSave to the command, which changes it in place,
// so a save left pending by one run is still there for the next.
class Driver : public RandmapTest {
 protected:
  void SetUp() override {
    RandmapTest::SetUp();
    hooks.editSettings = [this] {
      log.push_back("settings");
      return settingsAnswer;
    };
    hooks.showStatus = [this](const char* text) { log.push_back(std::string("status ") + text); };
    hooks.endStatus = [this] { log.push_back("end"); };
    // Redraws are counted apart from the log, so their number does not disturb tests that compare
    // the log as a whole.
    hooks.refresh = [this] { ++refreshes; };
    hooks.editDetails = [this] {
      log.push_back("details");
      // The flag is sampled while the question is open, because after an answered question Run
      // comes back with it cleared.
      hiddenWhileAsked = pendingSave;
      return detailsAnswer;
    };
    hooks.save = [this](MapModel& saved) {
      log.push_back("save");
      // Compared by address: the hook must get the test's own map, not a copy. map is read at the
      // time of the call, so a test may replace it between runs.
      EXPECT_EQ(&saved, map.get());
      return saveResult;
    };
    hooks.message = [this](const char* text) { log.push_back(std::string("message ") + text); };
    hooks.complain = [this](const char* text) { log.push_back(std::string("complain ") + text); };
  }
  void Run() { randmap::RunRandomMapCommand(*map, params, ProcessRandom(), pendingSave, hooks); }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const std::string& e : log) n += e == entry;
    return n;
  }
  // A ground number of 20 or more counts as land, and a sprite on either layer also spoils the
  // result, so objects left behind on water are noticed.
  bool AllWater() const {
    for (const Cell& c : map->grid.cells)
      if (c.ground >= 20 || c.lowerSprite != kNoSprite || c.upperSprite != kNoSprite) return false;
    return true;
  }
  // With water at 100 and the other shares at 0 there is no ground for castles, which makes the
  // command reject its attempts.
  void NoLand() {
    for (double& s : params.terrainShare) s = 0;
    params.terrainShare[TERRAIN_WATER] = 100;
  }

  randmap::DriverHooks hooks;
  std::vector<std::string> log;
  int refreshes = 0;
  int settingsAnswer = 1;
  int detailsAnswer = 1;
  MapFileStatus saveResult = MapFileStatus::kOk;
  bool pendingSave = false;
  bool hiddenWhileAsked = false;
};

std::string Status(const char* text) { return std::string("status ") + text; }

TEST_F(Driver, CancelledSettingsChangeNothingButTheScreen) {
  Fill(TERRAIN_GRASS);
  const MapGrid before = map->grid;
  const MapInfo info = map->info;
  settingsAnswer = 0;
  // Saving unseen is switched on so that the last check means something: a cancelled dialog must
  // not leave a save pending either.
  params.saveWithoutViewing = 1;
  Run();
  EXPECT_EQ(log, std::vector<std::string>{"settings"});
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(map->grid == before);
  EXPECT_TRUE(map->info == info);
  EXPECT_FALSE(pendingSave);
}

TEST_F(Driver, ProgressTextsComeInStageOrderAndTheLineIsRestored) {
  // The seed must give a map accepted at the first attempt. A retry would show the stage texts
  // again and the exact comparison below would fail.
  SeedRandom(11);
  Run();
  std::vector<std::string> expected = {
      "settings",
      Status("Генерация карты - рисую землю - Трава"_cp),
      Status("Генерация карты - рисую землю - Снег"_cp),
      Status("Генерация карты - рисую землю - Земля"_cp),
      Status("Генерация карты - шлифую рельеф..."_cp),
      Status("Генерация карты - размещаю горы..."_cp),
      Status("Генерация карты - размещаю деревья..."_cp),
      Status("Генерация карты - размещаю объекты..."_cp),
      Status("Генерация карты - анализирую земной массив..."_cp),
      Status("Генерация карты - размещаю замки..."_cp),
      Status("Генерация карты - соединяю замки..."_cp),
      Status("Генерация карты - размещаю сокровища..."_cp),
      Status(""),
      "end",
  };
  EXPECT_EQ(log, expected);
  EXPECT_GE(randmap::CountCastles(*map), 4);
  // rfind with position 0 looks for the text at the start alone, so this checks the beginning of
  // the name and leaves the rest open.
  EXPECT_EQ(MapName(map->info).rfind("Случайная "_cp, 0), 0u);
  EXPECT_FALSE(pendingSave);
  EXPECT_GE(refreshes, 2);  // the cleared map at the start, the result at the end
  EXPECT_TRUE(map->snapshot == map->grid);  // undo cannot mix the old map into the new one
}

TEST_F(Driver, MapsSavedUnseenGoThroughTheSaveQuestionAndAreClearedWhateverTheAnswer) {
  struct Case {
    const char* what;
    int details;
    MapFileStatus saved;
    // How often the save hook and the success message are expected: cancelling the details reaches
    // neither, while a failed save calls the hook once and announces nothing.
    int saves, messages;
  } cases[] = {
      {"saved", 1, MapFileStatus::kOk, 1, 1},
      {"details cancelled", 0, MapFileStatus::kOk, 0, 0},
      {"save failed", 1, MapFileStatus::kFileError, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map = std::make_unique<MapModel>();
    log.clear();
    params.saveWithoutViewing = 1;
    detailsAnswer = c.details;
    saveResult = c.saved;
    SeedRandom(11);
    Run();
    EXPECT_EQ(Count("details"), 1);
    EXPECT_TRUE(hiddenWhileAsked);
    EXPECT_EQ(Count(Status("Нажмите 'ОК' чтобы сохранить карту, 'ОТМЕНА', чтобы отменить."_cp)), 1);
    EXPECT_EQ(Count("save"), c.saves);
    // The name is read after Run, when the cells are already cleared, so the map information has
    // to outlive the clearing.
    const std::string saved = "message '" + MapName(map->info) + "' сохранена успешно"_cp;
    EXPECT_EQ(Count(saved), c.messages);
    EXPECT_TRUE(AllWater());
    EXPECT_FALSE(pendingSave);
  }
}

TEST_F(Driver, FiveRejectedAttemptsKeepTheLastMapAndTheSaveStillPending) {
  NoLand();
  params.saveWithoutViewing = 1;
  Run();
  // The analysis text appears once per attempt, so its count is the number of attempts made.
  EXPECT_EQ(Count(Status("Генерация карты - анализирую земной массив..."_cp)), randmap::kMaxAttempts);
  EXPECT_EQ(Count(std::string("complain ") + "Невозможно установить замки"_cp), randmap::kMaxAttempts);
  EXPECT_EQ(Count("details"), 0);
  EXPECT_TRUE(pendingSave);

  // The next accepted map goes through the question even with saving unseen switched off.
  dialogs::RandomMapParams defaults;
  // Fresh parameters bring back the land that NoLand took away. pendingSave is left as it is, and
  // it alone leads this run to the question.
  params = defaults;
  log.clear();
  SeedRandom(11);
  Run();
  EXPECT_EQ(Count("details"), 1);
  EXPECT_TRUE(AllWater());
  EXPECT_FALSE(pendingSave);
}

}  // namespace

namespace {

// The editor's command with the repair turned on makes the map redmap makes for the seed; a map it
// cannot repair is complained about.
TEST_F(Driver, RepairTurnedOnGivesTheToolsPlayableMap) {
  SeedRandom(321);
  randmap::RunRandomMapCommand(*map, params, ProcessRandom(), pendingSave, hooks, true);
  const MapGrid fromCommand = map->grid;
  EXPECT_EQ(Count("complain Карту не удалось сделать проходимой"_cp), 0);

  map = std::make_unique<MapModel>();
  FillNewMapInfo(*map, true, 0, 0);
  // Seeded after the map information is filled in, so that the generator starts at the first
  // number of the seed, whatever was drawn before.
  SeedRandom(321);
  auto g = Gen();
  randmap::PlayableStatus status;
  randmap::GenerateMapWith(g, {true}, status);
  EXPECT_EQ(status, randmap::PlayableStatus::kDone);
  EXPECT_TRUE(map->grid == fromCommand);

  map = std::make_unique<MapModel>();
  NoLand();
  randmap::RunRandomMapCommand(*map, params, ProcessRandom(), pendingSave, hooks, true);
  // The log still holds the first run, but that one was found free of this complaint, so the one
  // counted here comes from the map without land.
  EXPECT_EQ(Count("complain Карту не удалось сделать проходимой"_cp), 1);
}

}  // namespace
