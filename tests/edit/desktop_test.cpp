// The editor among other programs: the help key in full screen, the guide that cannot be shown,
// the file menu's commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <sstream>
#include <string>

#include "base/input/input_manager.h"
#include "core/text.h"
#include "base/system.h"
#include "editor/main_window.h"
#include "editor/startup.h"
#include "model/map_file.h"
#include "model/map_problems.h"
#include "editor/settings.h"
#include "editor_fixture.h"

namespace {

using namespace edittest;
using platform::Msg;

std::string StoredSettings() {
  std::ifstream in(SettingsFilePath());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// F1 leaves full screen for good, as F4 does: the stored mode is the window, and the window's
// moves are stored again.
TEST_F(EditorTest, HelpKeyInFullScreenStoresTheWindowMode) {
  platform::Script s;
  Check(s, [&] {
    // A first run opens full screen; F4 goes there otherwise.
    if (!backend.fullScreen) sys::Get().hooks.toggleFullScreen();
    EXPECT_TRUE(backend.fullScreen);
    EXPECT_EQ(GetSettings().editor.fullScreen, 1);
  });
  Key(s, SC_F1);
  s.push_back(ScriptStep::Wait(50));
  Check(s, [&] {
    EXPECT_FALSE(backend.fullScreen);
    EXPECT_EQ(backend.helpOpened.size(), 1u);
    EXPECT_EQ(GetSettings().editor.fullScreen, 0);
    EXPECT_NE(StoredSettings().find("VRN1 EditorFullScreen=dword:00000000"), std::string::npos);
    backend.PostMessage({Msg::Moved, 123, 45});
  });
  s.push_back(ScriptStep::Wait(20));
  Check(s, [&] {
    EXPECT_EQ(GetSettings().editor.left, 123);
    EXPECT_EQ(GetSettings().editor.top, 45);
  });
  Run(std::move(s));
}

// A map named on the command line opens once the editor shows; one outside the map folder is
// saved back where it came from, one inside loads as from the list; a file that cannot be read
// is reported and the editor goes on with its new map.
TEST_F(EditorTest, AMapNamedOnTheCommandLineOpensAndSavesBackWhereItCameFrom) {
  namespace fs = std::filesystem;
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directory(elsewhere);
  auto made = std::make_unique<MapModel>();
  FillNewMapInfo(*made, false, 0, 0);
  SetMapName(made->info, "Outside");
  made->CellAt(5, 5).ground = 25;
  MapProblems problems;
  ASSERT_EQ(SaveMapFile(*made, elsewhere / "Out.map", problems), MapFileStatus::kOk);
  ASSERT_EQ(SaveMapFile(*made, dir / "MAPS" / "INSIDE.MAP", problems), MapFileStatus::kOk);
  ASSERT_EQ(SaveMapFile(*made, elsewhere / "A long island name.map", problems), MapFileStatus::kOk);

  struct Case {
    fs::path path;
    bool opens;
    fs::path savedTo;
  } cases[] = {
      {elsewhere / "Out.map", true, elsewhere / "Out.map"},
      {elsewhere / "A long island name.map", true, elsewhere / "A long island name.map"},
      {fs::path("MAPS") / "INSIDE.MAP", true, dir / "MAPS" / "INSIDE.MAP"},
      {elsewhere / "missing.map", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    harness::ResetProcessState();
    platform::Install(&backend);
    boxes.clear();
    sys::Get().startMap = c.path.string();
    platform::Script s;
    Check(s, [&] {
      EXPECT_EQ(MapName(Editor().map.info) == "Outside", c.opens);
      if (!c.opens) {
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().text.find("missing.map"), std::string::npos) << boxes.back().text;
        return;
      }
      EXPECT_EQ(fs::absolute(Editor().SavePath()), c.savedTo);
      EXPECT_FALSE(Editor().map.changed);
      Editor().map.CellAt(6, 6).ground = 26;
    });
    Click(s, kSave[0], kSave[1]);
    s.push_back(ScriptStep::Wait(50));
    Run(std::move(s));
    if (!c.opens) continue;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadMapFileBytes(c.savedTo, bytes));
    std::string reason;
    auto decoded = DecodeMapFile(bytes.data(), bytes.size(), reason);
    ASSERT_TRUE(decoded) << reason;
    auto back = std::make_unique<MapModel>();
    InstallDecodedMap(*back, *decoded);
    EXPECT_EQ(back->CellAt(6, 6).ground, 26) << "the save went back to the file it came from";
  }
  EXPECT_FALSE(fs::exists(dir / "MAPS" / "Out.map"));
}

TEST(CommandLine, SwitchesAreToldFromAMapsPath) {
  for (const char* sw : {"/B0", "/d1", "/b0/D1", "/b"}) EXPECT_TRUE(IsSwitchArgument(sw)) << sw;
  for (const char* path : {"/home/user/maps/A.MAP", "A.MAP", "MAPS/x.map", "", "/", "/b00"})
    EXPECT_FALSE(IsSwitchArgument(path)) << path;
}

}  // namespace
