// The editing screen's shortcut keys: the view moves by keys, Ctrl+S, Ctrl+O and Ctrl+N act as
// their buttons, and the screen's own keys and plain letters go where they went before.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/text.h"
#include "editor/edit/edit_texts.h"
#include "editor_fixture.h"
#include "model/map_folder.h"

namespace {

using namespace edittest;

constexpr int kShift = 42, kCtrl = 29;

void KeyWith(platform::Script& s, int modifier, int scan) {
  s.push_back(ScriptStep::Key(modifier, true));
  s.push_back(ScriptStep::Key(scan, true));
  s.push_back(ScriptStep::Key(scan, false));
  s.push_back(ScriptStep::Key(modifier, false));
}

TEST_F(EditorTest, ScrollKeysMoveTheViewByACellAViewOrToTheCorner) {
  struct Case {
    const char* what;
    int modifier;  // 0 none
    int scan;
    int zoom;      // 1: 28 cells in view, 0: 14
    int x, y;      // the origin afterwards, from (10, 10)
  };
  const Case cases[] = {
      {"right", 0, 0xE04D, 1, 11, 10},
      {"left", 0, 0xE04B, 1, 9, 10},
      {"up", 0, 0xE048, 1, 10, 9},
      {"down", 0, 0xE050, 1, 10, 11},
      {"the number pad's right", 0, 0x4D, 1, 11, 10},
      {"shift+right: a view's width", kShift, 0xE04D, 1, 38, 10},
      {"shift+left stops at the edge", kShift, 0xE04B, 1, 0, 10},
      {"shift+down, zoomed in", kShift, 0xE050, 0, 10, 24},
      {"page down: a view's height", 0, 0xE051, 1, 10, 38},
      {"page down stops at the last origin", 0, 0xE051, 0, 10, 24},
      {"page up", 0, 0xE049, 1, 10, 0},
      {"home: the top left corner", 0, 0xE047, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Script s;
    Check(s, [&] {
      Editor().view.state.zoom = c.zoom;
      Editor().view.state.originX = Editor().view.state.originY = 10;
    });
    if (c.modifier) KeyWith(s, c.modifier, c.scan);
    else Key(s, c.scan);
    Check(s, [&] {
      EXPECT_EQ(Editor().view.state.originX, c.x);
      EXPECT_EQ(Editor().view.state.originY, c.y);
    });
    Run(s);
  }
}

TEST_F(EditorTest, CtrlSSavesAndTheStatusLineNamesTheFile) {
  std::string name;
  platform::Script s;
  Check(s, [&] {
    SetMapName(Editor().map.info, "Остров"_cp);
    name = Editor().map.fileName;
  });
  KeyWith(s, kCtrl, 31);
  Check(s, [&] {
    EXPECT_TRUE(Editor().status.Showing());
    EXPECT_EQ(Editor().status.Text(), "Сохранено: "_cp + MapFilePath(name).generic_string());
  });
  Run(s);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "'Остров' сохранена успешно"_cp);
  EXPECT_TRUE(std::filesystem::exists(MapFilePath(name)));
  EXPECT_EQ(MapFilePath(name).generic_string().rfind("MAPS/", 0), 0u);
}

TEST_F(EditorTest, CtrlNAsksTheNewMapQuestionAndCtrlOOpensTheRequester) {
  answers = {ID_YES};
  platform::Script s;
  // A map as it was loaded: without unsaved changes the new-map question comes alone.
  Check(s, [&] {
    Editor().map.CellAt(1, 1).ground = 30;
    Editor().StartFreshHistory(false);
  });
  KeyWith(s, kCtrl, 49);
  Check(s, [&] { EXPECT_EQ(TerrainOf(Editor().map.CellAt(1, 1).ground), TERRAIN_WATER); });
  bool requesterOpen = false;
  s.push_back(ScriptStep::Key(kCtrl, true));
  s.push_back(ScriptStep::Key(24, true));
  // Inside the requester's own loop.
  Check(s, [&] { requesterOpen = !Editor().OnTop(); });
  s.push_back(ScriptStep::Key(24, false));
  s.push_back(ScriptStep::Key(kCtrl, false));
  Click(s, 374, 317);  // its cancel button
  Check(s, [&] { EXPECT_TRUE(Editor().OnTop()); });
  Run(s);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, edit::NewMapQuestion());
  EXPECT_TRUE(requesterOpen);
}

// Without Ctrl the letters go on to the tool as before; the screen's own keys keep their work.
TEST_F(EditorTest, PlainLettersReachTheToolAndCtrlLettersDoNot) {
  UseFakeTools();
  platform::Script s;
  Key(s, 31);
  Key(s, 24);
  Key(s, 49);
  KeyWith(s, kCtrl, 31);
  Key(s, 15);  // Tab: the next tool
  Check(s, [&] { EXPECT_EQ(Editor().tool, 1); });
  Run(s);
  std::vector<int> keys;
  for (const Event& e : log.seen)
    if (e.type == EV_KEY_DOWN && e.code != kCtrl) keys.push_back(e.code);
  EXPECT_EQ(keys, (std::vector<int>{31, 24, 49}));
}

}  // namespace
