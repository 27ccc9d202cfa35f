// The editor among other programs: the help key in full screen, the guide that cannot be shown,
// the file menu's commands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/input/input_manager.h"
#include "core/text.h"
#include "base/system.h"
#include "editor/main_window.h"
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

}  // namespace
